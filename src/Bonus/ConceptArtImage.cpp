/*
 * Runs one picture through the states of the gallery: the owner puts it into the early ones with
 * setState, the mouse calls take it from Thumbnail to ZoomingIn, and Update carries progress
 * between 0 and 1 until the zoom settles. MouseDown and MouseUp receive no coordinates, so they
 * act on what the last MouseMove left in state. The two draw methods share out the states,
 * DrawThumbnail taking Sliding to Pressed and DrawZoomed the three zoom states, so at most one of
 * them draws at a time and a Hidden picture draws nothing.
 */
#include "Bonus/ConceptArtImage.h"

#include "Core/App/Message.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "math/MathUtils.h"

#include <algorithm>

namespace {

constexpr float kThumbnailScale = 0.33f;
constexpr float kZoomSpeed = 2.0f; // half a second each way

Render::Texture* artTexture(const rapidxml::xml_node<char>* element, const char* attribute)
{
    const std::string id = Xml::getStringAttribute(element, attribute, "");
    // A missing or empty attribute gives null without a lookup; the draw methods test both
    // pointers for it.
    return id.empty() ? nullptr : Core::ResourceManagerImpl::instance().getTexture(id, true);
}

// Moves the origin to (x, y) and scales around it, so a picture drawn centred on (0, 0) grows from
// its middle. The matrix stays pushed: each caller must call PopMatrix once it has drawn.
void pushAt(float x, float y, float scale)
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(1);
    device.PushMatrix();
    device.Translate(math::Vector3(x, y, 0.0f));
    device.Scale(scale, scale, 1.0f);
}

void dimScreen(int alpha)
{
    // The rectangle is plain colour; texturing has to come back on afterwards for the picture
    // drawn on top.
    Render::device->EnableTexturing(false);
    // The clamp also keeps the value within an unsigned char, so it cannot wrap round.
    Render::BeginColor(Color(0, 0, 0, static_cast<unsigned char>(std::clamp(alpha, 0, 150))));
    Render::DrawRect(IRect(0, 0, 800, 600));
    Render::EndColor();
    Render::device->EnableTexturing(true);
}

} // namespace

ConceptArtImage::ConceptArtImage(GUI::Widget* owner, const rapidxml::xml_node<char>* element)
    : frame(artTexture(element, "texRamka")), picture(artTexture(element, "tex")), gallery(owner)
{
    if (const rapidxml::xml_node<char>* pos = element->first_node("Pos"))
        position = IPoint(Xml::getIntAttribute(pos, "x", 0), Xml::getIntAttribute(pos, "y", 0));
    else
        logError("ConceptArt", "an \"Image\" without \"Pos\" stands at (0, 0)");
    // The first key equals kThumbnailScale, so the picture leaves its thumbnail without a jump;
    // the last is the full size at which Zoomed draws it.
    for (float key : {0.33f, 1.0f, 1.0f})
        zoom.addKey(key);
    zoom.CalculateGradient(false);
}

void ConceptArtImage::MouseMove(const IPoint& point)
{
    // Compares by order: Thumbnail, PointedAt and Pressed must stay neighbours in the enum.
    if (state < Thumbnail || state > Pressed)
        return;
    const IPoint d(point.x - position.x, point.y - position.y);
    // The box has a fixed size of 184 by 149 pixels, edges included, whatever the size of the
    // textures.
    const bool inside = d.x >= -91 && d.x <= 92 && d.y >= -74 && d.y <= 74;
    // Leaving the box also drops a press: coming back gives PointedAt, and a release then starts
    // no zoom.
    if (!inside)
        state = Thumbnail;
    else if (state == Thumbnail)
        state = PointedAt;
}

void ConceptArtImage::MouseDown()
{
    if (state == PointedAt)
        state = Pressed;
}

void ConceptArtImage::MouseUp()
{
    if (state == Pressed) {
        progress = 0.0f;
        state = ZoomingIn;
        notifyGallery("ShowArt");
    } else if (state == ZoomingIn || state == Zoomed) {
        // progress is kept, so a zoom turned back at 0.4 returns from there in 0.2 seconds.
        state = ZoomingOut;
        notifyGallery("NotShowArt");
    }
}

void ConceptArtImage::notifyGallery(const char* command)
{
    if (gallery)
        gallery->AcceptMessage(Message(command));
}

void ConceptArtImage::Update(float dt)
{
    if (state == ZoomingIn) {
        progress += kZoomSpeed * dt;
        if (progress >= 1.0f) {
            // Pinned to the exact end, since a long frame can overshoot it.
            progress = 1.0f;
            state = Zoomed;
        }
    } else if (state == ZoomingOut) {
        progress -= kZoomSpeed * dt;
        if (progress <= 0.0f) {
            progress = 0.0f;
            state = Thumbnail;
        }
    }
}

void ConceptArtImage::drawPictureCentred()
{
    const IRect size = picture->getBitmapRect();
    picture->DrawAtPoint(IPoint(-size.width / 2, -size.height / 2));
}

void ConceptArtImage::DrawThumbnail()
{
    if (!picture || (state != Sliding && state != Thumbnail && state != PointedAt && state != Pressed))
        return;
    const float cx = static_cast<float>(position.x + slideOffset);
    const float cy = static_cast<float>(position.y);
    const int frameWidth = frame ? frame->getBitmapRect().width : 0;
    if (state == PointedAt) {
        pushAt(cx, cy, kThumbnailScale);
        // Multiplies with the scale already pushed: 0.33 × 1.05 is about 0.35 of full size.
        Render::device->Scale(1.05f, 1.05f, 1.0f);
        drawPictureCentred();
        // The same picture once more at 30 % in another blend mode makes the glow; mode 0 must be
        // set again for what is drawn next.
        Render::device->SetBlendMode(2);
        Render::BeginAlpha(0.3f);
        drawPictureCentred();
        Render::EndAlpha();
        Render::device->SetBlendMode(0);
        Render::device->PopMatrix();
        if (frame) {
            pushAt(cx, cy, 1.05f);
            // The frame's texture is already of thumbnail size, so it takes the 1.05 but not the
            // 0.33.
            frame->DrawAtPoint(IPoint(-frameWidth / 2, -95));
            Render::device->PopMatrix();
        }
        return;
    }
    pushAt(cx, cy, kThumbnailScale);
    if (state == Pressed)
        Render::BeginColor(Color(200, 200, 200, 255));
    drawPictureCentred();
    // The tint ends before the frame, which keeps its own colours while the button is held.
    if (state == Pressed)
        Render::EndColor();
    Render::device->PopMatrix();
    if (frame)
        frame->DrawAtPoint(IPoint(static_cast<int>(cx) - frameWidth / 2, static_cast<int>(cy) - 95));
}

void ConceptArtImage::DrawZoomed()
{
    if (!picture)
        return;
    const IRect size = picture->getBitmapRect();
    if (state == Zoomed) {
        dimScreen(150);
        picture->DrawAtPoint(IPoint(400 - size.width / 2, 300 - size.height / 2));
    } else if (state == ZoomingIn || state == ZoomingOut) {
        // The darkness follows the zoom: progress 0.5 gives alpha 75, and 1 gives the 150 of
        // Zoomed.
        dimScreen(static_cast<int>(150.0f * progress));
        const float t = state == ZoomingIn ? ease(progress, 0.0f, 0.7f) : progress;
        pushAt(lerp(static_cast<float>(position.x), 400.0f, t), lerp(static_cast<float>(position.y), 300.0f, t),
               zoom.getGlobalFrame(progress));
        drawPictureCentred();
        Render::device->PopMatrix();
    }
}
