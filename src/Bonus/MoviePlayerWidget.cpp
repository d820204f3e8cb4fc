/*
 * Plays the story film with subtitles and, once it is skipped, a screen where the player types a
 * name. nameMode tells the two apart: it selects the buttons that get the mouse, the keys that
 * count and what is drawn. Messages drive it: "Play" resets everything and opens the film, "Skip"
 * enters the name screen, and results go out as posted messages. finishPending ensures that
 * "FinishMovie" is posted at most once for each "Play". Update moves the clocks, subtitles and
 * fades on, and Draw reads them.
 */
#include "Bonus/MoviePlayerWidget.h"

#include "Auvo/VideoStream.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/CodePage.h"
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Core/Util/StringUtils.h"
#include "Core/Util/Utf8.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Render/YuvTexture.h"
#include "Shell/Drawing/ThreePartTexture.h"
#include "Shell/Drawing/WideScreen.h"
#include "Core/GameData/IGameInfo.h"
#include "Platform/KeyCodes.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Xml/TinyXml.h"

#include <algorithm>
#include <cmath>

namespace {

Render::Texture* moviePicture(const std::string& id) { return Core::ResourceManagerImpl::instance().getTexture(id, true); }

HandButtonSimple* movieButton(const std::string& name, GUI::Widget* owner, const std::string& textures)
{
    return new HandButtonSimple(name, owner, 0, 0, moviePicture(textures + "_normal"), moviePicture(textures + "_active"),
                                moviePicture(textures + "_pressed"));
}

void postToTopLayer(const Message& message) { Core::MessageManagerImpl::putMessage(message); }

// The game's global variables through the live game state; the defaults without one.
float movieGlobalFloat(const std::string& name, float fallback)
{
    const IGameInfo* info = IGameInfo::instance();
    return info ? info->getGlobalFloat(name, fallback) : fallback;
}

bool movieGlobalBool(const std::string& name)
{
    const IGameInfo* info = IGameInfo::instance();
    return info && info->getGlobalBool(name, false);
}

// The film's picture: 800 × 448 units about the screen's centre, widened by k on a wide display.
constexpr float kFrameHalfWidth = 400.0f;
constexpr float kFrameHalfHeight = 224.0f;

} // namespace

MoviePlayerWidget::MoviePlayerWidget(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    if (element)
        if (const TiXmlElement* file = element->FirstChildElement("Video"))
            if (const char* path = file->Attribute("file"))
                videoFile = path;
    skipButtons.Add(movieButton("SkipButton", this, "SkipMult"));
    okButtons.Add(movieButton("Ok", this, "Ok_mult"));
    backButtons.Add(movieButton("Back", this, "Back_mult"));
    if (Render::Texture* skip = moviePicture("SkipMult_normal"))
        skipButtonWidth = skip->getBitmapRect().width;
    lastFrame = moviePicture("MultLastFrame");
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    nameTakenText = resources.getText("ExistPlayer");
    promptText = resources.getText("NewPlayerNameEnter");
    loadSubtitles();
    backing = std::make_unique<ThreePartTexture>("#SubtitlesDarker", 44.0f);
    backing->SetWidth(400.0f);
}

MoviePlayerWidget::~MoviePlayerWidget() = default;

// --- Messages ------------------------------------------------------------------------------------

void MoviePlayerWidget::AcceptMessage(const Message& message)
{
    if (message.is("Play")) {
        play();
    } else if (message.is("Pause")) {
        if (video)
            video->SetPause(true);
    } else if (message.is("ExistPlayer")) {
        nameTakenShown = true;
        nameTakenTime = 0.0f;
    } else if (message.is("Unpause")) {
        if (video)
            video->SetPause(false);
    } else if (message.is("Stop")) {
        // Cleared so that a stopped film does not report an end.
        finishPending = false;
        dropVideo();
    } else if (message.is("Skip")) {
        skip();
    } else if (message.is("StartFade")) {
        // Accepted for the layer script's sake; the story movie has no fade of its own.
    } else if (message.is("KeyPress")) {
        onKey(message);
    } else if (message.is("Set")) {
        playerName = message.getData();
    } else if (message.is("Clear")) {
        playerName.clear();
    }
}

