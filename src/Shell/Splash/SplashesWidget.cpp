/*
 * Plays the splash pictures as a small state machine and covers them with a black overlay for the
 * fades. Update moves the timers and the index current through the pictures, then to kFinalFade
 * and kEnded; Draw shows whatever that state calls for. A click and the display timeout set the
 * same flags, so both lead into the same fade-out. The static splashCount has to be set before a
 * widget is constructed, because the constructor loads the pictures by it.
 */
#include "Shell/Splash/SplashesWidget.h"

#include "Core/App/Application.h"
#include "Core/Files/FileUtils.h"
#include "Core/GameData/IGameInfo.h"
#include "Core/Util/Log.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "math/MathUtils.h"

int SplashesWidget::splashCount = 0;

namespace {

// File names are appended directly to this text, so the variable must carry its own trailing
// separator.
std::string brandingFolder()
{
    IGameInfo* variables = IGameInfo::instance();
    return variables ? variables->getGlobalString("screenbrandingPath", "") : std::string();
}

int logicalWidth() { return Core::application ? Core::application->screenWidth : 800; }
int logicalHeight() { return Core::application ? Core::application->screenHeight : 600; }

} // namespace

SplashesWidget::SplashesWidget(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    const std::string base = brandingFolder();
    // Splash 2 fills pictures[1], its right side sidePictures[2] and its left side
    // sidePictures[3]. The limit of 3 keeps a larger count inside the arrays.
    for (int n = 1; n <= splashCount && n <= 3; ++n) {
        const std::string stem = base + "splash" + std::to_string(n);
        pictures[n - 1] = loadPicture(stem + ".jpg", true);
        sidePictures[2 * (n - 1) + 1] = loadPicture(stem + "_left.jpg", false);
        sidePictures[2 * (n - 1)] = loadPicture(stem + "_right.jpg", false);
    }
    if (splashCount <= 0)
        current = kFinalFade;
    else
        logShown();
}

SplashesWidget::~SplashesWidget()
{
    // Textures leave their device copy to their owner.
    for (Render::Texture* picture : pictures) {
        if (picture && picture->deviceTexture)
            picture->Release();
        delete picture;
    }
    for (Render::Texture* picture : sidePictures) {
        if (picture && picture->deviceTexture)
            picture->Release();
        delete picture;
    }
}

Render::Texture* SplashesWidget::loadPicture(const std::string& path, bool logMissing)
{
    if (!Core::fileExists(path)) {
        // A missing splash is skipped: its period stays black.
        if (logMissing)
            logError("Splashes", "Splash picture missing: " + path);
        return nullptr;
    }
    // Uploaded at once and the decoded pixels dropped: the phase must not hold full-screen images.
    auto* picture = new Render::Texture();
    picture->id = path;
    picture->path = path;
    picture->loadAndUpload();
    return picture;
}

void SplashesWidget::logShown() const
{
    // The range test keeps kFinalFade and kEnded out of the log.
    if (current >= 0 && current < splashCount)
        Core::Log::instance().write("Splash " + std::to_string(current + 1) + " of " + std::to_string(splashCount));
}

void SplashesWidget::Update(float dt)
{
    if (fading) {
        // Progress runs from 0 to 1, so the factor 2 makes a fade last half a second.
        fadeProgress += dt * 2.0f;
        if (fadeProgress >= 1.0f) {
            if (fadingIn) {
                fadeProgress = 0.0f;
                fading = fadingIn = fadingOut = false;
                if (current == kFinalFade) {
                    current = kEnded;
                    Core::Log::instance().write("Splashes ended");
                }
            }
            // Tested with the flags as they now are: the end of a fade-in never starts the next one.
            if (fadingOut) {
                ++current;
                fadeProgress = 0.0f;
                fadingOut = false;
                fadingIn = true;
                // With three splashes current goes 0, 1, 2 and then, on reaching 3, jumps to
                // kFinalFade. With five, 3 and 4 are passed through as well and show no picture.
                if (current == splashCount)
                    current = kFinalFade;
                logShown();
            }
        }
    }
    // This clock also runs during fades and restarts when a fade-out begins, not when the next
    // picture appears. The first picture is therefore fully visible for about 3 s, and a later one
    // for about 2.5 s, since half a second of fade-out and half a second of fade-in are taken from
    // its 3.5 s.
    displayTime += dt;
    if (displayTime > kShowTime && !fading) {
        displayTime = 0.0f;
        fading = fadingOut = true;
        fadingIn = false;
        fadeProgress = 0.0f;
    }
}

