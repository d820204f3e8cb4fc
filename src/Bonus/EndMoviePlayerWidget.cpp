/*
 * Plays a film, counts its own time beside it, and ends in a fade that posts the closing message.
 * Messages start, pause or stop the film, while Update alone moves the clock and the fade. The
 * clock does not depend on the film, so a film that cannot be opened still leads to the fade and
 * the close.
 */
#include "Bonus/EndMoviePlayerWidget.h"

#include "Auvo/Manager.h"
#include "Auvo/VideoStream.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"

namespace {

void postCloseWindow() { Core::MessageManagerImpl::putMessage(Message("CloseWindow")); }

} // namespace

EndMoviePlayerWidget::EndMoviePlayerWidget(const std::string& name, const TiXmlElement* element)
    : GUI::Widget(name, element), skipHint(Core::ResourceManagerImpl::instance().getTexture("EndMultSkip", true))
{
}

EndMoviePlayerWidget::~EndMoviePlayerWidget() = default;

void EndMoviePlayerWidget::AcceptMessage(const Message& message)
{
    if (message.is("Play")) {
        play();
    } else if (message.is("Pause")) {
        if (video)
            video->SetPause(true);
    } else if (message.is("Unpause")) {
        if (video)
            video->SetPause(false);
    } else if (message.is("Stop")) {
        playing = false;
        video.reset();
    } else if (message.is("SkipScene")) {
        fadeSound();
    } else if (message.is("StartFade")) {
        fading = true;
        fadeSound();
    } else if (message.is("KeyPress")) {
        postCloseWindow();
    }
}

void EndMoviePlayerWidget::play()
{
    playing = true;
    // The old film is released before the new one is made. The member is filled only after the
    // decoder and texture checks, so the other methods need to test just the pointer.
    video.reset();
    time = 0.0f;
    fading = false;
    auto film = std::make_unique<Auvo::VideoStream>(kVideoFile, false, false, true);
    if (!film->hasDecoder() || !film->getTexture()) {
        // Nothing to show: go straight to the fade and the close, as at the film's end.
        logError("EndMoviePlayerWidget", std::string("cannot play \"") + kVideoFile + "\"; fading out");
        // The test in Update is a strict "greater than", so the next update that adds any time
        // begins the fade.
        time = kFadeStart;
        return;
    }
    film->Restart();
    film->SetPause(false);
    video = std::move(film);
}

void EndMoviePlayerWidget::fadeSound()
{
    if (video)
        video->FadeOut(0.5f);
}

bool EndMoviePlayerWidget::MouseDown(const IPoint&)
{
    postCloseWindow();
    return false;
}

void EndMoviePlayerWidget::Update(float dt)
{
    if (video && playing)
        video->Update(dt);
    time += dt;
    if (time > kFadeStart && !fading) {
        fade = 0.0f;
        fading = true;
        Auvo::Manager::Instance().FadeOutTrack(1.0f);
    }
    // The fade takes its first step in the same update that begins it: with steps of 0.25 s it
    // reaches 1 in the fourth. Once it is 1 this branch is closed, so a finished fade does not
    // post the message again on later updates.
    if (fading && fade < 1.0f) {
        fade += dt;
        if (fade >= 1.0f) {
            fade = 1.0f;
            postCloseWindow();
        }
    }
}

void EndMoviePlayerWidget::Draw()
{
    if (video)
        video->Draw(0, 0, 800, 600);
    if (skipHint) {
        const IRect size = skipHint->getBitmapRect();
        // The far edges fall at 790 and 595 whatever the picture's size: one of 200 by 40 is drawn
        // at (590, 555).
        skipHint->DrawAtPoint(IPoint(790 - size.width, 595 - size.height));
    }
    if (fading) {
        // Texturing is off just for the plain black rectangle and must come back on for later
        // drawing. A fade of 0.5 gives an alpha of 127.
        Render::device->EnableTexturing(false);
        Render::BeginColor(Color(0, 0, 0, int(fade * 255.0f)));
        Render::DrawRect(IRect(0, 0, 800, 600));
        Render::EndColor();
        Render::device->EnableTexturing(true);
    }
    DrawWideScreenBars();
}