Message MoviePlayerWidget::QueryState(const Message& message)
{
    if (message.is("Text"))
        return Message(getName(), playerName);
    return Message();
}

void MoviePlayerWidget::play()
{
    nameMode = false;
    bool handled = false;
    // A point off the screen tells all three lists that nothing is pointed at. It is needed
    // because MouseMove serves the lists of the current mode alone, so the others could keep an
    // old hover.
    skipButtons.MouseMove(IPoint(-1, -1), &handled);
    okButtons.MouseMove(IPoint(-1, -1), &handled);
    backButtons.MouseMove(IPoint(-1, -1), &handled);
    // Must be set before openVideo(), which posts "FinishMovie" itself when the film cannot be
    // played.
    finishPending = true;
    resetSubtitles();
    openVideo();
    movieTime = 0.0f;
    cursorPhase = 0.0f;
    playerName.clear();
    nameTakenTime = 0.0f;
    nameTakenShown = false;
}

void MoviePlayerWidget::openVideo()
{
    // The old film goes first, so a failed opening leaves no film at all instead of the previous
    // one.
    dropVideo();
    auto film = std::make_unique<Auvo::VideoStream>(videoFile, false, false, true);
    if (!film->hasDecoder() || !film->getTexture()) {
        // Nothing to show or to wait for: the script moves on as after the film's end.
        logError("MoviePlayerWidget", "cannot play \"" + videoFile + "\"; the film counts as ended");
        if (finishPending) {
            finishPending = false;
            postToTopLayer(Message("FinishMovie"));
        }
        return;
    }
    film->Restart();
    film->SetPause(false);
    film->FadeIn(1.0f);
    // The member is set at the end, when the stream is known to have a decoder and a texture, so
    // drawFilm() need not test for them.
    video = std::move(film);
}

void MoviePlayerWidget::dropVideo() { video.reset(); }

void MoviePlayerWidget::skip()
{
    // From here the film's end is no longer reported, though the film itself runs on under the
    // rising last frame until Update drops it.
    finishPending = false;
    lastFrameFade = 0.0f;
    nameMode = true;
    // From -5 the prompt fades in by -4 and begins to pulse at 0, which is five seconds after the
    // skip.
    promptTime = -5.0f;
}

// --- Keys ----------------------------------------------------------------------------------------

void MoviePlayerWidget::onKey(const Message& message)
{
    // Once movieTime passes "mult_skip", 83 s by default, any key ends the film. Skip turns
    // nameMode on at once, so the same key goes on below as input for the name.
    if (movieGlobalFloat("mult_skip", 83.0f) < movieTime && !nameMode)
        AcceptMessage(Message("Skip"));
    const int code = stringToInt(message.getData());
    // Rereads the subtitle file and starts over; "Play" turns nameMode off, so the letter is not
    // typed.
    if (movieGlobalBool("DevMode") && code == 's') {
        loadSubtitles();
        AcceptMessage(Message("Play"));
    }
    if (!nameMode)
        return;
    // Below zero the cursor is drawn solid: at 7 per second, -3 keeps it from blinking for about
    // 0.43 s after a key.
    cursorPhase = -3.0f;
    if (code < 0 || (code == ' ' && playerName.empty()))
        return;
    if (code == kBackspace) {
        const std::size_t length = utf8::length(playerName);
        if (length > 0)
            playerName = utf8::erase(playerName, length - 1, 1);
        nameTakenShown = false;
        nameTakenTime = 0.0f;
    } else if (code == kEnter) {
        // The message does not carry the name; the "Text" query is the way to read it.
        postToTopLayer(Message("Ok", "press"));
        dropVideo();
    } else if (code == Platform::VirtualKey::Escape) {
        postToTopLayer(Message("Back", "press"));
    } else if (utf8::length(playerName) < kMaxNameLength) {
        typeCharacter(code);
    }
}

