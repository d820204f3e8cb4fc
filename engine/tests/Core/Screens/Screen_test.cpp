// The screen's layer stack: pushes and pops, transitions step by step with a fixed frame time,
// input routing (top first, through input-transparent layers, nothing pressed during a
// transition), message delivery, the immediate queue emptied by stack changes, snapshots, the
// script side, and stack changes from another thread while the main thread draws.
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/ScreenImpl.h"
#include "Support/FileTestSupport.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptInterface.h"
#include "Support/LuaTestSupport.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using luatest::globalString;
using screentest::journal;
using screentest::recordingLayer;

namespace {

using Core::MessageManagerImpl;
using Core::ScreenFade;

const std::string kBox = R"(<Probe name="%"><position x="0" y="0" width="800" height="600"/></Probe>)";

std::string box(const std::string& name)
{
    std::string text = kBox;
    text.replace(text.find('%'), 1, name);
    return text;
}

void runLua(const std::string& chunk)
{
    Lua::DoString(chunk);
}

// Works on the process's screen, the one scripts see as "Screen".
class ScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        luatest::openHost("Screen");
        savedDevice = Render::device;
        Render::device = &device;
        MessageManagerImpl::ClearAll();
        journal().clear();
    }
    void TearDown() override
    {
        // Nothing of this test may stay on the process's screen.
        for (int i = 0; i < 100 && screen.isFading(); ++i)
            screen.Update(1.0f);
        screen.Clear();
        screen.setDebugLayer(static_cast<Layer*>(nullptr));
        MessageManagerImpl::ClearAll();
        Render::device = savedDevice;
    }
    // Three stacked layers A (bottom), B, C (top), each with a full-screen probe widget.
    void stackThree()
    {
        screen.pushLayer(a.get());
        screen.pushLayer(b.get());
        screen.pushLayer(c.get());
        journal().clear();
    }
    std::vector<std::string> stackNames()
    {
        std::vector<std::string> names;
        for (Layer* layer : screen.getStack())
            names.push_back(layer->getName());
        return names;
    }
    float progress() { return screen.getTransitions().at(0).progress; }

    screentest::LogicalScreen logicalScreen;
    Render::RecordingDevice device {800, 600, 800, 600, true};
    Render::RenderDeviceInterface* savedDevice = nullptr;
    Core::ScreenImpl& screen = Core::processScreen();
    std::unique_ptr<Layer> a = recordingLayer("A", false, box("a"));
    std::unique_ptr<Layer> b = recordingLayer("B", false, box("b"));
    std::unique_ptr<Layer> c = recordingLayer("C", false, box("c"));
    std::unique_ptr<Layer> d = recordingLayer("D", false, box("d"));
};

TEST_F(ScreenTest, PushAndPopInitAndDeinitAndKeepTheOrder)
{
    stackThree();
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(screen.getTopLayer(), c.get());
    EXPECT_EQ(screen.getPreviousLayer(), b.get());
    EXPECT_EQ(screen.getMainLayerName(), "C");
    EXPECT_TRUE(screen.isLayerOnScreen("A"));

    b->SetAllowDeinit(false);
    screen.RemoveLayer("B");
    screen.popLayer();
    EXPECT_EQ(journal(), std::vector<std::string>{"C got Layer Deinit"});
    EXPECT_EQ(stackNames(), std::vector<std::string>{"A"});
    screen.Clear();
    screen.popLayer(); // an empty stack: nothing
    EXPECT_EQ(screen.getMainLayerName(), "");
    EXPECT_EQ(screen.getTopLayer(), nullptr);
}

// A script that pushes in a loop: the stack stops at its bound, pushes and appended layers
// beyond it are refused (without an Init), logged once; a pop makes room again.
TEST_F(ScreenTest, TheStackIsBoundedAgainstEndlessPushes)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.html"};
    for (int i = 0; i < 1000; ++i)
        screen.pushLayer(a.get());
    EXPECT_EQ(screen.getStack().size(), Core::ScreenImpl::kMostStackedLayers);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "A got Layer Init"),
              static_cast<std::ptrdiff_t>(Core::ScreenImpl::kMostStackedLayers));
    screen.appendLayer(b.get(), "", 0);
    screen.Update(0.01f);
    EXPECT_EQ(screen.getMainLayerName(), "A");
    EXPECT_EQ(log.count("layers; \"A\" is not stacked"), 1u);
    EXPECT_EQ(log.count("layers; \"B\" is not stacked"), 0u) << "logged once while full";

    screen.popLayer();
    screen.pushLayer(c.get());
    EXPECT_EQ(screen.getMainLayerName(), "C");
    screen.pushLayer(d.get());
    EXPECT_EQ(log.count("layers; \"D\" is not stacked"), 1u) << "full again: logged again";
}

