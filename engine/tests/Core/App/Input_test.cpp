/*
 * Checks how input travels from platform events to the screen, using globals that the fixtures
 * install and later restore. Some tests call InputState directly and read what a RecordingScreen
 * noted; others push platform events, pump them through a real Core::Window and read the same kind
 * of notes. In those notes a negative key is a key going down and a positive one is a typed
 * character. The remaining tests cover key names, the script table loaded from KeyMap.xml, which a
 * key press consults before the screen hears of it, and the window size chosen for a display's
 * DPI.
 */
#include "Support/InputSupport.h"

#include "Core/App/Application.h"
#include "Core/App/InputState.h"
#include "Core/App/TimeMachine.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/App/Window.h"
#include "Platform/Events.h"
#include "Platform/KeyCodes.h"
#include "Platform/NativeWindow.h"
#include "Platform/WindowUtilities.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

// Input goes to a recording screen; the logical screen is 800 x 600 on a device set by each test.
class InputTest : public ::testing::Test
{
protected:
    // InputState and the message queues are static, so a held button, a partial wheel notch or a
    // message left by an earlier test would change the results here unless they were reset.
    void SetUp() override
    {
        savedScreen = Core::screen;
        savedDevice = Render::device;
        Core::screen = &screen;
        Render::setLogicalScreenSize(800, 600);
        useDevice(std::make_unique<Render::RecordingDevice>(800, 600, 800, 600, true));
        Core::InputState::reset();
        Core::MessageManagerImpl::ClearAll();
    }
    // The globals point at screen and device, which die with the fixture, so they are put back
    // first. SetUp does not save the logical size; it goes to a fixed 1024 x 768.
    void TearDown() override
    {
        Core::screen = savedScreen;
        Render::device = savedDevice;
        Render::setLogicalScreenSize(1024, 768);
        Core::InputState::reset();
        Core::MessageManagerImpl::ClearAll();
    }
    // Takes ownership of the new recorder. The assignment destroys the previous one, so the global
    // pointer has to be set again right after it.
    void useDevice(std::unique_ptr<Render::RecordingDevice> newDevice)
    {
        device = std::move(newDevice);
        Render::device = device.get();
    }

    RecordingScreen screen;
    std::unique_ptr<Render::RecordingDevice> device;
    Core::ScreenImpl* savedScreen = nullptr;
    Render::RenderDeviceInterface* savedDevice = nullptr;
};

struct PixelCase
{
    const char* what;
    int deviceWidth, deviceHeight;
    bool windowed;
    int px, py;
    int x, y;
};

// In full screen the bar is subtracted before y is flipped, and the result is not clamped: column
// 50 gives 50 - 100 = -50, and row 50 under a top bar gives 599 - (50 - 100) = 649.
TEST_F(InputTest, PixelsBecomeLogicalUnitsWithYUp)
{
    // Pixel rows count down from the top, so y is 599 minus the scaled row. At double size 800,600
    // is halved to 400,300, and y is 599 - 300 = 299.
    const PixelCase cases[] = {
        {"left edge, lowest row", 800, 600, true, 0, 599, 0, 0},
        {"top row", 800, 600, true, 0, 0, 0, 599},
        {"far corner", 800, 600, true, 799, 0, 799, 599},
        {"double-size back buffer", 1600, 1200, true, 1599, 1199, 799, 0},
        {"double-size middle", 1600, 1200, true, 800, 600, 400, 299},
        // Full screen 1000 x 600: the 800 x 600 screen sits between bars of 100 pixels.
        {"left bar", 1000, 600, false, 50, 300, -50, 299},
        {"left edge of the screen", 1000, 600, false, 100, 599, 0, 0},
        {"right bar", 1000, 600, false, 950, 300, 850, 299},
        // Full screen 800 x 800: bars of 100 pixels above and below.
        {"top bar", 800, 800, false, 400, 50, 400, 649},
        {"bottom edge of the screen", 800, 800, false, 400, 699, 400, 0},
    };
    for (const PixelCase& c : cases)
    {
        useDevice(std::make_unique<Render::RecordingDevice>(800, 600, c.deviceWidth, c.deviceHeight, c.windowed));
        Core::InputState::setMousePixel(c.px, c.py);
        EXPECT_EQ(Core::InputState::getMousePos(), IPoint(c.x, c.y)) << c.what;
        EXPECT_EQ(screen.calls.back(), "move " + std::to_string(c.x) + "," + std::to_string(c.y)) << c.what;
    }
}

