#pragma once
// Plays a movie clip inside a widget: its scenes one after the other, with black fades between
// them, subtitles (each may start a voice sample), music tracks started at given clip times, and,
// once the clip has run to its end, a photo that flies into place over the last picture.
//
// The clip "N" is the file clips/N.xml (a name ending in ".xml" is a path as it stands):
//
//   <scenes>
//     <scene path="movie/scene1.xml" speed="1"/>       (no "path": the previous scene again)
//     <subtitle textId="movie_line1" start="1" end="3" x="400" y="40"
//               nameSound="voice1" startSound="1.2"/>
//     <fonSound nameSound="music" timeSound="0"/>
//   </scenes>
//
// Scripts command it through AcceptMessage ("Play" with the clip name, "Pause", "Stop",
// "SkipScene", "PlayFromScene" n ["looped"], "SetFading" n, "SetToPauseOnFinish" n, "SetLooped" n,
// "SetTimeScale" "x", "ReleaseResource") and hear of its progress through the message queue:
// "NextScene" (the new index), "Finished", "Stopped", "PlayedToFinish", "EndSkipMult", each with the
// clip name as its data. QueryState "GetObjPosition" (data = an object id) answers "Position" with
// "pos", the object's place on the screen.
//
// Playing a clip while the scenes of an earlier one are still held releases those first.
#include "GUI/Widget.h"
#include "math/FPoint.h"
#include "math/SplinePath.h"

#include <memory>
#include <string>
#include <vector>

class MoviePlayerScene;
class TText;
namespace MoviePlayer {
class ResourceManager;
}
namespace Render {
class Texture;
}

struct MoviePlayerClipScene
{
    std::string path;
    float speed = 1.0f;
};

struct MoviePlayerSubtitle
{
    std::string soundId;
    bool soundStarted = false;
    float soundStart = 0.0f;
    TText* text = nullptr;      // the resource manager's
    float start = 0.0f;
    float end = 0.0f;
    int x = 0;
    int y = 0;
    int soundHandle = -1;
};

struct MoviePlayerBackgroundSound
{
    std::string trackId;
    float countdown = 0.0f;
    float delay = 0.0f;
    bool started = false;
};

namespace GUI {

class MoviePlayerWidget : public Widget
{
public:
    enum State
    {
        Stopped = 0,
        Playing = 1,
        Paused = 2,
    };

    MoviePlayerWidget(const std::string& name, const TiXmlElement* element);
    ~MoviePlayerWidget() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    int getState() const { return state; }
    int getSceneIndex() const { return sceneIndex; }
    float getClipTime() const { return clipTime; }
    float getTimeScale() const { return timeScale; }
    bool isPhotoShown() const { return photoShown; }
    float getPhotoTime() const { return photoTime; }
    MoviePlayerScene* getCurrentScene() const { return currentScene; }
    const std::vector<MoviePlayerSubtitle>& getSubtitles() const { return subtitles; }
    // The clip's file for a name given to "Play".
    static std::string ClipPath(const std::string& name);
    // The alpha of the black fade at scene time t of a scene of duration d; 0 when none is drawn.
    float FadeAlpha(float t, float d) const;
    // The alpha of a subtitle at the current clip time; 0 outside its time.
    float SubtitleAlpha(const MoviePlayerSubtitle& subtitle) const;

private:
    void play(const std::string& name);
    void loadClip(const std::string& path);
    void readScenes(const TiXmlElement* root);
    void readSubtitles(const TiXmlElement* root);
    void readBackgroundSounds(const TiXmlElement* root);
    void playScene(int index, bool loopScene);
    void stop(bool finished);
    void releaseResource();
    void tickBackgroundSounds(float step);
    void post(const std::string& what, int parameter = 0);
    void drawFade();
    void drawPhoto();
    void drawSubtitles();

    float scale = 1.0f;
    ::Render::Texture* frameTexture = nullptr;
    ::Render::Texture* photoTexture = nullptr;
    bool photoShown = false;
    float photoTime = 0.0f;
    bool endSkipPosted = false;
    SplinePath<FPoint> photoPath;
    SplinePath<float> photoScale;
    SplinePath<float> photoAngle;
    int sceneIndex = -1;
    std::vector<MoviePlayerClipScene> clipScenes;
    std::string clipName;
    float clipTime = 0.0f;
    bool fading = true;
    bool pauseOnFinish = false;
    std::vector<MoviePlayerSubtitle> subtitles;
    std::vector<MoviePlayerBackgroundSound> backgroundSounds;
    std::shared_ptr<MoviePlayer::ResourceManager> resources;
    std::vector<std::unique_ptr<MoviePlayerScene>> scenes;
    MoviePlayerScene* currentScene = nullptr;
    int state = Stopped;
    float sceneDuration = 0.0f;
    float timeScale = 1.0f;
};

} // namespace GUI