TEST_F(ScreenTest, FadeWithoutFlagsReplacesTheStackAtTheNextUpdate)
{
    screen.pushLayer(a.get());
    journal().clear();
    screen.fadeToLayer(b.get(), "", 0);
    EXPECT_EQ(journal(), std::vector<std::string>{"B got Layer Init"});
    EXPECT_EQ(stackNames(), std::vector<std::string>{"A"});

    // Drawn before the update: the new layer, unanimated, above the old stack.
    journal().clear();
    screen.Draw();
    EXPECT_EQ(journal(), (std::vector<std::string>{"draw a", "draw b"}));

    journal().clear();
    screen.Update(0.01f);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"B"});
    EXPECT_FALSE(screen.isFading());
    EXPECT_EQ(journal().front(), "A got Layer Deinit");
}

TEST_F(ScreenTest, AlphaReplaceTakesHalfASecondAndKeepsTheOldStackMeanwhile)
{
    screen.pushLayer(a.get());
    screen.fadeToLayer(b.get(), "", ScreenFade::kAlpha);
    for (int frame = 1; frame <= 3; ++frame)
    {
        journal().clear();
        screen.Update(0.125f);
        EXPECT_FLOAT_EQ(progress(), 0.25f * static_cast<float>(frame));
        EXPECT_EQ(stackNames(), std::vector<std::string>{"A"});
        // The old stack and the incoming layer are both updated.
        EXPECT_EQ(journal(), (std::vector<std::string>{"update a", "update b"}));
    }
    // At three quarters the incoming layer is drawn at alpha 0.75, over the old stack drawn as it is.
    device.clearCalls();
    screen.Draw();
    std::vector<std::string> colours;
    for (const Render::RecordedCall& call : device.calls())
        if (call.name == "SetColor")
            colours.push_back(call.args.at(0));
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), "0xFFFFFFFF"); // a's widget
    EXPECT_NE(std::find(colours.begin(), colours.end(), "0xBFFFFFFF"), colours.end());

    journal().clear();
    screen.Update(0.125f);
    EXPECT_FALSE(screen.isFading());
    EXPECT_EQ(stackNames(), std::vector<std::string>{"B"});
    EXPECT_EQ(journal().front(), "A got Layer Deinit");
}

TEST_F(ScreenTest, TimedInSecondsTakesOneSecond)
{
    screen.appendLayer(a.get(), "", ScreenFade::kSeconds);
    screen.Update(0.5f);
    EXPECT_FLOAT_EQ(progress(), 0.5f);
    screen.Update(0.5f);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"A"});
}

TEST_F(ScreenTest, EliminateTakesLayersOffAtOnceAndDeinitsThemAtTheEnd)
{
    stackThree();
    runLua("chunkRan = nil");
    for (Layer* layer : {b.get(), c.get()})
        static_cast<screentest::RecordingHandler*>(layer->getHandler())->onMessage = [](const Message& m) {
            if (m.is("Layer", "Deinit"))
                journal().push_back("chunk had run: " + globalString("chunkRan"));
        };
    screen.eliminateLayers(2, "chunkRan = 'yes'", ScreenFade::kAlpha);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"A"});
    ASSERT_EQ(screen.getTransitions().size(), 1u);
    EXPECT_EQ(screen.getTransitions()[0].layers, (std::vector<Layer*>{c.get(), b.get()}));

    // Leaving layers run backwards: at the start they are drawn fully, above the stack.
    journal().clear();
    screen.Draw();
    EXPECT_EQ(journal(), (std::vector<std::string>{"draw a", "draw c", "draw b"}));

    for (int frame = 0; frame < 3; ++frame)
        screen.Update(0.125f);
    EXPECT_TRUE(screen.isFading());
    journal().clear();
    screen.Update(0.125f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"C got Layer Deinit", "chunk had run: ", "B got Layer Deinit",
                                                   "chunk had run: ", "update a"}));
    EXPECT_EQ(globalString("chunkRan"), "yes");
    EXPECT_FALSE(screen.isFading());
}