// A notch is 120 units, and what is left over is carried to the next call: 60 gives nothing, 60
// more gives one step. A turn of -240 gives two calls of -1, not one of -2.
TEST_F(InputTest, WheelStepsOnlyForWholeNotches)
{
    Core::InputState::wheel(60);
    EXPECT_TRUE(screen.calls.empty());
    Core::InputState::wheel(60);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"wheel 1"});
    screen.calls.clear();
    Core::InputState::wheel(-240);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"wheel -1", "wheel -1"}));
    screen.calls.clear();
    Core::InputState::wheel(-100); // kept for later
    Core::InputState::wheel(-20);
    EXPECT_EQ(screen.calls, std::vector<std::string>{"wheel -1"});
}

// A press of a button already down is dropped, and so is a second release. Row 589 is y = 599 -
// 589 = 10. The last note is the right button's, as the recorder writes the same text for both.
TEST_F(InputTest, SecondPressWithoutReleaseIsNoSecondMouseDown)
{
    Core::InputState::setMousePixel(10, 589);
    Core::InputState::leftPressed();
    Core::InputState::leftPressed();
    Core::InputState::leftReleased();
    Core::InputState::leftReleased();
    Core::InputState::rightPressed();
    Core::InputState::rightPressed();
    EXPECT_EQ(screen.withoutMoves(), (std::vector<std::string>{"down 10,10", "up 10,10", "down 10,10"}));
    EXPECT_FALSE(Core::InputState::isLeftButtonDown());
    EXPECT_TRUE(Core::InputState::isRightButtonDown());
}

// Only the typed character 13 makes the message, not the key going down (-13); otherwise one
// stroke of Enter would count twice.
TEST_F(InputTest, EnterTypedCharacterMakesOneEnterMessage)
{
    Core::InputState::keyPressed(-13);
    EXPECT_FALSE(Core::MessageManagerImpl::hasMessages());
    Core::InputState::keyPressed(13);
    ASSERT_EQ(Core::MessageManagerImpl::immediateCount(), 1u);
    EXPECT_TRUE(Core::MessageManagerImpl::popMessage().is("Enter"));
}

// The last index kept is 254. The codes just outside, 255 and -1, are ignored when set and read as
// not down.
TEST_F(InputTest, KeyTableKeepsCodesBelow255Only)
{
    Core::InputState::setKeyDown(0x41, true);
    Core::InputState::setKeyDown(254, true);
    Core::InputState::setKeyDown(255, true);
    Core::InputState::setKeyDown(-1, true);
    EXPECT_TRUE(Core::InputState::isKeyDown(0x41));
    EXPECT_TRUE(Core::InputState::isKeyDown(254));
    EXPECT_FALSE(Core::InputState::isKeyDown(255));
    EXPECT_FALSE(Core::InputState::isKeyDown(-1));
}

// Some keys share a code, such as both Shift keys (0x10) or Return and Keypad Enter (13), so the
// code alone cannot tell them apart. An unknown name gives 0.
TEST(KeyCodes, SdlKeysMapToWindowsVirtualKeys)
{
    const struct
    {
        const char* name;
        int code;
    } cases[] = {
        {"A", 'A'}, {"Z", 'Z'}, {"0", '0'}, {"9", '9'}, {"F1", 0x70}, {"F4", 0x73}, {"F12", 0x7B},
        {"Left", 0x25}, {"Up", 0x26}, {"Right", 0x27}, {"Down", 0x28}, {"Escape", 27}, {"Return", 13},
        {"Keypad Enter", 13}, {"Backspace", 8}, {"Tab", 9}, {"Space", 0x20}, {"Left Shift", 0x10},
        {"Right Shift", 0x10}, {"Left Ctrl", 0x11}, {"Right Ctrl", 0x11}, {"Left Alt", 0x12},
        {"Delete", 0x2E}, {"Keypad 5", 0x65}, {"PageUp", 0x21},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::virtualKeyFromKeyName(c.name), c.code) << c.name;
    EXPECT_EQ(Platform::virtualKeyFromKeyName("no such key"), 0);
}