bool SplashesWidget::MouseDown(const IPoint&)
{
    // The press is taken in every case, so nothing under the splashes sees it.
    if (fading)
        return true;
    fadeProgress = 0.0f;
    fadingIn = false;
    // Without this reset the old display time would count towards the next picture and cut it
    // short.
    displayTime = 0.0f;
    fadingOut = fading = true;
    return true;
}

int SplashesWidget::overlayAlpha() const
{
    if (!fading)
        return 0;
    // Clamping keeps the result within 0 to 255, so it fits the unsigned char of the overlay
    // colour. A fade-in starts at 255 and falls to 0; a fade-out does the opposite.
    const float progress = fadeProgress < 0.0f ? 0.0f : (fadeProgress > 1.0f ? 1.0f : fadeProgress);
    const int a = math::lerp<int>(0, 255, progress);
    if (fadingIn)
        return 255 - a;
    return fadingOut ? a : 0;
}

void SplashesWidget::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    device->EnableTexturing(true);
    // Guards the array index: black periods past the third picture, the final fade and the ended
    // state draw neither picture nor overlay.
    if (current >= 0 && current <= 2) {
        Render::Texture* picture = pictures[static_cast<std::size_t>(current)];
        if (picture) {
            picture->Draw(0, 0);
            drawSides(picture);
        }
        drawOverlay();
    }
    // The flag is cleared when drawing, so the splash phase ends with the first frame drawn after
    // Update reached kEnded.
    if (current == kEnded && Core::application)
        Core::application->initialising = false;
}

void SplashesWidget::drawSides(Render::Texture* picture)
{
    if (!IsWideScreen())
        return;
    const int side = static_cast<int>(kSideWidth);
    Render::Texture* right = sidePictures[static_cast<std::size_t>(2 * current)];
    Render::Texture* left = sidePictures[static_cast<std::size_t>(2 * current + 1)];
    // One side picture alone is not used; the mirrored edges then serve both sides.
    if (left && right) {
        left->Draw(-side, 0);
        // Aligns the right picture by its outer edge: at a logical width of 800 and a picture 256
        // wide, x is 800 + 208 - 256 = 752, so its inner 48 units overlap the splash.
        right->Draw(logicalWidth() + side - right->width, 0);
        return;
    }
    // The outer tenth of the picture, mirrored and stretched over each side area.
    picture->Bind();
    // The horizontal coordinates run backwards, which mirrors the strip. On the left, 0.1 lies at
    // the outer edge and 0.0 at the seam; on the right, 1.0 lies at the seam and 0.9 outside. Each
    // seam thus repeats the picture's own edge column.
    FRect leftUV(0.1f, 0.0f, 0.0f, 1.0f);
    FRect rightUV(1.0f, 0.9f, 0.0f, 1.0f);
    FRect leftXY(-kSideWidth, 0.0f, 0.0f, static_cast<float>(logicalHeight()));
    FRect rightXY(static_cast<float>(logicalWidth()), static_cast<float>(logicalWidth()) + kSideWidth, 0.0f,
                  static_cast<float>(logicalHeight()));
    picture->scaleUVRect(leftXY, leftUV);
    picture->scaleUVRect(rightXY, rightUV);
    Render::DrawRectXYWH(-side, 0, side, logicalHeight(), leftUV.xStart, leftUV.xEnd, leftUV.yStart, leftUV.yEnd);
    Render::DrawRectXYWH(logicalWidth(), 0, side, logicalHeight(), rightUV.xStart, rightUV.xEnd, rightUV.yStart,
                         rightUV.yEnd);
}

void SplashesWidget::drawOverlay()
{
    if (!fading)
        return;
    Render::RenderDeviceInterface* device = Render::device;
    device->EnableBlending(true);
    device->SetBlendMode(Render::BLEND_ALPHA);
    // Texturing is off so that the rectangles come out plain black, and is turned on again at the
    // end for whatever is drawn next.
    device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 0, static_cast<unsigned char>(overlayAlpha())));
    Render::DrawRect(IRect(0, 0, logicalWidth(), logicalHeight()));
    // The side areas lie outside the logical screen, so they need their own rectangles to fade
    // along with the picture.
    if (IsWideScreen()) {
        const int side = static_cast<int>(kSideWidth);
        Render::DrawRect(IRect(-side, 0, side, logicalHeight()));
        Render::DrawRect(IRect(logicalWidth(), 0, side, logicalHeight()));
    }
    Render::EndColor();
    device->EnableTexturing(true);
}

void SplashesWidget::AcceptMessage(const Message& message)
{
    if (message.getPublisher() != "Release")
        return;
    // Only the device copies are given back here; the Texture objects stay until the destructor,
    // which tests deviceTexture before releasing again.
    for (Render::Texture* picture : pictures)
        if (picture)
            picture->Release();
    for (Render::Texture* picture : sidePictures)
        if (picture)
            picture->Release();
}