TEST_F(ScreenTest, EliminateByNameAndFromAnEmptyStack)
{
    stackThree();
    screen.eliminateLayer("B", "", 0);
    screen.eliminateLayer("Nope", "", 0);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"A", "C"}));
    screen.Update(0.01f);
    EXPECT_EQ(journal().front(), "B got Layer Deinit");
    screen.Clear();
    // Nothing to take: no transition (which would block presses) and no chunk.
    runLua("emptyChunk = nil");
    screen.eliminateLayers(3, "emptyChunk = 'ran'", ScreenFade::kAlpha);
    EXPECT_FALSE(screen.isFading());
    screen.Update(1.0f);
    EXPECT_EQ(globalString("emptyChunk"), "");
}

TEST_F(ScreenTest, SlideFromTheRightStartsAFullWidthAway)
{
    screen.appendLayer(a.get(), "", ScreenFade::kSlide | 2);
    device.clearCalls();
    screen.Draw();
    std::vector<std::string> calls = device.callTexts();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "PushMatrix()");
    EXPECT_EQ(calls[1], "Translate(800, 0, 0)");
    EXPECT_EQ(calls.back(), "PopMatrix()");

    screen.Update(0.125f);
    device.clearCalls();
    screen.Draw();
    EXPECT_EQ(device.callTexts()[1], "Translate(600, 0, 0)");
}

TEST_F(ScreenTest, EasedSlideFollowsTheCurveWhileItsAlphaDoesNot)
{
    // Halfway through, the easing curve has already arrived (its key at 0.5 is 1): an eased slide is
    // in place while a plain one is still half a width away; the alpha is taken before easing.
    struct Case
    {
        int flags;
        const char* translate;
    };
    for (const Case& c : {Case{ScreenFade::kSlide | ScreenFade::kAlpha | 2, "Translate(400, 0, 0)"},
                          Case{ScreenFade::kEased | ScreenFade::kSlide | ScreenFade::kAlpha | 2, "Translate(0, 0, 0)"}})
    {
        SCOPED_TRACE(c.flags);
        screen.appendLayer(a.get(), "", c.flags);
        screen.Update(0.25f);
        ASSERT_FLOAT_EQ(progress(), 0.5f);
        device.clearCalls();
        screen.Draw();
        const std::vector<std::string> calls = device.callTexts();
        EXPECT_NE(std::find(calls.begin(), calls.end(), c.translate), calls.end());
        std::vector<std::string> colours;
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "SetColor")
                colours.push_back(call.args.at(0));
        EXPECT_NE(std::find(colours.begin(), colours.end(), "0x80FFFFFF"), colours.end());
        screen.Update(0.25f);
        screen.Clear();
    }
}

TEST_F(ScreenTest, SlideOffsetsAndZoomFactorsByDirection)
{
    const FPoint offsets[] = {{0, 300}, {400, 300}, {400, 0}, {400, -300}, {0, -300}, {-400, -300}, {-400, 0}, {-400, 300}};
    for (int direction = 0; direction < 8; ++direction)
    {
        const FPoint offset = Core::fadeSlideOffset(direction, 0.5f, 800.0f, 600.0f);
        EXPECT_FLOAT_EQ(offset.x, offsets[direction].x) << direction;
        EXPECT_FLOAT_EQ(offset.y, offsets[direction].y) << direction;
    }
    const float zoomAtZero[] = {2.0f, 0.5f, 3.0f, 0.3f};
    for (int mode = 0; mode < 4; ++mode)
    {
        EXPECT_FLOAT_EQ(Core::fadeZoomFactor(mode, 0.0f), zoomAtZero[mode]) << mode;
        EXPECT_FLOAT_EQ(Core::fadeZoomFactor(mode, 1.0f), 1.0f) << mode;
    }
}