// The whole road from the platform's events through the window procedure to the screen.
class WindowInputTest : public InputTest
{
protected:
    // The base runs first so that the window is created with the recording screen and device
    // installed. Events waiting after creation are drained and their notes cleared, so each test
    // compares calls from an empty list.
    void SetUp() override
    {
        InputTest::SetUp();
        window = std::make_unique<Core::Window>(true, "input test", "input test");
        ASSERT_TRUE(window->isValid());
        drain();
        screen.calls.clear();
    }
    // The window goes while the recording screen and device are still installed. The code page is
    // reset so that one test's choice does not reach the next.
    void TearDown() override
    {
        window.reset();
        Platform::setTypedCharacterCodePage(0);
        InputTest::TearDown();
    }
    // Hands every waiting event to the window procedure; returns the types seen.
    std::vector<Platform::WindowEvent> pump()
    {
        std::vector<Platform::WindowEvent> seen;
        Platform::WindowEvent event;
        while (Platform::pollWindowEvent(event))
        {
            seen.push_back(event);
            window->handleEvent(event);
        }
        return seen;
    }
    void drain() { pump(); }

    std::unique_ptr<Core::Window> window;
};

// No text event is pushed: the key press itself yields the typed character 27 after -27. The
// release adds no note but clears the key's entry in the table.
TEST_F(WindowInputTest, EscapeGivesKeyDownTypedCharacterAndOneMessage)
{
    Platform::pushKeyEvent("Escape", true);
    Platform::pushKeyEvent("Escape", false);
    pump();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"key -27", "key 27"}));
    ASSERT_EQ(Core::MessageManagerImpl::immediateCount(), 1u);
    EXPECT_TRUE(Core::MessageManagerImpl::popMessage().is("Escape"));
    EXPECT_FALSE(Core::InputState::isKeyDown(27));
}

TEST_F(WindowInputTest, HeldBackspaceRepeatsKeyAndCharacter)
{
    Platform::pushKeyEvent("Backspace", true);
    Platform::pushKeyEvent("Backspace", true, true);
    pump();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"key -8", "key 8", "key -8", "key 8"}));
    EXPECT_TRUE(Core::InputState::isKeyDown(8));
}

// Unlike Escape and Backspace, a letter key yields no character of its own. The press gives 65,
// and the 97 comes from the text event alone.
TEST_F(WindowInputTest, LetterKeyGoesDownAsItsCapitalAndTypesTheText)
{
    Platform::pushKeyEvent("A", true);
    Platform::pushTextEvent("a");
    pump();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"key -65", "key 97"}));
    EXPECT_TRUE(Core::InputState::isKeyDown('A'));
}

TEST_F(WindowInputTest, TypedTextArrivesInTheCodePageByteByByte)
{
    Platform::setTypedCharacterCodePage(1252);
    Platform::pushTextEvent("\xC3\xA9\xE2\x82\xAC"); // é and the euro sign
    pump();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"key 233", "key 128"}));

    screen.calls.clear();
    // The literal is split before the b because a hex escape would otherwise take it as a further
    // digit.
    Platform::pushTextEvent("\xE6\x97\xA5" "b"); // a character the page lacks is dropped alone
    pump();
    EXPECT_EQ(screen.calls, std::vector<std::string>{"key 98"});

    screen.calls.clear();
    // 65001 is UTF-8 itself, so the two bytes of é arrive unchanged as two calls, 0xC3 = 195 and
    // 0xA9 = 169.
    Platform::setTypedCharacterCodePage(65001);
    Platform::pushTextEvent("\xC3\xA9");
    pump();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"key 195", "key 169"}));
}

// The third argument is the click count. A press with count 2 becomes a double click in place of a
// down, and the release after it gives no up, so a widget cannot count on one.
TEST_F(WindowInputTest, SecondPressOfADoubleClickIsOnlyADoubleClick)
{
    Platform::pushMouseButtonEvent(true, true, 1, 10, 589);
    Platform::pushMouseButtonEvent(true, false, 1, 10, 589);
    Platform::pushMouseButtonEvent(true, true, 2, 10, 589);
    Platform::pushMouseButtonEvent(true, false, 2, 10, 589);
    pump();
    EXPECT_EQ(screen.withoutMoves(), (std::vector<std::string>{"down 10,10", "up 10,10", "double 10,10"}));
}

