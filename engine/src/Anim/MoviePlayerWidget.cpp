/*
 * Runs a clip as a small state machine driven by messages and by Update. "Play" loads the XML,
 * builds the scene list and starts scene 0; Update then moves the clip clock, the music and the
 * current scene, and goes on to the next scene or ends the clip. Stopping keeps the scenes and
 * currentScene, so Draw still has a last picture to show under the photo until they are released.
 * The vector scenes owns what currentScene points to. Voice samples are started while drawing, not
 * in Update.
 */
#include "Anim/MoviePlayerWidget.h"

#include "Anim/MoviePlayerResourceManager.h"
#include "Anim/MoviePlayerScene.h"
#include "Auvo/Manager.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Render/Text/TText.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

// Fades last this long at each end of a scene, and a subtitle fades in and out over this long.
constexpr float kFadeSeconds = 0.25f;
constexpr float kSubtitleFadeSeconds = 0.3f;
// The photo phase: it flies in over its first unit of time, the scene goes at 1 and the clip
// reports the end of the whole show at 3. Photo time runs at half the clip's speed.
constexpr float kPhotoSceneGone = 1.0f;
// At time scale 1 the scene is gone after 2 seconds and the show ends after 6.
constexpr float kPhotoEnd = 3.0f;

::Render::Texture* textureAttribute(const TiXmlElement* element, const char* name)
{
    std::string id;
    if (!element || !ReadXmlStringAttribute(element, name, id) || id.empty())
        return nullptr;
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

} // namespace

MoviePlayerWidget::MoviePlayerWidget(const std::string& widgetName, const TiXmlElement* element)
    : Widget(widgetName, element)
{
    if (element)
        ReadXmlFloatAttribute(element, "scale", scale);
    frameTexture = textureAttribute(element, "frameTexture");
    photoTexture = textureAttribute(element, "multPhoto");
    color = Color(255, 255, 255, 255);
    // The three paths get three keys each, since drawPhoto samples them with one shared parameter:
    // the photo enters small and tilted and comes to rest at full size, upright, at (400, 300).
    for (const FPoint& key : {FPoint(640.0f, 40.0f), FPoint(400.0f, 330.0f), FPoint(400.0f, 300.0f)})
        photoPath.addKey(key);
    for (float key : {0.34f, 0.73f, 1.0f})
        photoScale.addKey(key);
    for (float key : {15.0f, 0.0f, 0.0f})
        photoAngle.addKey(key);
    photoPath.CalculateGradient(false);
    photoScale.CalculateGradient(false);
    photoAngle.CalculateGradient(false);
}

// Within a destructor the virtual call resolves to this class's own AcceptMessage, so an override
// in a derived class is not reached.
MoviePlayerWidget::~MoviePlayerWidget() { AcceptMessage(Message("ReleaseResource")); }

std::string MoviePlayerWidget::ClipPath(const std::string& name)
{
    // "intro" becomes "clips/intro.xml", while "movie/intro.xml" is returned unchanged.
    const std::string suffix = ".xml";
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        return name;
    return "clips/" + name + suffix;
}

void MoviePlayerWidget::post(const std::string& what, int parameter)
{
    Core::MessageManagerImpl::putMessage(Message(what, clipName, parameter));
}

// --- Messages ------------------------------------------------------------------------------------

void MoviePlayerWidget::AcceptMessage(const Message& message)
{
    if (message.is("Play")) {
        // The photo state is cleared after any "Play", even one that only resumes a paused clip or
        // fails to load.
        play(message.getData());
        photoShown = false;
        photoTime = 0.0f;
        endSkipPosted = false;
    } else if (message.is("Pause")) {
        if (state == Playing) {
            if (currentScene)
                currentScene->setPaused(true);
            state = Paused;
        }
    } else if (message.is("Stop")) {
        if (state != Stopped)
            stop(false);
    } else if (message.is("SkipScene")) {
        // Ends the whole clip, not just the current scene: "Finished" is posted and the photo
        // phase begins, as after a normal run to the end.
        if (state != Stopped)
            stop(true);
    } else if (message.is("PlayFromScene")) {
        // Works after a stop too, as long as the scenes have not been released; playScene checks
        // the index.
        playScene(message.getIntegerParam(), message.getData() == "looped");
    } else if (message.is("SetFading")) {
        fading = message.getIntegerParam() != 0;
    } else if (message.is("SetToPauseOnFinish")) {
        pauseOnFinish = message.getIntegerParam() != 0;
    } else if (message.is("SetLooped")) {
        if (currentScene)
            currentScene->setLooped(message.getIntegerParam() != 0);
    } else if (message.is("SetTimeScale")) {
        // Holds until the next playScene, which puts the scene's own speed back in place.
        timeScale = ParseFloat(message.getData().c_str());
    } else if (message.is("ReleaseResource")) {
        releaseResource();
    }
}