TEST_F(ScreenTest, ZoomWithSpinShrinksFromTwiceTheSizeWhileTurning)
{
    screen.appendLayer(a.get(), "", ScreenFade::kZoom | ScreenFade::kSpin);
    auto scaleDrawn = [&] {
        device.clearCalls();
        screen.Draw();
        for (const Render::RecordedCall& call : device.calls())
            if (call.name == "ScaleUniform")
                return call.args.at(0);
        return std::string("none");
    };
    EXPECT_EQ(scaleDrawn(), "2");
    screen.Update(0.25f); // halfway: 1.5 times, half a turn
    EXPECT_EQ(scaleDrawn(), "1.5");
    screen.Update(0.25f);
    EXPECT_EQ(scaleDrawn(), "1"); // on the stack now, drawn normally
}

TEST_F(ScreenTest, PressesAreIgnoredDuringATransitionMovesAndReleasesAreNot)
{
    screen.pushLayer(a.get());
    screen.appendLayer(b.get(), "", ScreenFade::kAlpha);
    journal().clear();
    screen.MouseDown(IPoint(10, 10));
    screen.MouseDoubleClick(IPoint(10, 10));
    screen.MouseWheel(1);
    screen.KeyPress(65);
    EXPECT_TRUE(journal().empty());
    screen.MouseUp(IPoint(10, 10));
    EXPECT_EQ(journal(), std::vector<std::string>{"up a"});

    for (int frame = 0; frame < 4; ++frame)
        screen.Update(0.125f);
    journal().clear();
    screen.MouseDown(IPoint(10, 10));
    EXPECT_EQ(journal(), std::vector<std::string>{"down b taken"});
}

TEST_F(ScreenTest, InputGoesDownOnlyThroughInputTransparentLayers)
{
    auto glass = recordingLayer("Glass", true, box("glass"));
    auto debug = recordingLayer("Debug", false, box("debug"));
    stackThree();
    screen.pushLayer(glass.get());
    screen.setDebugLayer(debug.get());
    journal().clear();

    screen.MouseUp(IPoint(10, 10));
    EXPECT_EQ(journal(), (std::vector<std::string>{"up glass", "up c", "up debug"}));

    journal().clear();
    screen.MouseDown(IPoint(10, 10)); // the glass layer's widget takes it: nothing below does
    EXPECT_EQ(journal(), (std::vector<std::string>{"down glass taken", "down debug taken"}));

    journal().clear();
    glass->getWidget("glass")->setVisible(false);
    screen.MouseDown(IPoint(10, 10));
    EXPECT_EQ(journal(), (std::vector<std::string>{"down c taken", "down debug taken"}));

    journal().clear();
    screen.KeyPress(-65);
    EXPECT_EQ(journal(), (std::vector<std::string>{"message glass KeyPress -65", "message c KeyPress -65",
                                                   "message debug KeyPress -65"}));
    screen.setDebugLayer(static_cast<Layer*>(nullptr));
    screen.Clear();
}

TEST_F(ScreenTest, EveryStackChangeEmptiesTheImmediateQueue)
{
    const std::function<void()> changes[] = {
        [&] { screen.pushLayer(d.get()); },
        [&] { screen.popLayer(); },
        [&] { screen.RemoveLayer("A"); },
        [&] { screen.appendLayer(d.get(), "", 0); },
        [&] { screen.fadeToLayer(d.get(), "", 0); },
        [&] { screen.eliminateLayer("", 0); },
        [&] { screen.Clear(); },
    };
    for (const auto& change : changes)
    {
        stackThree();
        MessageManagerImpl::putMessage(Message("stale"));
        change();
        EXPECT_FALSE(MessageManagerImpl::hasMessages());
        for (int i = 0; i < 3 && screen.isFading(); ++i)
            screen.Update(0.01f);
        screen.Clear();
    }

    // A finishing transition empties it too, so a message for the replaced screen never arrives.
    screen.pushLayer(a.get());
    screen.fadeToLayer(b.get(), "", ScreenFade::kAlpha);
    for (int frame = 0; frame < 3; ++frame)
        screen.Update(0.125f);
    journal().clear();
    MessageManagerImpl::putMessage(Message("for A"));
    screen.Update(0.125f);
    for (const std::string& entry : journal())
        EXPECT_EQ(entry.find("for A"), std::string::npos) << entry;
}