// Buttons that take a press by their hover state (set by moves) rely on this: a press, a release or
// a double click at a point the mouse never moved to (a touch, a tablet, an injected click) first
// moves the mouse there, so the widgets under it are hovered before they are pressed.
TEST_F(WindowInputTest, ButtonEventsAtANewPointMoveTheMouseThereFirst)
{
    // Row 499 becomes y = 599 - 499 = 100. A move is sent even when the point is unchanged, as
    // before the release at 400,400.
    Platform::pushMouseButtonEvent(true, true, 1, 100, 499);
    Platform::pushMouseButtonEvent(true, false, 1, 200, 399);
    Platform::pushMouseButtonEvent(false, true, 1, 300, 299);
    Platform::pushMouseButtonEvent(false, false, 1, 310, 289);
    Platform::pushMouseButtonEvent(true, true, 1, 400, 199);
    Platform::pushMouseButtonEvent(true, false, 1, 400, 199);
    Platform::pushMouseButtonEvent(true, true, 2, 410, 189);
    pump();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"move 100,100", "down 100,100", "move 200,200", "up 200,200",
                                                      "move 300,300", "down 300,300", "move 310,310", "up 310,310",
                                                      "move 400,400", "down 400,400", "move 400,400", "up 400,400",
                                                      "move 410,410", "double 410,410"}));
}

TEST_F(WindowInputTest, WheelNotchesBecomeSteps)
{
    Platform::pushMouseWheelEvent(0.5f);
    Platform::pushMouseWheelEvent(0.5f);
    Platform::pushMouseWheelEvent(-2.0f);
    pump();
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"wheel 1", "wheel -1", "wheel -1"}));
}

// The last two arguments are auto-repeat and Alt. The window only notes a request, which the test
// clears itself; a repeat after that sets no new one, so holding the keys cannot switch back and
// forth.
TEST_F(WindowInputTest, AltEnterRequestsOneSwitchPerPressAndOtherAltKeysDoNothing)
{
    Platform::pushKeyEvent("Return", true, false, true);
    Platform::pushKeyEvent("Return", true, true, true); // auto-repeat
    pump();
    EXPECT_TRUE(window->isSwitchRequested());
    EXPECT_TRUE(screen.calls.empty()); // no key event, no typed character

    window->clearSwitchRequest();
    Platform::pushKeyEvent("Return", true, true, true);
    Platform::pushKeyEvent("X", true, false, true);
    pump();
    EXPECT_FALSE(window->isSwitchRequested());
    EXPECT_TRUE(screen.calls.empty());
    EXPECT_FALSE(Core::InputState::isKeyDown('X'));
}

TEST_F(WindowInputTest, SetWindowedWithTheCurrentModeDoesNothing)
{
    // Calls made while the window was created are dropped, so what remains is the work of
    // setWindowed. The window began windowed, so 1 changes nothing.
    device->clearCalls();
    window->setWindowed(1);
    EXPECT_TRUE(window->isWindowed());
    EXPECT_TRUE(device->calls().empty());
}

} // namespace