Message MoviePlayerWidget::QueryState(const Message& message)
{
    if (!message.is("GetObjPosition"))
        return Widget::QueryState(message);
    FPoint at;
    // No scene or an unknown object gives an empty message, so a caller has to check for
    // "Position" before it reads "pos".
    if (!currentScene || !currentScene->ObjectPosition(message.getData(), at))
        return Message();
    Message answer("Position");
    // The scene's offset is the negated widget position: the answer is already in layer units.
    answer.getVariables().setFPoint("pos", at);
    return answer;
}

// --- Playing -------------------------------------------------------------------------------------

void MoviePlayerWidget::play(const std::string& name)
{
    color = Color(255, 255, 255, 255);
    // Resuming ignores the name. Looping is switched off as well, so a scene that was held in a
    // loop now runs to its end and the clip can go on.
    if (state == Paused) {
        state = Playing;
        if (currentScene) {
            currentScene->setLooped(false);
            currentScene->setPaused(false);
        }
        return;
    }
    if (state == Playing)
        return;
    // Set before loading, because playScene names the clip in its log message and post sends it as
    // the data of each notice.
    clipName = name;
    loadClip(ClipPath(name));
    // A clip that could not be read has no scene to play: it stays stopped rather than "play" nothing.
    if (!currentScene) {
        logError("Movie clip \"" + name + "\" has no scene to play");
        return;
    }
    state = Playing;
}

void MoviePlayerWidget::loadClip(const std::string& path)
{
    // The scenes of an earlier clip go first: a new clip must not play the old one's last scene.
    if (currentScene || !scenes.empty())
        releaseResource();
    Xml::TiXmlDocument document;
    const bool loaded = document.LoadFile(path);
    // Each clip gets a new manager, shared by its scenes. It is made only after releaseResource
    // has released the previous one.
    resources = std::make_shared<MoviePlayer::ResourceManager>();
    clipScenes.clear();
    subtitles.clear();
    backgroundSounds.clear();
    clipTime = 0.0f;
    const TiXmlElement* root = loaded ? document.RootElement() : nullptr;
    if (!root || root->ValueStr() != "scenes") {
        if (loaded)
            logError("Movie clip " + path + ": the root element is not \"scenes\"");
        return;
    }
    readScenes(root);
    readSubtitles(root);
    readBackgroundSounds(root);
    // Comes last, since it needs the scene list just read. With no scenes it logs an error and
    // leaves currentScene null, which play takes as a failed load.
    playScene(0, false);
}

void MoviePlayerWidget::readScenes(const TiXmlElement* root)
{
    std::string previousPath;
    for (const TiXmlElement* item = root->FirstChildElement("scene"); item; item = item->NextSiblingElement("scene")) {
        MoviePlayerClipScene clipScene;
        // The path is carried over from the scene before, but the speed is not: after a scene with
        // speed 2, one without attributes shows the same path again at speed 1.
        clipScene.path = previousPath;
        ReadXmlStringAttribute(item, "path", clipScene.path);
        ReadXmlFloatAttribute(item, "speed", clipScene.speed);
        previousPath = clipScene.path;
        // Both lists grow together, so one index finds a scene and its speed.
        clipScenes.push_back(clipScene);
        scenes.push_back(std::make_unique<MoviePlayerScene>(resources));
        scenes.back()->Load(clipScene.path);
    }
}