TEST_F(ScreenTest, APassDeliversWhatWasQueuedWhenItBeganAndHandlersPutsWaitForTheNext)
{
    screen.pushLayer(a.get());
    static_cast<screentest::RecordingHandler*>(a->getHandler())->onMessage = [](const Message& m) {
        if (m.is("first"))
            MessageManagerImpl::putMessage(Message("second"));
    };
    journal().clear();
    MessageManagerImpl::putMessage(Message("first"));
    MessageManagerImpl::putMessage(Message("post:later"));
    screen.Update(0.01f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"update a", "A got first "}));
    journal().clear();
    screen.ProcessMessages(); // the next frame's start
    EXPECT_EQ(journal(), std::vector<std::string>{"A got second "});
    journal().clear();
    screen.Update(0.01f);
    EXPECT_EQ(journal(), std::vector<std::string>{"update a"}); // "post:" waits for the end of the frame
}

// A handler that answers every message with another held the frame for ever: each pass now
// delivers one of them, and the frames go on.
TEST_F(ScreenTest, AHandlerAnsweringEveryMessageGetsOneAPass)
{
    screen.pushLayer(a.get());
    int delivered = 0;
    static_cast<screentest::RecordingHandler*>(a->getHandler())->onMessage = [&](const Message&) {
        ++delivered;
        MessageManagerImpl::putMessage(Message("echo"));
    };
    MessageManagerImpl::putMessage(Message("echo"));
    for (int frame = 0; frame < 10; ++frame)
        screen.ProcessMessages();
    EXPECT_EQ(delivered, 10);
    EXPECT_EQ(MessageManagerImpl::immediateCount(), 1u);
}

// A pass whose handler changes the stack: the queue is emptied, and what handlers put after that
// waits for the next pass like anything else put during this one.
TEST_F(ScreenTest, APassThatChangesTheStackDeliversNothingPutAfterwards)
{
    screen.pushLayer(a.get());
    static_cast<screentest::RecordingHandler*>(a->getHandler())->onMessage = [&](const Message& m) {
        if (!m.is("push"))
            return;
        screen.pushLayer(b.get());
        MessageManagerImpl::putMessage(Message("after push"));
    };
    MessageManagerImpl::putMessage(Message("push"));
    MessageManagerImpl::putMessage(Message("dropped"));
    journal().clear();
    screen.ProcessMessages();
    EXPECT_EQ(journal(), (std::vector<std::string>{"A got push ", "B got Layer Init"}));
    journal().clear();
    screen.ProcessMessages();
    EXPECT_EQ(journal(), std::vector<std::string>{"B got after push "});
}

// A layer whose Deinit stacks it again kept Clear from ever ending: each layer stacked when Clear
// began is deinitialised once, and what the Deinits stacked stays.
TEST_F(ScreenTest, ClearDeinitsTheLayersStackedWhenItBeganOnceEach)
{
    stackThree();
    static_cast<screentest::RecordingHandler*>(c->getHandler())->onMessage = [&](const Message& m) {
        if (m.is("Layer", "Deinit"))
            screen.pushLayer(c.get());
    };
    static_cast<screentest::RecordingHandler*>(b->getHandler())->onMessage = [&](const Message& m) {
        if (m.is("Layer", "Deinit"))
            screen.RemoveLayer("A");
    };
    screen.Clear();
    EXPECT_EQ(journal(), (std::vector<std::string>{"C got Layer Deinit", "C got Layer Init", "B got Layer Deinit",
                                                  "A got Layer Deinit"}));
    EXPECT_EQ(stackNames(), std::vector<std::string>{"C"});
    static_cast<screentest::RecordingHandler*>(c->getHandler())->onMessage = nullptr;
}