namespace {

// KeyMap.xml is read from the working folder; each test runs in a folder of its own.
class KeyMapTest : public ::testing::Test
{
protected:
    // The folder becomes current before the Application is built, because KeyMap.xml is found by
    // relative path. The process id keeps parallel test processes apart.
    void SetUp() override
    {
        saved = std::filesystem::current_path();
        folder = std::filesystem::temp_directory_path() / ("qd-keymap-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        app = std::make_unique<Core::Application>(nullptr, 0, false, nullptr);
        app->saveCaches = false;
    }
    // The application goes while its folder still exists, and the working folder is left before it
    // is deleted, which some systems would refuse.
    void TearDown() override
    {
        app.reset();
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(folder);
    }
    // Replaces an earlier file. The stream is a temporary, so the text is flushed and closed when
    // the statement ends, before LoadKeyMap reads it.
    void write(const std::string& text) { std::ofstream(folder / "KeyMap.xml") << text; }

    std::filesystem::path saved, folder;
    std::unique_ptr<Core::Application> app;
    luatest::ChunkRunnerRestorer runner; // a test's own runner stands in for the Lua host's
};

// The character code of the key attribute is the index, so a repeated key overwrites the earlier
// script. Elements not called Key are skipped.
TEST_F(KeyMapTest, KeysNameTheirCodesAndLaterEntriesWin)
{
    write("<Keys>"
          "<Key key=\"A\" script=\"first()\"/>"
          "<Key key=\"A\" script=\"second()\"/>"
          "<Key key=\"7\" script=\"seven()\"/>"
          "<Key key=\"a\" script=\"lower()\"/>"   // 97: outside the table
          "<Key script=\"nameless()\"/>"           // no key: code 0, which no key makes
          "<Other key=\"B\" script=\"other()\"/>"
          "</Keys>");
    app->LoadKeyMap();
    EXPECT_EQ(app->keyScripts['A'], "second()");
    EXPECT_EQ(app->keyScripts['7'], "seven()");
    EXPECT_EQ(app->keyScripts[0], "nameless()");
    EXPECT_EQ(app->keyScripts['B'], "");
}

TEST_F(KeyMapTest, MissingOrBrokenFileLeavesTheTableEmpty)
{
    app->LoadKeyMap();
    write("<Keys><Key key=\"A\" script=\"x()\"");
    app->LoadKeyMap();
    for (const std::string& script : app->keyScripts)
        EXPECT_TRUE(script.empty());
}

// The runner checks the order from inside the script: the screen must have no calls yet. W has an
// empty script, so nothing runs, but its key event still arrives.
TEST_F(KeyMapTest, KeyDownRunsItsScriptBeforeTheKeyEvent)
{
    RecordingScreen screen;
    Core::ScreenImpl* savedScreen = Core::screen;
    Core::screen = &screen;
    std::vector<std::string> ran;
    // The runner refers to locals of this test, so it must not be called once the body has ended.
    Core::TimeMachine::setChunkRunner([&](const std::string& chunk) {
        ran.push_back(chunk);
        EXPECT_TRUE(screen.calls.empty());
    });
    app->keyScripts['Q'] = "quit()";
    Render::RecordingDevice device;
    Render::RenderDeviceInterface* savedDevice = Render::device;
    Render::device = &device;
    {
        Core::Window window(true, "key map test", "key map test");
        Platform::WindowEvent event;
        event.type = Platform::WindowEventType::KeyDown;
        event.key = 'Q';
        window.handleEvent(event);
        event.key = 'W'; // no script
        window.handleEvent(event);
    }
    Render::device = savedDevice;
    Core::screen = savedScreen;
    EXPECT_EQ(ran, std::vector<std::string>{"quit()"});
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"key -81", "key -87"}));
}

// The windowed client size: the logical screen times the display's DPI over 96, shrunk into the
// work area with its aspect kept when that is too big for it.
TEST_F(InputTest, WindowedSizeFollowsTheDisplayDpi)
{
    int workWidth = 0, workHeight = 0;
    Platform::workArea(workWidth, workHeight);
    ASSERT_GT(workWidth, 0);
    ASSERT_GT(workHeight, 0);
    Render::setLogicalScreenSize(200, 150);
    // The DPI is set before each new window is built, because the client size is worked out at
    // creation.
    auto clientSize = [](float dpi) {
        Platform::injectDisplayDpi(dpi);
        Core::Window window(true, "dpi test", "dpi test");
        return window.isValid() ? window.getClientSize() : IRect();
    };
    const IRect plain = clientSize(96.0f);
    EXPECT_EQ(plain.width, 200);
    EXPECT_EQ(plain.height, 150);
    const IRect large = clientSize(144.0f); // a desktop scaled to 150 %
    EXPECT_EQ(large.width, 300);
    EXPECT_EQ(large.height, 225);

    // Twice as wide and as high as the work area: fitted, one side filling it, 4 : 3 kept.
    const float scale = 2.0f * float(std::max(workWidth, workHeight * 4 / 3)) / 200.0f;
    // For example, a work area of 1920 x 1040 gives a scale of 2 * 1920 / 200 = 19.2 and a wanted
    // size of 3840 x 2880. The height limits it, leaving 1040 by about 1386.
    const IRect fitted = clientSize(96.0f * scale);
    Platform::injectDisplayDpi(0.0f);
    EXPECT_LE(fitted.width, workWidth);
    EXPECT_LE(fitted.height, workHeight);
    EXPECT_TRUE(fitted.width == workWidth || fitted.height == workHeight) << fitted.width << "x" << fitted.height;
    // Whole pixels cannot always keep 4 : 3 exactly: 1386 x 1040 gives 4158 against 4160, inside
    // the tolerance of 4.
    EXPECT_NEAR(fitted.width * 3, fitted.height * 4, 4);
}

} // namespace