void MoviePlayerWidget::typeCharacter(int code)
{
    // At -6 there is no prompt: drawNameScreen() hides the text at that value and Update does not
    // move it on, so it stays away until the next skip().
    promptTime = -6.0f;
    nameTakenTime = 0.0f;
    nameTakenShown = false;
    // The key code's low byte is a character of the locale's code page, while the name is held in
    // UTF-8.
    const std::string character =
        convertCodepageToUtf8(std::string(1, static_cast<char>(code & 0xFF)), Core::LocaleSettings::getCodepage());
    const std::string longer = playerName + character;
    // A character the font has no picture for adds no width: refused.
    if (Render::getStringWidthInFont(longer, kFont) != Render::getStringWidthInFont(playerName, kFont))
        playerName = longer;
}

// --- Update --------------------------------------------------------------------------------------

void MoviePlayerWidget::Update(float dt)
{
    nameTakenTime += dt;
    if (video) {
        video->Update(dt);
        stepSubtitles(dt);
        if (video->IsFinished())
            postFinishOnce();
    }
    movieTime += dt;
    if (nameMode) {
        cursorPhase += 7.0f * dt;
        if (promptTime > -6.0f)
            promptTime += dt;
        okButtons.Update(dt);
        backButtons.Update(dt);
        if (video) {
            // The last frame covers the film in half a second, reaching 0.5 after 0.25 s. The film
            // is dropped when fully covered, since until then it shows through.
            lastFrameFade += 2.0f * dt;
            if (lastFrameFade > 1.0f) {
                dropVideo();
                lastFrameFade = 1.0f;
            }
        }
    } else {
        skipButtons.Update(dt);
    }
}

void MoviePlayerWidget::postFinishOnce()
{
    if (!finishPending)
        return;
    finishPending = false;
    postToTopLayer(Message("FinishMovie"));
}

// --- Subtitles -----------------------------------------------------------------------------------

void MoviePlayerWidget::loadSubtitles()
{
    subtitles = loadMovieSubtitles(kSubtitlesFile, getName());
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    for (auto& line : subtitles)
        line->text = resources.getText(line->textId);
    currentSubtitle = 0;
}

void MoviePlayerWidget::resetSubtitles()
{
    for (auto& line : subtitles)
        line->Hide();
    currentSubtitle = 0;
}

void MoviePlayerWidget::stepSubtitles(float dt)
{
    if (subtitles.empty())
        return;
    // Every line steps, not just the current one, because a line that is fading out has already
    // been passed by currentSubtitle.
    for (auto& line : subtitles)
        line->StepFade(dt);
    if (currentSubtitle >= subtitles.size())
        return;
    // One line at a time is waited for, so the list has to be in order of time: a line that starts
    // early is held until the one before has reached its endTime. Leaving requires Shown, so an
    // end reached in another state waits.
    MovieSubtitle& current = *subtitles[currentSubtitle];
    if (current.state == MovieSubtitle::Hidden && current.startTime <= movieTime)
        current.StartFadeIn();
    if (current.state == MovieSubtitle::Shown && movieTime >= current.endTime) {
        current.StartFadeOut();
        ++currentSubtitle;
    }
}

float MoviePlayerWidget::SubtitleBaseline(float viewportAspect, bool fullScreen)
{
    if (!fullScreen)
        return 40.0f;
    // The band under a 16:9 picture, in logical units.
    const float bar = (1.0f - viewportAspect * 9.0f / 16.0f) * 300.0f;
    // At 4:3 the band is (1 - 0.75) × 300 = 75 units and the text sits in its middle, at 37.5. At
    // 16:10 it is 30, too thin, so the text goes to 65, over the picture.
    return bar > 60.0f ? bar / 2.0f : bar + 35.0f;
}

bool MoviePlayerWidget::SubtitleBacking(float viewportAspect, bool fullScreen)
{
    // The backing goes with the thin band of SubtitleBaseline(), so the limit of 60 must stay the
    // same in both: none at 4:3 with 75, drawn at 16:10 with 30.
    return fullScreen && (1.0f - viewportAspect * 9.0f / 16.0f) * 300.0f <= 60.0f;
}