// A transition whose chunk queues another that finishes at once held the frame for ever: one
// update finishes the transitions running when it began, and the queued one waits for the next.
TEST_F(ScreenTest, AChunkQueueingATransitionThatFinishesAtOnceGetsOneAnUpdate)
{
    filetest::TempWorkingFolder folder;
    filetest::writeFile(folder.path() / "layers.xml", R"(<Layers><Layer name="S1"/></Layers>)");
    runLua("GUI:LoadLayers('layers.xml')\n"
           "transitionsRun = 0\n"
           "function Again() transitionsRun = transitionsRun + 1; Screen:fadeToLayer('S1', 'Again()', 0) end\n"
           "Screen:fadeToLayer('S1', 'Again()', 0)");
    for (int frame = 0; frame < 10; ++frame)
        screen.Update(0.01f);
    EXPECT_EQ(globalString("transitionsRun"), "10");
    EXPECT_EQ(screen.getTransitions().size(), 1u);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"S1"});
    runLua("function Again() end");
    screen.Update(0.01f);
    screen.Clear();
    Core::GUIManager::clear();
}

TEST_F(ScreenTest, WithAnEmptyStackOnlyTargetedMessagesAndTheDebugLayerGetThem)
{
    filetest::TempWorkingFolder folder;
    filetest::writeFile(folder.path() / "layers.xml", R"(<Layers><Layer name="Target"/></Layers>)");
    Core::GUIManager::LoadLayers("layers.xml");
    Layer* target = Core::GUIManager::getLayer("Target");
    ASSERT_NE(target, nullptr);
    target->setHandler(new screentest::RecordingHandler("Target"));
    auto debug = recordingLayer("Debug");
    screen.setDebugLayer(debug.get());

    Message targeted("hello");
    targeted.setTargetLayer("Target");
    MessageManagerImpl::putMessage(targeted);
    MessageManagerImpl::putMessage(Message("untargeted"));
    screen.Update(0.01f); // an empty stack: the update delivers nothing
    EXPECT_TRUE(journal().empty());
    screen.ProcessMessages(); // the start of the frame does
    EXPECT_EQ(journal(), (std::vector<std::string>{"Target got hello ", "Debug got hello ", "Debug got untargeted "}));
    screen.setDebugLayer(static_cast<Layer*>(nullptr));
    Core::GUIManager::clear();
}

TEST_F(ScreenTest, SnapshotRestoresTheStackWithoutInitAndPassesTheScriptsNumber)
{
    runLua("function GetFadeScreensNumber() return 7 end\n"
           "function SetFadeScreensNumber(n) restoredNumber = tostring(n) end");
    stackThree();
    EXPECT_TRUE(screen.StoreSnapShot());
    screen.Clear();
    journal().clear();
    MessageManagerImpl::putMessage(Message("stale"));
    EXPECT_TRUE(screen.LoadSnapShot());
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(globalString("restoredNumber"), "7");
    EXPECT_FALSE(MessageManagerImpl::hasMessages());

    runLua("GetFadeScreensNumber = nil");
    EXPECT_FALSE(screen.StoreSnapShot());
    runLua("GetFadeScreensNumber = nil SetFadeScreensNumber = nil");
}

TEST_F(ScreenTest, ScriptsDriveTheScreenThroughTheGlobals)
{
    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.html"};
    filetest::writeFile(folder.path() / "layers.xml",
                        R"(<Layers><Layer name="S1"><Controls><Probe name="w"/></Controls></Layer><Layer name="S2"/></Layers>)");
    screentest::registerProbe();
    runLua("GUI:LoadLayers('layers.xml')\n"
           "Screen:pushLayer('S1')\n"
           "Screen:pushLayer(GUI:getLayer('S2'))\n"
           "missing = tostring(GUI:getLayer('nope'))\n"
           "Screen:eliminateLayer('', 0)\n"
           "Screen:fadeToLayer('S2', 'fadeDone = Screen:getMainLayerName()', 0)");
    EXPECT_EQ(globalString("missing"), "nil");
    EXPECT_EQ(log.count("Слой nope не найден!"), 1u);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"S1"});
    screen.Update(0.01f);
    EXPECT_EQ(globalString("fadeDone"), "S2");
    EXPECT_EQ(stackNames(), std::vector<std::string>{"S2"});

    // A chunk that queues a flagless transition: it finishes in the next update.
    runLua("Screen:appendLayer('S1', \"Screen:appendLayer('S2', '', 0)\", 0)");
    screen.Update(0.01f);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"S2", "S1"}));
    screen.Update(0.01f);
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"S2", "S1", "S2"}));

    // Widgets through their layer; a widget whose layer is gone is an error to the script, not a crash.
    journal().clear();
    runLua("w = GUI:getLayer('S1'):getWidget('w')\n"
           "w:AcceptMessage(Message('Command', 'argument'))\n"
           "w:setVisible(false)\n"
           "visible = tostring(w:isVisible())\n"
           "answer = '[' .. w:QueryState(Message('Query')):getPublisher() .. ']'\n"
           "child = tostring(w:getChild('none'))\n"
           "unknownEffect = tostring(w:AddEffect('NoSuchEffect'))");
    EXPECT_EQ(journal(), std::vector<std::string>{"message w Command argument"});
    EXPECT_EQ(globalString("unknownEffect"), "nil"); // no live empty handle
    EXPECT_EQ(globalString("visible"), "false");
    EXPECT_EQ(globalString("answer"), "[]");
    EXPECT_EQ(globalString("child"), "nil");
    screen.Clear();
    Core::GUIManager::clear();
    runLua("stillThere = tostring(pcall(function() return w:isVisible() end))");
    EXPECT_EQ(globalString("stillThere"), "false");
}

