#pragma once
// Opt-in hooks for automated runs of the whole game, read from the environment once. With neither
// variable set they do nothing.
//   QD_TEST_CLICK=x,y[;x,y...]  left clicks (press and release) at window pixels (origin top-left),
//                               given to the event queue after frames 3, 6, 9 ... (one per frame)
//   QD_SCREENSHOT=path          the screen as a PNG file after the tenth frame, or seven frames
//                               after the last click when that is later
//   QD_SCREENSHOT2=path         another one after the thirtieth (what moves differs between the two)
//   QD_TEST_LUA=N:chunk[|N:chunk...]  runs each Lua chunk at the start of frame N's update, before
//                               the screen and the controllers (the effect observer) are updated
//   QD_TEST_KEYS=N:item[;item...]  keyboard input, one item a frame from frame N: "=text" types the
//                               (UTF-8) text, any other item presses and releases the key of that
//                               SDL name ("Insert", "Backspace", "Left"); "shift+" and "ctrl+" in
//                               front hold that modifier for the item (three frames)
//   QD_TEST_MOVES=N:x,y[;x,y...]  mouse moves to window pixels, one a frame from frame N
//   QD_TEST_DRAG=N:x,y[;x,y...]  a drag: the left button pressed at the first point at frame N, a
//                               move to each further point one a frame, released at the last one
//   QD_TEST_CLICKS_AT=N:x,y[;N:x,y...]  a left click at window pixels at the start of frame N, each
//                               item at its own frame (for clicks far apart, where the list of
//                               QD_TEST_CLICK would need clicks in between)
//   QD_TEST_BUTTONS=N:item[;item...]  mouse buttons one a frame from frame N: "L+x,y" presses and
//                               "L-x,y" releases the left button at window pixels, "R+" and "R-" the
//                               right one; an empty item is a frame without one (a drag: a
//                               press, QD_TEST_MOVES, then a release)
//   QD_SCREENSHOTS_AT=N:path[;N:path...]  the screen as a PNG file after frame N is drawn
//   QD_TEST_CLICK_FEED=path     a file the test writes while the game runs: each finished line
//                               "x,y" is a left click at window pixels, one a frame in the order
//                               written (for tests that answer what the game shows or logs);
//                               a line "shot:path" saves the screen as a PNG file after the frame;
//                               a line "move:x,y" moves the mouse there (for what a hover shows);
//                               a line "memory[ NAME]" logs where the process's memory is
//                               ("Memory: resident ... at NAME");
//                               a line "keys" starts the QD_TEST_KEYS list (from its first item)
//                               at the next frame, for keys meant for a screen the test waits for,
//                               and a line "nokeys" ends it; "keys until TEXT" starts it as
//                               "keys" does and ends it by itself at the first frame after the log
//                               gained a line holding TEXT (a test's "nokeys" comes frames late:
//                               keys typed meanwhile reach whatever screen came next); the game
//                               writes the number of the last frame drawn into "<path>.frame", so
//                               that the test waits for the game's progress, not for wall time
//   QD_TEST_LINKS=1             links and folders the game opens are logged ("Link opened (test):
//                               <address>") and never opened
//   QD_TEST_LOCAL_TIME=H:M:S    the local time of day stands still at this time (today's date)
//   QD_TEST_TIME_FACTOR=x       the game runs x times as fast (0.1 to 100), for flows that wait
//                               a minute or more of game time
//   QD_TEST_FIXED_STEP=1        every frame is 1/60 s of game time (times the factor above),
//                               however long it took, and the random numbers are seeded alike
//                               every run: a run sees the same game on a fast machine and on a
//                               loaded one. Films play by that game time too; the limiter then
//                               never sleeps.
//   QD_TEST_DRAW_EVERY=N        only every Nth frame of the main loop (1 to 600), its first one and
//                               each frame that saves a screenshot reach the screen; the others,
//                               and the splashes' and loading screen's frames before the loop, run
//                               all their drawing code but the device drops what they would
//                               rasterise (a test reads the screen only through screenshots, and
//                               rasterising in software is most of a test run's cost)
//   QD_TEST_SOUND_WAVE=path     the game's sound as a WAV file (44100 Hz, 16-bit stereo) that
//                               follows the frames, not the wall clock: OpenAL Soft's loopback
//                               device takes the place of the sound card, and every frame (splash
//                               frames too) updates the sound manager by the frame's time (the
//                               step of QD_TEST_FIXED_STEP, else the wall time the application
//                               measured) and appends that much sound, so a sound played N frames
//                               after another is heard N/60 s after it. The manager's own update
//                               thread does not run. The file is whole after every frame, so a
//                               test reads it while the game runs or after it was stopped.
// The first frame of the main loop is logged in every run with the process's age and the top layer.
// Counting frames rather than time keeps the runs alike on slow (sanitizer) builds.
#include "math/IPoint.h"