void MoviePlayerWidget::readSubtitles(const TiXmlElement* root)
{
    for (const TiXmlElement* item = root->FirstChildElement("subtitle"); item;
         item = item->NextSiblingElement("subtitle")) {
        MoviePlayerSubtitle subtitle;
        std::string textId;
        ReadXmlStringAttribute(item, "textId", textId);
        subtitle.text = Core::ResourceManagerImpl::instance().getText(textId);
        ReadXmlFloatAttribute(item, "start", subtitle.start);
        ReadXmlFloatAttribute(item, "end", subtitle.end);
        ReadXmlIntAttribute(item, "x", subtitle.x);
        ReadXmlIntAttribute(item, "y", subtitle.y);
        // Without "startSound" the error is logged but the sound is kept: soundStart stays 0, so
        // it plays as soon as the clip time has passed 0.
        if (ReadXmlStringAttribute(item, "nameSound", subtitle.soundId))
            if (!ReadXmlFloatAttribute(item, "startSound", subtitle.soundStart))
                logError("Movie clip subtitle \"" + textId + "\": \"nameSound\" without \"startSound\"");
        subtitles.push_back(subtitle);
    }
}

void MoviePlayerWidget::readBackgroundSounds(const TiXmlElement* root)
{
    for (const TiXmlElement* item = root->FirstChildElement("fonSound"); item;
         item = item->NextSiblingElement("fonSound")) {
        MoviePlayerBackgroundSound sound;
        if (!ReadXmlStringAttribute(item, "nameSound", sound.trackId) || !ReadXmlFloatAttribute(item, "timeSound", sound.delay)) {
            logError("Movie clip: a \"fonSound\" needs \"nameSound\" and \"timeSound\"");
            continue;
        }
        sound.countdown = sound.delay;
        backgroundSounds.push_back(sound);
    }
    // A delay of 0 or less starts its track at once.
    tickBackgroundSounds(0.0f);
}

void MoviePlayerWidget::playScene(int index, bool loopScene)
{
    // A bad index leaves the running scene, the clip time and the state as they were.
    if (index < 0 || index >= static_cast<int>(scenes.size())) {
        logError("Movie clip \"" + clipName + "\" has no scene " + std::to_string(index));
        return;
    }
    // The clip clock is set to where this scene begins, so subtitles keep their place after a
    // jump: with durations 4 and 6, scene 2 starts at 10.
    clipTime = 0.0f;
    for (int i = 0; i < index; ++i)
        clipTime += scenes[static_cast<std::size_t>(i)]->getDuration();
    sceneIndex = index;
    // After a stop the clip's list of speeds is gone; the scenes stay and play at normal speed.
    timeScale = index < static_cast<int>(clipScenes.size()) ? clipScenes[static_cast<std::size_t>(index)].speed : 1.0f;
    currentScene = scenes[static_cast<std::size_t>(index)].get();
    // The scene keeps the negated position and draws at minus its offset: at the widget.
    currentScene->setOffset(FPoint(static_cast<float>(position.x), static_cast<float>(position.y)));
    currentScene->setLooped(loopScene);
    currentScene->Reset();
    currentScene->setPaused(false);
    // Kept for Update, which compares the scene's time with it to find the end.
    sceneDuration = currentScene->getDuration();
    state = Playing;
}

void MoviePlayerWidget::stop(bool finished)
{
    if (state == Stopped)
        return;
    Auvo::Manager& sound = Auvo::Manager::Instance();
    for (MoviePlayerSubtitle& subtitle : subtitles)
        if (subtitle.soundHandle > 0) {
            // Clearing the flag lets the voice play again if the clip is restarted from a scene
            // without being reloaded.
            subtitle.soundStarted = false;
            sound.FadeSample(subtitle.soundHandle, 1.0f, 0.0f);
        }
    for (std::size_t i = 0; i < backgroundSounds.size(); ++i)
        sound.FadeOutTrack(1.0f);
    clipScenes.clear();
    // With no index FadeAlpha returns 0. currentScene is left set on purpose of drawing: the last
    // picture stays until releaseResource.
    sceneIndex = -1;
    state = Stopped;
    if (finished) {
        post("Finished");
        photoTime = 0.0f;
        // Opens the photo phase, which Update advances only while the state is Stopped.
        photoShown = true;
        endSkipPosted = false;
    } else {
        post("Stopped");
    }
}

