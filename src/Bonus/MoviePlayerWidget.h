#pragma once
// The story movie and, after it, the new player's name screen. "Play" starts the film (child
// element "Video", attribute "file") with timed subtitles and a skip button; "Skip", or a key once
// "mult_skip" seconds have passed, turns the screen into the name entry over the film's last
// picture. The layer's script does the rest: it reads the name ("Text"), reports a taken one
// ("ExistPlayer") and creates the player itself. The widget only reports: "FinishMovie" when the
// film ends by itself, "Ok" "press" on Enter, "Back" "press" on Escape in the name entry, and its
// buttons' own messages: the name entry's "Back" leads out of it without a new profile.
//
// The typed name is only ever handed to the script as text; it never names a file here.
#include "Bonus/MovieSubtitle.h"
#include "GUI/Widget.h"
#include "Shell/HandButtons/HandButtonList.h"

#include <memory>
#include <string>

class ThreePartTexture;
class TText;
namespace Auvo {
class VideoStream;
}
namespace Render {
class Texture;
}

class MoviePlayerWidget : public GUI::Widget
{
public:
    static constexpr const char* kFont = "LetterText1";
    static constexpr const char* kSubtitlesFile = "MovieSubtitles.xml";
    static constexpr std::size_t kMaxNameLength = 10;
    static constexpr int kEnter = 13;
    static constexpr int kBackspace = 8;

    MoviePlayerWidget(const std::string& name, const TiXmlElement* element);
    ~MoviePlayerWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    // The subtitles' baseline: in a window 40; in full screen under the letterbox band of a 16:9
    // picture when the band is deep enough, else just above the band with a backing behind.
    static float SubtitleBaseline(float viewportAspect, bool fullScreen);
    static bool SubtitleBacking(float viewportAspect, bool fullScreen);

    const Auvo::VideoStream* getVideo() const { return video.get(); }
    bool isNameMode() const { return nameMode; }
    const std::string& getPlayerName() const { return playerName; }
    float getMovieTime() const { return movieTime; }
    float getLastFrameFade() const { return lastFrameFade; }
    bool isNameTakenShown() const { return nameTakenShown; }
    float getPromptTime() const { return promptTime; }
    const MovieSubtitleList& getSubtitles() const { return subtitles; }
    std::size_t getCurrentSubtitle() const { return currentSubtitle; }
    const std::string& getVideoFile() const { return videoFile; }

private:
    void play();
    void openVideo();
    void dropVideo();
    void skip();
    void loadSubtitles();
    void resetSubtitles();
    void stepSubtitles(float dt);
    void onKey(const Message& message);
    void typeCharacter(int code);
    void drawFilm();
    void drawFrameQuad(Render::Texture* texture, float k);
    void drawSubtitles();
    void drawNameScreen();
    void drawButtonsAt(HandButtonList& buttons, const IPoint& at);
    void postFinishOnce();

    std::unique_ptr<Auvo::VideoStream> video;
    bool finishPending = false;
    std::string videoFile;
    HandButtonList skipButtons;
    HandButtonList okButtons;
    HandButtonList backButtons;
    float movieTime = 0.0f;
    bool nameMode = false;
    std::string playerName;
    float cursorPhase = 0.0f;
    TText* nameTakenText = nullptr;
    TText* promptText = nullptr;
    bool nameTakenShown = false;
    float nameTakenTime = 0.0f;
    float promptTime = -5.0f;
    float lastFrameFade = 0.0f;
    int skipButtonWidth = 0;
    Render::Texture* lastFrame = nullptr;
    MovieSubtitleList subtitles;
    std::size_t currentSubtitle = 0;
    std::unique_ptr<ThreePartTexture> backing;
};