#include <cstdio>
#include <deque>
#include <ios>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Auvo {
class LoopbackRecorder;
}

namespace Demo {

class TestHooks
{
public:
    TestHooks();
    ~TestHooks();
    TestHooks(const TestHooks&) = delete;
    TestHooks& operator=(const TestHooks&) = delete;

    // The game seconds of each frame under QD_TEST_FIXED_STEP, else 0 (wall time).
    float fixedFrameStep() const { return fixedStep; }

    // Once per frame, before drawing; frameSeconds is the frame's time before the time factor
    // (what a sound card plays meanwhile).
    void OnFrameUpdate(float frameSeconds);
    // Whether this frame's drawing reaches the screen (see QD_TEST_DRAW_EVERY); after OnFrameUpdate.
    bool drawsThisFrame() const;
    // Once per frame, after the screen has been drawn.
    void OnFrameDrawn();
    // Once per frame of a loop of its own (the splashes'), which has no other hooks.
    void OnSplashFrame(float frameSeconds) { advanceSound(frameSeconds); }

    static constexpr int clickFrame = 3;      // the first click; each further one 3 frames later
    static constexpr int screenshotFrame = 10;
    static constexpr int secondScreenshotFrame = 30;

private:
    void readKeys(const std::string& list);
    void sendKeys();
    void startFedKeys(const std::string& stopText);
    bool logGainedKeysStop();
    void readMoves(const std::string& list);
    void readButtons(const std::string& list);
    void sendButtons();
    void sendMoves();
    void readDrag(const std::string& list);
    void sendDrag();
    void readTimedClicks(const std::string& list);
    void readTimedScreenshots(const std::string& list);
    void pushClick(const IPoint& at);
    void pushMove(const IPoint& at);
    void readClickFeed();
    void sendFedClick();
    void writeFrameNumber();
    static void fixLocalTime(const std::string& text);
    static void setTimeFactor(const std::string& text);
    void readFixedStep(const std::string& text);
    void readDrawEvery(const std::string& text);
    bool screenshotDue() const;
    bool secondScreenshotDue() const;
    void startSoundRecording(const std::string& path);
    void advanceSound(float frameSeconds);

    int frame = 0;
    float fixedStep = 0.0f;
    int drawEvery = 1;
    std::vector<IPoint> clicks;
    std::vector<std::pair<int, std::string>> chunks;
    int keysFrame = 0;
    std::vector<std::string> keys;
    // "keys until TEXT": the text, the log's bytes already searched and the end of the last read
    // (a line written in two reads is still found).
    std::string keysStopText;
    std::streamoff keysLogRead = 0;
    std::string keysLogTail;
    // The frame at which the modifiers an item held are let go; 0 when none is held.
    int modifiersReleaseFrame = 0;
    int movesFrame = 0;
    std::vector<IPoint> moves;
    int buttonsFrame = 0;
    std::vector<std::string> buttons;
    int dragFrame = 0;
    std::vector<IPoint> drag;
    std::vector<std::pair<int, IPoint>> timedClicks;
    std::vector<std::pair<int, std::string>> timedScreenshots;
    std::string screenshotPath;
    bool screenshotTaken = false;
    std::string secondScreenshotPath;
    bool secondScreenshotTaken = false;
    bool firstFrameLogged = false;
    std::string clickFeedPath;
    std::streamoff clickFeedRead = 0; // bytes of the feed taken so far
    std::deque<IPoint> fedClicks;
    std::deque<std::string> fedScreenshots;
    std::FILE* frameFile = nullptr; // "<feed>.frame", kept open: it is rewritten every frame
    std::unique_ptr<Auvo::LoopbackRecorder> soundRecorder; // QD_TEST_SOUND_WAVE
};

} // namespace Demo