void MoviePlayerWidget::releaseResource()
{
    // The scenes go before the manager they share, and currentScene is cleared because it points
    // into the list. The state is not touched: a clip released while playing stays Playing, and
    // Update and Draw do nothing more for it than run the clock and the music.
    for (const std::unique_ptr<MoviePlayerScene>& scene : scenes)
        scene->Release();
    scenes.clear();
    currentScene = nullptr;
    if (resources)
        resources->Release();
}

void MoviePlayerWidget::tickBackgroundSounds(float step)
{
    for (MoviePlayerBackgroundSound& sound : backgroundSounds) {
        if (sound.started)
            continue;
        // The countdown runs in scaled clip time: a delay of 2 at time scale 2 ends after 1
        // second. A started track is not started again until the clip is reloaded.
        sound.countdown -= step;
        if (sound.countdown <= 0.0f) {
            sound.started = true;
            Auvo::Manager::Instance().PlayTrack(sound.trackId, false, 1.0f);
        }
    }
}

void MoviePlayerWidget::Update(float dt)
{
    float step = dt * timeScale;
    // A time scale that is not a finite number makes the clip stand still instead of spoiling
    // clipTime, which could not recover from a NaN.
    if (!std::isfinite(step))
        step = 0.0f;
    if (state == Playing) {
        clipTime += step;
        tickBackgroundSounds(step);
        if (!currentScene)
            return;
        currentScene->Update(step);
        // A scene that was told to stop looping while it sat at its very end stops itself on
        // this update (it goes inactive at time 0): that is its end too, or the clip would hang.
        const bool ended = currentScene->getTime() == sceneDuration || !currentScene->isActive();
        // The end is found by exact equality, so it relies on the scene's time landing on its
        // duration. A looping scene passes its end without leaving.
        if (ended && !currentScene->isLooped()) {
            if (sceneIndex + 1 >= static_cast<int>(scenes.size())) {
                currentScene->setPaused(true);
                // Paused first, for both outcomes: with pauseOnFinish the clip waits here on its
                // last picture, otherwise stop runs, which would return early only from Stopped.
                state = Paused;
                if (pauseOnFinish)
                    post("PlayedToFinish");
                else
                    stop(true);
            } else {
                playScene(sceneIndex + 1, false);
                // Posted after playScene, so sceneIndex is already the new scene's.
                post("NextScene", sceneIndex);
            }
        }
        return;
    }
    // Once photoTime reaches the end this branch is closed, so "EndSkipMult" is posted once per
    // show.
    if (state == Stopped && photoShown && photoTime < kPhotoEnd) {
        photoTime += step * 0.5f;
        if (photoTime >= kPhotoEnd && !endSkipPosted) {
            endSkipPosted = true;
            post("EndSkipMult");
        }
    }
}

// --- Drawing -------------------------------------------------------------------------------------

float MoviePlayerWidget::FadeAlpha(float t, float d) const
{
    // Between clips (no scene index) the last picture stays visible under the photo: the end of
    // the last scene is no scene change.
    if (!fading || sceneIndex < 0)
        return 0.0f;
    // A quarter of a sine period lasts exactly 0.25, so alpha falls from 1 at t = 0 to 0 where the
    // fade stops. The factor is tied to kFadeSeconds; changing one alone makes the black jump. The
    // first scene does not fade in.
    if (t < kFadeSeconds && sceneIndex > 0)
        return 1.0f - std::sin(math::TWO_PI * t);
    // The mirror image: cos is 0 at 0.25 before the end and 1 at the end, so the scene goes black
    // just as the next one starts from black. The last scene does not fade out.
    if (d - t < kFadeSeconds && sceneIndex + 1 < static_cast<int>(scenes.size()))
        return std::cos(math::TWO_PI * (t - d));
    return 0.0f;
}

float MoviePlayerWidget::SubtitleAlpha(const MoviePlayerSubtitle& subtitle) const
{
    // Both ends are exclusive. For a subtitle from 1 to 3 the alpha is 0.5 at 1.15, 1 from 1.3 to
    // 2.7 and 0.5 again at 2.85.
    if (!(subtitle.start < clipTime && clipTime < subtitle.end))
        return 0.0f;
    if (clipTime - subtitle.start < kSubtitleFadeSeconds)
        return (clipTime - subtitle.start) / kSubtitleFadeSeconds;
    if (subtitle.end - clipTime < kSubtitleFadeSeconds)
        return (subtitle.end - clipTime) / kSubtitleFadeSeconds;
    return 1.0f;
}