// --- Mouse ---------------------------------------------------------------------------------------

bool MoviePlayerWidget::MouseDown(const IPoint& point)
{
    // "Back" is asked when "OK" has not taken the press, so one press cannot start both.
    if (!nameMode)
        skipButtons.MouseDown(point);
    else if (!okButtons.MouseDown(point))
        backButtons.MouseDown(point);
    return false;
}

void MoviePlayerWidget::MouseUp(const IPoint& point)
{
    if (!nameMode) {
        skipButtons.MouseUp(point);
        return;
    }
    okButtons.MouseUp(point);
    backButtons.MouseUp(point);
}

void MoviePlayerWidget::MouseMove(const IPoint& point)
{
    bool handled = false;
    if (!nameMode) {
        skipButtons.MouseMove(point, &handled);
        return;
    }
    okButtons.MouseMove(point, &handled);
    backButtons.MouseMove(point, &handled);
}

// --- Drawing -------------------------------------------------------------------------------------

namespace {

// The widening of the film's picture on a wide display (1 otherwise).
float wideFactor()
{
    // With a side margin of 100 units the factor is 500 / 400 = 1.25, and the picture reaches both
    // edges.
    return IsWideScreen() ? (400.0f + Render::device->GetLogicalRectOnDevice().xStart) / 400.0f : 1.0f;
}

} // namespace

void MoviePlayerWidget::Draw()
{
    if (video)
        drawFilm();
    if (nameMode)
        drawNameScreen();
}

void MoviePlayerWidget::drawFrameQuad(Render::Texture* texture, float k)
{
    if (!texture)
        return;
    texture->Bind();
    // Both halves grow by k, which keeps the shape: k 1 spans y 76 to 524, k 1.25 spans 20 to 580.
    const float hw = kFrameHalfWidth * k;
    const float hh = kFrameHalfHeight * k;
    math::Vector3 bottomLeft(400.0f - hw, 300.0f - hh, 0.0f), bottomRight(400.0f + hw, 300.0f - hh, 0.0f);
    math::Vector3 topLeft(400.0f - hw, 300.0f + hh, 0.0f), topRight(400.0f + hw, 300.0f + hh, 0.0f);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    texture->scaleUVRectQuad(bottomLeft, bottomRight, topLeft, topRight, uv);
    Render::DrawQuad(bottomLeft, bottomRight, topLeft, topRight, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void MoviePlayerWidget::drawFilm()
{
    const bool wide = IsWideScreen();
    const float k = wideFactor();
    // Keeps the button's right edge 15 units from the side: on a screen 800 wide with a button 100
    // wide, x is 800 - 50 - 15 = 735. In wide drawing the side lies xStart beyond 800.
    float skipX = float(Render::device->GetScreenWidth() - skipButtonWidth / 2) - 15.0f;
    if (wide) {
        BeginWideScreenDraw();
        skipX = 800.0f + Render::device->GetLogicalRectOnDevice().xStart - float(skipButtonWidth / 2) - 15.0f;
    }
    drawFrameQuad(video->getTexture(), k);
    const IPoint skipAt(int(skipX), 580);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(skipAt.x), float(skipAt.y), 0.0f));
    skipButtons.Draw(skipAt, 1.0f);
    Render::device->PopMatrix();
    drawSubtitles();
    if (wide)
        EndWideScreenDraw();
}

void MoviePlayerWidget::drawSubtitles()
{
    if (subtitles.empty() || currentSubtitle >= subtitles.size())
        return;
    const IRect viewport = Render::device->GetViewport();
    // A viewport without height would divide by zero, so it counts as 4:3.
    const float aspect = viewport.height > 0 ? float(viewport.width) / float(viewport.height) : 4.0f / 3.0f;
    const bool fullScreen = movieGlobalBool("FullScreen");
    const float y = SubtitleBaseline(aspect, fullScreen);
    if (SubtitleBacking(aspect, fullScreen)) {
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(156.0f, y - 49.0f, 0.0f));
        Render::BeginColor(Color(255, 255, 255, int(subtitles[currentSubtitle]->alpha)));
        backing->Draw();
        Render::EndColor();
        Render::device->PopMatrix();
    }
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(400.0f, y, 0.0f));
    // Goes through the whole list, as one line may still be fading out while the next comes in.
    for (const auto& line : subtitles) {
        if (line->state == MovieSubtitle::Hidden || !line->text)
            continue;
        Render::BeginColor(Color(255, 255, 255, int(line->alpha)));
        line->text->Draw(0.0f, 0.0f);
        Render::EndColor();
    }
    Render::device->PopMatrix();
}