// The registry is cleared while every kind of transition carries its layers: they let go of them
// (nothing draws, updates, stacks or deinits a deleted layer), still end on time and run their
// chunks; a layer of the screen's own is left alone.
TEST_F(ScreenTest, ClearingTheRegistryTakesItsLayersOutOfEveryTransition)
{
    filetest::TempWorkingFolder folder;
    filetest::writeFile(folder.path() / "layers.xml",
                        R"(<Layers><Layer name="R1"/><Layer name="R2"/><Layer name="R3"/></Layers>)");
    Core::GUIManager::LoadLayers("layers.xml");
    runLua("ended = 0");
    screen.pushLayer(a.get());
    screen.pushLayer("R1");
    screen.setDebugLayer("R1");
    screen.eliminateLayer("R1", "ended = ended + 1", ScreenFade::kAlpha); // leaving
    screen.appendLayer("R2", "ended = ended + 1", ScreenFade::kAlpha);    // coming on top
    screen.fadeToLayer("R3", "ended = ended + 1", ScreenFade::kAlpha);    // replacing the stack
    screen.Update(0.1f);
    screen.Draw();
    Core::GUIManager::clear();
    EXPECT_EQ(screen.getDebugLayer(), nullptr);
    for (int i = 0; i < 10 && screen.isFading(); ++i)
    {
        screen.Update(0.1f);
        screen.Draw();
    }
    EXPECT_FALSE(screen.isFading());
    EXPECT_EQ(globalString("ended"), "3");
    EXPECT_EQ(stackNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(screen.getMainLayerName(), "A");
}

// Runs one frame of the main loop's screen work while another thread holds the Lua lock, as a
// long loading script does. The other thread lets go when the frame is over, or after a limit no
// frame comes near however loaded the machine (only a frame that waits for the lock reaches it);
// true when the frame was over first, so no time is measured.
bool frameEndsWhileAnotherThreadHoldsLua(const std::function<void()>& frame)
{
    std::atomic<bool> held {false}, frameDone {false};
    bool doneWhileHeld = false;
    std::thread script([&] {
        std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
        held = true;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!frameDone && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        doneWhileHeld = frameDone;
    });
    while (!held)
        std::this_thread::yield();
    frame();
    frameDone = true;
    script.join();
    return doneWhileHeld;
}

TEST_F(ScreenTest, AScriptOnAnotherThreadHoldingTheLuaLockDoesNotHoldUpTheFrame)
{
    screen.pushLayer(a.get());
    journal().clear();
    auto frame = [&] {
        screen.ProcessMessages();
        screen.Update(0.01f);
        screen.Draw();
    };
    // Nothing queued: the frame updates and draws.
    EXPECT_TRUE(frameEndsWhileAnotherThreadHoldsLua(frame));
    EXPECT_EQ(journal(), (std::vector<std::string>{"update a", "draw a"}));

    // A queued message waits for a frame that can have the lock, and is delivered then.
    journal().clear();
    MessageManagerImpl::putMessage(Message("waiting"));
    EXPECT_TRUE(frameEndsWhileAnotherThreadHoldsLua(frame));
    EXPECT_EQ(journal(), (std::vector<std::string>{"update a", "draw a"}));
    frame();
    EXPECT_EQ(journal().at(2), "A got waiting ");

    // A transition that ends meanwhile is drawn at its end, and applied (its chunk run) once the
    // lock is free.
    runLua("transitionDone = 0");
    screen.fadeToLayer(b.get(), "transitionDone = 1", 0);
    journal().clear();
    EXPECT_TRUE(frameEndsWhileAnotherThreadHoldsLua(frame));
    EXPECT_EQ(stackNames(), std::vector<std::string>{"A"});
    EXPECT_EQ(journal(), (std::vector<std::string>{"update a", "update b", "draw a", "draw b"}));
    screen.Update(0.01f);
    EXPECT_EQ(stackNames(), std::vector<std::string>{"B"});
    EXPECT_EQ(globalString("transitionDone"), "1");
}

// The mouse and keys do not wait for a loading script either: what comes meanwhile is delivered, in
// its order, by the next frame that can have the lock.
TEST_F(ScreenTest, InputWhileAnotherThreadHoldsTheLuaLockWaitsForTheNextFrameInOrder)
{
    screen.pushLayer(a.get());
    auto* probe = static_cast<screentest::Probe*>(a->getWidget("a"));
    ASSERT_TRUE(probe);
    journal().clear();
    EXPECT_TRUE(frameEndsWhileAnotherThreadHoldsLua([&] {
        screen.MouseMove(IPoint(5, 5));
        screen.MouseDown(IPoint(10, 10));
        screen.MouseMove(IPoint(20, 20));
        screen.MouseMove(IPoint(30, 30));
        screen.MouseUp(IPoint(30, 30));
        screen.KeyPress(65);
        screen.MouseMove(IPoint(40, 40));
    }));
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(probe->lastMove, IPoint());
    screen.Update(0.01f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"down a taken", "up a", "message a KeyPress 65", "update a"}));
    EXPECT_EQ(probe->lastMove, IPoint(40, 40));

    // With the lock free, input goes at once.
    journal().clear();
    screen.MouseMove(IPoint(10, 10));
    EXPECT_EQ(probe->lastMove, IPoint(10, 10));
    screen.KeyPress(66);
    EXPECT_EQ(journal(), std::vector<std::string>{"message a KeyPress 66"});
}