void MoviePlayerWidget::Draw()
{
    ::Render::RenderDeviceInterface* device = ::Render::device;
    if (!currentScene || !device)
        return;
    // The scale applies to the scene alone: the matrix is popped before the fade, the photo and
    // the subtitles, which are drawn in unscaled units.
    const bool zoomed = scale != 1.0f;
    if (zoomed) {
        device->PushMatrix();
        device->Scale(scale, scale, 1.0f);
    }
    ::Render::BeginColor(color);
    // From photo time 1 the photo has landed and the scene is left out. It must still be held,
    // though, as Draw returns without a currentScene and the photo would vanish too.
    if (!(photoShown && photoTime >= kPhotoSceneGone))
        currentScene->Draw(0.0f, 1.0f);
    if (zoomed)
        device->PopMatrix();
    drawFade();
    if (photoShown)
        drawPhoto();
    if (state != Stopped)
        drawSubtitles();
    ::Render::EndColor();
}

void MoviePlayerWidget::drawFade()
{
    // Relies on Draw having checked currentScene and the device.
    const float alpha = FadeAlpha(currentScene->getTime(), currentScene->getDuration());
    if (alpha <= 0.0f)
        return;
    // A square of the longer side covers the screen in either orientation.
    const int side = std::max(::Render::logicalScreenWidth(), ::Render::logicalScreenHeight());
    ::Render::device->EnableTexturing(false);
    ::Render::BeginColor(Color(0, 0, 0, static_cast<unsigned char>(math::clamp(0.0f, 1.0f, alpha) * 255.0f)));
    ::Render::DrawRect(IRect(0, 0, side, side));
    ::Render::EndColor();
    ::Render::device->EnableTexturing(true);
}

void MoviePlayerWidget::drawPhoto()
{
    // The flight ends at 1; for the rest of the phase the photo rests on its last key.
    const float u = std::min(photoTime, 1.0f);
    const FPoint at = photoPath.getGlobalFrame(u);
    const float photoZoom = photoScale.getGlobalFrame(u);
    // The frame changes sides as the photo grows: below a zoom of 0.6 it is drawn over the photo,
    // above it under the photo. So the small photo comes in from behind the frame and lands in
    // front of it.
    if (frameTexture && photoZoom > 0.6f)
        frameTexture->Draw(0, 0);
    if (photoTexture) {
        ::Render::RenderDeviceInterface* device = ::Render::device;
        ::Render::BeginAlpha(math::clamp(0.0f, 1.0f, 10.0f * u));
        device->PushMatrix();
        // Drawing from minus half the size puts the picture's centre at the origin, so it turns
        // and grows about its centre, which then lands at the sampled point.
        device->Translate(math::Vector3(at.x, at.y, 0.0f));
        device->Scale(photoZoom, photoZoom, 1.0f);
        device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), photoAngle.getGlobalFrame(u));
        photoTexture->Draw(-photoTexture->width / 2, -photoTexture->height / 2);
        device->PopMatrix();
        ::Render::EndAlpha();
        if (frameTexture && photoZoom < 0.6f)
            frameTexture->Draw(0, 0);
    } else if (frameTexture && !(photoZoom > 0.6f)) {
        frameTexture->Draw(0, 0);
    }
}

void MoviePlayerWidget::drawSubtitles()
{
    for (MoviePlayerSubtitle& subtitle : subtitles) {
        // Tested before the visibility check below, so a voice starts at its own time even if its
        // subtitle has no text or is not showing. The flag keeps later draws from starting it
        // again.
        if (!subtitle.soundId.empty() && !subtitle.soundStarted && subtitle.soundStart < clipTime) {
            subtitle.soundStarted = true;
            subtitle.soundHandle = Auvo::Manager::Instance().PlaySample(subtitle.soundId, false);
        }
        const float alpha = SubtitleAlpha(subtitle);
        if (alpha <= 0.0f || !subtitle.text)
            continue;
        ::Render::BeginAlpha(alpha);
        subtitle.text->Draw(static_cast<float>(subtitle.x), static_cast<float>(subtitle.y));
        ::Render::EndAlpha();
    }
}

} // namespace GUI