void MoviePlayerWidget::drawNameScreen()
{
    // Wraps the whole screen, buttons included, up to the last EndAlpha(); the inner fades nest
    // inside it.
    Render::BeginAlpha(lastFrameFade);
    const bool wide = IsWideScreen();
    const float k = wideFactor();
    if (wide)
        BeginWideScreenDraw();
    drawFrameQuad(lastFrame, k);
    if (wide)
        EndWideScreenDraw();
    const float halfHeight = kFrameHalfHeight * k;
    // The name stands 40 units above the picture's lower edge: for k 1 that edge is 76 and y is
    // 116.
    const IPoint anchor(370, int(340.0f - halfHeight));
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(anchor.x), float(anchor.y), 0.0f));
    Render::device->PushMatrix();
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 5.5f);
    // Moves the origin back after turning, so that the name and cursor turn about the anchor while
    // still printed at screen coordinates.
    Render::device->Translate(math::Vector3(-float(anchor.x), -float(anchor.y), 0.0f));
    Render::BindFont(kFont);
    Render::PrintString(anchor, playerName, 1.0f, 2, false, true);
    Render::BeginAlpha(0.5f + 0.5f * std::cos(std::max(0.0f, cursorPhase)));
    const int nameWidth = Render::getStringWidthInFont(playerName, kFont);
    // Half the name's width right of the anchor: a name 120 wide puts the cursor at 370 + 60 =
    // 430, and an empty one at the anchor itself.
    Render::PrintString(IPoint(anchor.x + nameWidth / 2, anchor.y), "|", 1.0f, 0, false, false);
    Render::EndAlpha();
    Render::device->PopMatrix();
    TText* shown = nameTakenShown ? nameTakenText : (promptTime > -6.0f ? promptText : nullptr);
    const float time = nameTakenShown ? nameTakenTime : promptTime;
    const float fadeIn = nameTakenShown ? std::clamp(nameTakenTime, 0.0f, 1.0f) : std::clamp(promptTime + 5.0f, 0.0f, 1.0f);
    const float textY = nameTakenShown ? -20.0f : -25.0f;
    if (shown) {
        Render::BeginAlpha(fadeIn);
        shown->Draw(10.0f, textY);
        Render::EndAlpha();
        if (nameTakenShown || promptTime > 0.0f) {
            // A slow additive pulse draws the eye to the text.
            Render::device->SetBlendMode(2);
            // Runs between 0 and 0.2 and begins at 0, so the pulse sets in without a jump.
            Render::BeginAlpha(0.1f - 0.1f * std::cos(6.0f * time));
            shown->Draw(10.0f, textY);
            Render::EndAlpha();
            Render::device->SetBlendMode(0);
        }
    }
    Render::device->PopMatrix();
    // For k 1 this is (600, 126), which puts "Back" at x 200; for k 1.25 it is (650, 70) and 150.
    const IPoint okAt(int(400.0f + 200.0f * k), int(350.0f - halfHeight));
    drawButtonsAt(okButtons, okAt);
    // "Back" mirrors "OK" about the screen's middle.
    drawButtonsAt(backButtons, IPoint(800 - okAt.x, okAt.y));
    Render::EndAlpha();
}

void MoviePlayerWidget::drawButtonsAt(HandButtonList& buttons, const IPoint& at)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(float(at.x), float(at.y), 0.0f));
    buttons.Draw(at, 1.0f);
    Render::device->PopMatrix();
}