// A loading script changes the stack on its own thread while the main thread updates, draws and
// routes input: the main thread only ever sees whole stacks, and every change lands exactly once.
TEST_F(ScreenTest, StackChangesFromAnotherThreadWhileTheMainThreadDraws)
{
    constexpr int kRounds = 200;
    std::atomic<bool> done {false};
    std::thread loader([&] {
        for (int i = 0; i < kRounds; ++i)
        {
            // As a loading script would: under the Lua lock.
            std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
            screen.pushLayer(a.get());
            screen.pushLayer(b.get());
            screen.eliminateLayer("", 0); // B fades out at the main thread's next update
            screen.popLayer();            // A goes at once
        }
        done = true;
    });
    const std::vector<std::vector<std::string>> wholeStacks {{}, {"A"}, {"A", "B"}};
    int torn = 0;
    while (!done)
    {
        screen.Update(0.01f);
        screen.Draw();
        screen.MouseMove(IPoint(5, 5));
        screen.isLayerOnScreen("A");
        if (std::find(wholeStacks.begin(), wholeStacks.end(), stackNames()) == wholeStacks.end())
            ++torn;
    }
    loader.join();
    for (int i = 0; i < 10 && screen.isFading(); ++i)
        screen.Update(0.01f);
    EXPECT_EQ(torn, 0);
    EXPECT_TRUE(stackNames().empty());
    EXPECT_FALSE(screen.isFading());
    const auto count = [](const std::string& entry) { return std::count(journal().begin(), journal().end(), entry); };
    EXPECT_EQ(count("A got Layer Init"), kRounds);
    EXPECT_EQ(count("A got Layer Deinit"), kRounds);
    EXPECT_EQ(count("B got Layer Init"), kRounds);
}

} // namespace
