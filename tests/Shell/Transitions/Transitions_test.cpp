// The screen transitions as the game runs them: made from their parameter sets, handed to a
// controller manager and stepped frame by frame together with the screen (whose layers update the
// black screen). Each timeline says what is on the stack, which handlers ran and what the widgets
// were told at each step. Layers come from a layer file; handlers are Lua functions that note
// their calls.
#include "Core/App/ControllerManager.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Lua/ControllerBindings.h"
#include "Lua/LuaHost.h"
#include "Shell/Transitions/CrossFade.h"
#include "Shell/Transitions/FadeBlock.h"
#include "Shell/Transitions/Fader.h"
#include "Shell/Transitions/Flyer.h"
#include "Shell/Transitions/HouseCrossFade.h"
#include "Shell/Transitions/MyFader.h"
#include "Shell/Transitions/TarnelCrossFade.h"
#include "Shell/Widgets/GameWidgetSupport.h"
#include "Support/LuaTestSupport.h"
#include "Support/ScreenTestSupport.h"
#include "Support/StopSignalTestSupport.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <mutex>
#include <thread>

// The tests sit in the fixture's namespace: the game's own namespace "Transitions" has the same name.
namespace {

const char* const kLayers = R"(<Layers>
  <Layer name="MyCross"><Controls><MyFader name="MyBlackScreen"/></Controls></Layer>
  <Layer name="LoadScreenAlbum"><Script>AlbumHandler</Script></Layer>
  <Layer name="HouseFade"><Controls><Probe name="HouseFade"/></Controls></Layer>
  <Layer name="MyTransperentLayer"/>
  <Layer name="A"><Controls><Probe name="panel"><Controls><Probe name="label"/></Controls></Probe></Controls></Layer>
  <Layer name="B"/>
  <Layer name="C"/>
</Layers>)";

const char* const kScripts = R"(
calls = {}
function note(text) calls[#calls + 1] = text end
function ResetFadeScreens() note("reset") end
function OnCross() note("cross") end
function OnPushed() note("pushed") end
function OnEnd() note("end") end
function AlbumHandler(m)
    local p = m:getPublisher()
    if p == "OnPushLayer" or p == "OnBeginUpload" or p == "OnEndUpload" then note("album " .. p .. " " .. m:getData()) end
end
)";

class Transitions : public gamewidgets::GameWidgetTest
{
protected:
    void SetUp() override
    {
        GameWidgetTest::SetUp();
        gamewidgets::registerLikeTheGame();
        screentest::registerProbe();
        luatest::openHost();
        ASSERT_EQ(luatest::runChunk(kScripts), "");
        filetest::writeFile("layers.xml", kLayers);
        Core::GUIManager::ReloadLayers("layers.xml");
        Core::screen->Clear();
        screentest::journal().clear();
    }
    void TearDown() override
    {
        manager.clear();
        Core::screen->Clear();
        Core::GUIManager::clear();
        GameWidgetTest::TearDown();
    }

    // What the scripts' handlers noted since the last call.
    static std::string calls()
    {
        luatest::runChunk("callsText = table.concat(calls, ','); calls = {}");
        return luatest::globalString("callsText");
    }
    static std::string stack()
    {
        std::string names;
        for (Layer* layer : Core::screen->getStack())
            names += (names.empty() ? "" : ",") + layer->getName();
        return names;
    }
    static MyFader& blackScreen()
    {
        return *dynamic_cast<MyFader*>(Core::GUIManager::getLayer("MyCross")->getWidget("MyBlackScreen"));
    }
    static Layer& layer(const std::string& name) { return *Core::GUIManager::getLayer(name); }

    // Joins the manager as a script's addController does: Update(0) at once.
    template <class T>
    T* start(VariableSet& parameters)
    {
        T* made = new T(parameters);
        manager.addController(made);
        manager.flushPending();
        return made;
    }
    // One frame of the main loop's order: the screen (its layers), then the controllers.
    void frame(float dt)
    {
        Core::screen->Update(dt);
        manager.Update(dt);
    }
    void frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            frame(dt);
    }
    // The black screen's 0.8 s, ending in the last frame.
    void fadeFrames()
    {
        frames(7, 0.1f);
        frame(0.15f);
    }
    bool running() const { return manager.activeCount() > 0; }
    // The album's loader works on its own thread while the main thread only counts the album's
    // time down: waits (within a generous minute) until it has done its work.
    static void waitForLoader(const TarnelCrossFade& album)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (album.getState() == 2 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_NE(album.getState(), 2) << "the loader did not end within a minute";
    }
    static void ClearAndReloadFromOutside() { ASSERT_EQ(luatest::runChunk("ClearAndReload()"), ""); }

    Core::ControllerManager manager;
    filetest::LogCapture log {folder.path() / "log.htm"};
    screentest::LogicalScreen logical;
};


TEST_F(Transitions, FaderColoursTheWidgetAndItsChildrenThenPopsAndCallsItsHandlerOnce)
{
    struct Case
    {
        const char* type;
        bool pop;
        const char* layerKey;
        const char* stackAfter;
    };
    const Case cases[] = {
        {"Scaled", true, "A", "B"}, // takes the topmost "A" away, not the top layer
        {"Scaled", false, "", "B,A"},
        {"Plain", true, "", "B"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type + std::string(c.pop ? " popping" : ""));
        Core::screen->Clear();
        Core::screen->pushLayer(&layer("B"));
        Core::screen->pushLayer(&layer("A"));
        if (*c.layerKey)
        {
            // Another "B" over "A" first: the named layer goes, not the top one.
            Core::screen->Clear();
            Core::screen->pushLayer(&layer("A"));
            Core::screen->pushLayer(&layer("B"));
        }
        GUI::Widget* panel = layer("A").getWidget("panel");
        panel->setColor(Color(255, 255, 255, 0));
        VariableSet set;
        set.setWidget("Widget", panel);
        set.setColor("To", Color(255, 255, 255, 255));
        set.setString("FaderType", c.type);
        set.setString("EndHandler", "OnEnd");
        set.setBool("PopLayer", c.pop);
        if (*c.layerKey)
            set.setString("Layer", c.layerKey);
        Fader* fader = start<Fader>(set);
        EXPECT_EQ(fader->getName(), "Fader varset");
        frame(1.0f / 9.0f); // a third of the way at timeScale 3
        EXPECT_NEAR(panel->getColor().alpha, 85, 1);
        EXPECT_EQ(panel->getChildren().at(0)->getColor().alpha, panel->getColor().alpha) << "children fade along";
        frame(1.0f / 9.0f);
        frame(1.0f / 9.0f + 0.001f); // reaches 1: the target colour, not finished yet
        EXPECT_EQ(panel->getColor().alpha, 255);
        EXPECT_EQ(calls(), "");
        EXPECT_TRUE(running());
        frame(0.01f); // the pop and the handler, once
        EXPECT_FALSE(running());
        EXPECT_EQ(calls(), "end");
        EXPECT_EQ(stack(), c.stackAfter);
        for (Layer* shown : Core::screen->getStack())
            shown->setScale(1.0f);
    }
}

TEST_F(Transitions, FaderScalesTheTopLayerOnlyWhenAskedAndBackToOne)
{
    Core::screen->pushLayer(&layer("A"));
    GUI::Widget* panel = layer("A").getWidget("panel");
    VariableSet set;
    set.setWidget("Widget", panel);
    set.setColor("To", Color(0, 0, 0, 255));
    set.setString("FaderType", "Scaled");
    start<Fader>(set);
    frames(5, 0.1f);
    EXPECT_FALSE(running());
    EXPECT_EQ(stack(), "A") << "without PopLayer the stack stays";
    EXPECT_EQ(panel->getColor(), Color(0, 0, 0, 255));
}

TEST_F(Transitions, FadeBlockShowsItsLayerForAMoment)
{
    Core::screen->pushLayer(&layer("A"));
    VariableSet set;
    set.setString("Layer", "B");
    set.setString("EndHandler", "OnEnd");
    set.setFloat("timeScale", 2.0f);
    start<FadeBlock>(set);
    EXPECT_EQ(stack(), "A,B");
    frames(5, 0.1f);
    EXPECT_EQ(stack(), "A,B");
    frame(0.01f);
    frame(0.01f);
    EXPECT_EQ(stack(), "A");
    EXPECT_EQ(calls(), "end");
    EXPECT_FALSE(running());
}

TEST_F(Transitions, ATimeScaleOutOfRangeIsLoggedAndTheDefaultThirdOfASecondUsed)
{
    for (float scale : {-1.0f, 0.0f, 1e9f, std::nanf("")})
    {
        SCOPED_TRACE(scale);
        VariableSet set;
        set.setString("Layer", "B");
        set.setFloat("timeScale", scale);
        start<FadeBlock>(set);
        frame(0.3f);
        EXPECT_TRUE(running());
        frame(0.05f);
        frame(0.0f);
        EXPECT_FALSE(running());
    }
    EXPECT_EQ(log.count("FadeBlock timeScale"), 4u);
}

TEST_F(Transitions, FlyerDropsALayerInUnderACoverAndSinksOneOut)
{
    // In: the script pushed the layer; it waits 768 above its place.
    Core::screen->pushLayer(&layer("A"));
    VariableSet in;
    in.setString("Layer", "A");
    in.setString("EndHandler", "OnEnd");
    start<Flyer>(in);
    EXPECT_FLOAT_EQ(layer("A").getPositionVector().y, 768.0f);
    EXPECT_EQ(stack(), "A,MyTransperentLayer") << "the cover comes with the first update";
    frame(1.0f / 6.0f);
    EXPECT_EQ(stack(), "A,MyTransperentLayer") << "and only once";
    EXPECT_NEAR(layer("A").getPositionVector().y, 50.0f, 1.0f) << "halfway it overshoots its place";
    frame(1.0f / 6.0f + 0.001f);
    frame(0.01f);
    EXPECT_EQ(stack(), "A");
    EXPECT_FLOAT_EQ(layer("A").getPositionVector().y, 0.0f);
    EXPECT_EQ(calls(), "end");

    // Out: it sinks 768 below and leaves with the cover.
    VariableSet out;
    out.setString("Layer", "A");
    out.setBool("PopLayer", true);
    start<Flyer>(out);
    frames(5, 0.1f);
    EXPECT_EQ(stack(), "");
    EXPECT_FLOAT_EQ(layer("A").getPositionVector().y, -768.0f);
    layer("A").setPosition(IPoint(0, 0));
    EXPECT_FALSE(running());
}

TEST_F(Transitions, AFlyerWithAnUnknownLayerPopsNothingButEnds)
{
    Core::screen->pushLayer(&layer("B"));
    VariableSet set;
    set.setString("Layer", "NoSuchLayer");
    set.setBool("PopLayer", true);
    set.setString("EndHandler", "OnEnd");
    start<Flyer>(set);
    frames(5, 0.1f);
    EXPECT_FALSE(running());
    EXPECT_EQ(stack(), "B");
    EXPECT_EQ(calls(), "end");
}

TEST_F(Transitions, CrossFadeClosesHoldsBlackSwapsAndOpens)
{
    Core::screen->pushLayer(&layer("C"));
    VariableSet set;
    set.setString("Layer1", "A");
    set.setString("Layer3", "B");
    set.setString("CrossHandler", "OnCross");
    set.setString("OnPushLayers", "OnPushed");
    set.setString("EndHandler", "OnEnd");
    CrossFade* fade = start<CrossFade>(set);
    EXPECT_EQ(fade->getName(), "noname");
    EXPECT_EQ(stack(), "C,MyCross");
    EXPECT_EQ(blackScreen().getMode(), MyFader::Closing);

    fadeFrames(); // the iris is shut
    EXPECT_TRUE(blackScreen().IsDone());
    EXPECT_EQ(stack(), "C,MyCross") << "one frame held black";
    EXPECT_EQ(blackScreen().getColor(), Color(0, 0, 0, 255));
    frame(0.01f);
    EXPECT_TRUE(fade->isCrossed());
    EXPECT_EQ(stack(), "A,B,MyCross");
    EXPECT_EQ(calls(), "reset,cross,pushed");
    EXPECT_EQ(blackScreen().getMode(), MyFader::Opening);

    fadeFrames();
    EXPECT_EQ(stack(), "A,B");
    EXPECT_EQ(calls(), "");
    frame(0.01f);
    EXPECT_EQ(calls(), "end");
    EXPECT_FALSE(running());
}

TEST_F(Transitions, CrossFadeWithoutLayersLeavesOnlyWhatTheHandlersPushed)
{
    Core::screen->pushLayer(&layer("C"));
    ASSERT_EQ(luatest::runChunk("function OnCross() note('cross'); Screen:pushLayer('B') end"), "");
    VariableSet set;
    set.setString("CrossHandler", "OnCross");
    start<CrossFade>(set);
    frames(30, 0.1f);
    EXPECT_FALSE(running());
    EXPECT_EQ(stack(), "B");
}

TEST_F(Transitions, ScriptsMakeEachTypeByNameAndAMissingKeyIsAScriptError)
{
    ASSERT_EQ(luatest::runChunk(R"(
        made = {}
        for _, kind in ipairs({"Fader", "Flyer", "CrossFade", "HouseCrossFade", "FadeBlock", "TarnelCrossFade"}) do
            local ok, why = pcall(function() return controlFactory:Create(kind, VariableSet()) end)
            made[#made + 1] = kind .. "=" .. (ok and "made" or (string.find(tostring(why), "is missing") and "missing" or tostring(why)))
        end
        madeText = table.concat(made, ","))"),
              "");
    // Those with required keys fail as script errors; the others are made (and left unadded).
    EXPECT_EQ(luatest::globalString("madeText"),
              "Fader=missing,Flyer=missing,CrossFade=made,HouseCrossFade=made,FadeBlock=missing,TarnelCrossFade=made");
    Lua::clearUnaddedControllers();
    Core::screen->Clear();
}

TEST_F(Transitions, AnEndHandlerMayStartTheNextCrossFade)
{
    // The flag is set here: the script state outlives the test (a repeated run finds it set).
    ASSERT_EQ(luatest::runChunk(R"(
        chained = false
        function OnEnd()
            note("end")
            if not chained then
                chained = true
                local set = VariableSet()
                set:setString("Layer1", "B")
                set:setString("EndHandler", "OnEnd")
                kernel:addController(controlFactory:Create("CrossFade", set))
            end
        end)"),
              "");
    VariableSet set;
    set.setString("Layer1", "A");
    set.setString("EndHandler", "OnEnd");
    start<CrossFade>(set);
    Core::ControllerManager& scripts = Core::controllerManager; // where "kernel" puts controllers
    for (int i = 0; i < 80 && (running() || scripts.activeCount() > 0 || scripts.hasPendingControllers()); ++i)
    {
        frame(0.1f);
        scripts.flushPending();
        scripts.Update(0.1f);
    }
    EXPECT_EQ(stack(), "B");
    EXPECT_EQ(calls(), "reset,end,reset,end");
    EXPECT_EQ(log.count("refused"), 0u);
}

TEST_F(Transitions, ChangesStartedDuringACrossFadeAreRefusedButCallTheirEndHandlers)
{
    ASSERT_EQ(luatest::runChunk("function OnRefused() note('refused') end"), "");
    VariableSet first;
    first.setString("Layer1", "A");
    first.setString("EndHandler", "OnEnd");
    start<CrossFade>(first);
    frame(0.1f);
    VariableSet other;
    other.setString("Layer1", "B");
    other.setString("EndHandler", "OnRefused");
    start<CrossFade>(other);
    start<TarnelCrossFade>(other);
    start<HouseCrossFade>(other);
    EXPECT_EQ(log.count("another cross-fade is running; this one is refused"), 3u);
    EXPECT_EQ(stack(), "MyCross") << "the refused ones changed nothing";
    // A script chained on a refused one goes on: its end handler runs in the next frame.
    frame(0.01f);
    EXPECT_EQ(calls(), "refused,refused,refused");
    frames(30, 0.1f);
    EXPECT_FALSE(running());
    EXPECT_EQ(stack(), "A");
    EXPECT_EQ(calls(), "reset,end");

    // The house zoom holds the turn too.
    start<HouseCrossFade>(first);
    start<CrossFade>(other);
    frame(0.01f);
    EXPECT_EQ(calls(), "refused");
    frames(40, 0.1f);
    EXPECT_FALSE(running());
    EXPECT_EQ(calls(), "end");
}

// A script clears the layers ("ClearLayer", here at once as without a running game) and loads them
// again while each kind of transition runs, from outside or from the transition's own cross
// handler: the transition lets go of the deleted layers, ends, and its end handler runs once; the
// stack then holds only layers of the new registry.
TEST_F(Transitions, ClearingTheLayersWhileATransitionRunsLetsGoOfThem)
{
    lua_register(Lua::mainState, "ClearAndReload", [](lua_State*) -> int {
        Core::screen->Clear();
        Core::GUIManager::clear();
        Core::GUIManager::ReloadLayers("layers.xml");
        return 0;
    });
    ASSERT_EQ(luatest::runChunk("function OnClear() note('clear') ClearAndReload() end"), "");
    enum Kind { kFader, kFadeBlock, kFlyer, kCross, kAlbum, kHouse };
    struct Case
    {
        Kind kind;
        bool fromCrossHandler;
        const char* name;
    };
    const Case cases[] = {{kFader, false, "Fader"},       {kFadeBlock, false, "FadeBlock"},
                          {kFlyer, false, "Flyer"},       {kCross, false, "CrossFade"},
                          {kCross, true, "CrossFade in its handler"},
                          {kAlbum, false, "TarnelCrossFade"},
                          {kAlbum, true, "TarnelCrossFade in its handler"},
                          {kHouse, false, "HouseCrossFade"},
                          {kHouse, true, "HouseCrossFade in its handler"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Core::screen->Clear();
        Core::screen->pushLayer(&layer("A"));
        calls();
        TarnelCrossFade* album = nullptr;  // the manager deletes it once it has ended
        VariableSet set;
        set.setString("EndHandler", "OnEnd");
        if (c.fromCrossHandler)
            set.setString("CrossHandler", "OnClear");
        switch (c.kind)
        {
        case kFader:
            set.setWidget("Widget", layer("A").getWidget("panel"));
            set.setColor("To", Color(255, 255, 255, 0));
            set.setBool("PopLayer", true);
            set.setString("FaderType", "Scaled");
            set.setFloat("timeScale", 1.0f);
            start<Fader>(set);
            break;
        case kFadeBlock:
            set.setString("Layer", "B");
            set.setFloat("timeScale", 1.0f);
            start<FadeBlock>(set);
            break;
        case kFlyer:
            Core::screen->pushLayer(&layer("B"));
            set.setString("Layer", "B");
            set.setFloat("timeScale", 1.0f);
            start<Flyer>(set);
            break;
        default:
            set.setString("Layer1", "B");
            set.setString("Layer2", "C");
            if (c.kind == kCross)
                start<CrossFade>(set);
            else if (c.kind == kAlbum)
                album = start<TarnelCrossFade>(set);
            else
                start<HouseCrossFade>(set);
        }
        if (!c.fromCrossHandler)
        {
            frames(3, 0.1f);
            ClearAndReloadFromOutside();
        }
        for (int i = 0; i < 400 && running(); ++i)
        {
            frame(0.1f);
            if (album && running())
                waitForLoader(*album);
        }
        EXPECT_FALSE(running());
        const std::string noted = calls();
        EXPECT_EQ(noted.substr(noted.size() - 3), "end") << noted;
        EXPECT_EQ(noted.find("end"), noted.size() - 3) << "once: " << noted;
        if (c.fromCrossHandler) {
            EXPECT_NE(noted.find("clear"), std::string::npos) << noted;
        }
        Core::screen->getMainLayerName();
        for (Layer* onScreen : Core::screen->getStack())
            EXPECT_EQ(onScreen, Core::GUIManager::getLayer(onScreen->getName())) << onScreen->getName();
        Core::screen->Draw();
    }
}

TEST_F(Transitions, ACrossFadeWhoseBlackScreenIsTakenAwayCompletesTheChangeAtOnce)
{
    VariableSet set;
    set.setString("Layer1", "A");
    set.setString("CrossHandler", "OnCross");
    set.setString("EndHandler", "OnEnd");
    start<CrossFade>(set);
    frame(0.3f);
    Core::screen->Clear(); // a script changes the stack meanwhile
    frame(0.1f);
    frame(0.1f);
    EXPECT_FALSE(running());
    EXPECT_EQ(stack(), "A");
    EXPECT_EQ(calls(), "reset,cross,end");
    EXPECT_GT(log.count("the black screen left the stack"), 0u);
}

TEST_F(Transitions, WithoutTheBlackScreenEveryCrossFadeIsAPlainChange)
{
    // The cross layer without its MyFader.
    filetest::writeFile("broken.xml", "<Layers><Layer name='MyCross'/></Layers>");
    Core::GUIManager::ReloadLayers("broken.xml");
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind);
        Core::screen->pushLayer(&layer("C"));
        VariableSet set;
        set.setString("Layer1", "A");
        set.setString("CrossHandler", "OnCross");
        set.setString("OnPushLayers", "OnPushed");
        set.setString("EndHandler", "OnEnd");
        if (kind == 0)
            start<CrossFade>(set);
        else
            start<TarnelCrossFade>(set);
        frame(0.01f);
        EXPECT_FALSE(running());
        EXPECT_EQ(stack(), "A");
        EXPECT_EQ(calls(), "reset,cross,pushed,end");
        Core::screen->Clear();
    }
    EXPECT_GT(log.count("has no MyFader"), 1u);
    Core::GUIManager::ReloadLayers("layers.xml");
}

TEST_F(Transitions, TheAlbumShowsWhileTheLoaderThreadLoadsAndAtLeastTwoSeconds)
{
    // The cross handler runs on the loader thread: it notes which thread it ran on.
    ASSERT_EQ(luatest::runChunk("function OnCross() note('cross') end"), "");
    Core::screen->pushLayer(&layer("C"));
    VariableSet set;
    set.setString("Layer1", "A");
    set.setString("Layer2", "B");
    set.setString("CrossHandler", "OnCross");
    set.setString("OnPushLayers", "OnPushed");
    set.setString("EndHandler", "OnEnd");
    TarnelCrossFade* album = start<TarnelCrossFade>(set);
    EXPECT_TRUE(TarnelCrossFade::isRunning());
    EXPECT_EQ(stack(), "C,MyCross");

    fadeFrames(); // shut: the album replaces the stack, the iris opens on it
    EXPECT_EQ(album->getState(), 1);
    EXPECT_EQ(stack(), "LoadScreenAlbum,MyCross");
    EXPECT_EQ(calls(), "album OnPushLayer OnCross");

    fadeFrames(); // open: the loader starts
    {
        // The loader may have run already (a busy machine) and put the black screen back: its
        // handler's note and its push happen under the script lock, so under it they go together.
        std::lock_guard<std::recursive_mutex> script(Lua::scriptLock);
        luatest::runChunk("crossNoted = 'no'; for _, c in ipairs(calls) do if c == 'cross' then crossNoted = 'yes' end end");
        const bool loaderDone = luatest::globalString("crossNoted") == "yes";
        EXPECT_EQ(stack(), loaderDone ? "LoadScreenAlbum,MyCross" : "LoadScreenAlbum");
    }
    waitForLoader(*album);
    EXPECT_EQ(album->getState(), 3);
    EXPECT_EQ(calls(), "album OnBeginUpload ,cross,album OnEndUpload ");
    EXPECT_EQ(stack(), "LoadScreenAlbum,MyCross") << "the loader put the black screen back on top";

    // The album stays 2 s from the loader's start.
    frames(19, 0.1f);
    EXPECT_EQ(album->getState(), 3);
    frame(0.11f);
    EXPECT_EQ(album->getState(), 4);
    fadeFrames();
    EXPECT_EQ(album->getState(), 5);
    EXPECT_EQ(stack(), "A,B,MyCross");
    EXPECT_EQ(calls(), "reset,pushed") << "the cross handler ran once, on the loader";
    fadeFrames();
    EXPECT_EQ(album->getState(), 6);
    EXPECT_EQ(stack(), "A,B");
    frame(0.01f);
    EXPECT_EQ(calls(), "end");
    EXPECT_FALSE(running());
    EXPECT_FALSE(TarnelCrossFade::isRunning());
}

TEST_F(Transitions, ASecondAlbumTransitionIsRefusedWhileTheFirstRuns)
{
    VariableSet set;
    set.setString("Layer1", "A");
    TarnelCrossFade* album = start<TarnelCrossFade>(set);
    VariableSet again;
    again.setString("Layer1", "B");
    again.setString("EndHandler", "OnEnd");
    start<TarnelCrossFade>(again);
    EXPECT_GT(log.count("an album transition is already running"), 0u);
    for (int i = 0; i < 200 && running(); ++i)
    {
        frame(0.1f);
        if (running())
            waitForLoader(*album);
    }
    EXPECT_FALSE(running());
    EXPECT_EQ(stack(), "A");
    EXPECT_EQ(calls(), "end,album OnPushLayer ,album OnBeginUpload ,album OnEndUpload ,reset")
        << "one album only; the refused one's end handler ran";
}

TEST_F(Transitions, AnAlbumTransitionDeletedWhileItsLoaderRunsJoinsIt)
{
    ASSERT_EQ(luatest::runChunk("function OnCross() local t = os.clock() + 0.2 while os.clock() < t do end note('cross') end"), "");
    VariableSet set;
    set.setString("CrossHandler", "OnCross");
    TarnelCrossFade* album = start<TarnelCrossFade>(set);
    for (int i = 0; i < 40 && album->getState() < 2; ++i)
        frame(0.1f);
    ASSERT_EQ(album->getState(), 2);
    manager.clear(); // the transition goes while the loader still works
    EXPECT_EQ(calls(), "album OnPushLayer OnCross,album OnBeginUpload ,cross,album OnEndUpload ");
    EXPECT_FALSE(TarnelCrossFade::isRunning());
}

TEST_F(Transitions, HouseZoomWaitsOutASecondOfLoadingAndEndsAtTwoPointEight)
{
    // The loading time is read from a clock that moves by the given seconds per reading.
    struct SteppingClock : Core::Clock
    {
        std::int64_t ticks = 0;
        std::int64_t step = 0;
        std::int64_t nowTicks() override { return ticks += step; }
        std::int64_t ticksPerSecond() override { return 1000; }
        void sleepSeconds(double) override {}
    };
    struct Case
    {
        int loadingMs;
        int framesFromSwapToZoom;
    };
    for (const Case c : {Case {300, 7}, Case {1500, 0}})
    {
        SCOPED_TRACE(c.loadingMs);
        Core::screen->Clear();
        screentest::journal().clear();
        Core::screen->pushLayer(&layer("C"));
        VariableSet set;
        set.setString("Layer1", "A");
        set.setString("CrossHandler", "OnCross");
        set.setString("EndHandler", "OnEnd");
        SteppingClock clock;
        clock.step = c.loadingMs;
        HouseCrossFade* house = start<HouseCrossFade>(set);
        house->setLoadClock(clock);
        EXPECT_EQ(stack(), "C,HouseFade");
        frames(9, 0.1f);
        EXPECT_FALSE(house->isCrossed());
        frame(0.1f + 0.001f); // one second: the change, under the plan
        EXPECT_TRUE(house->isCrossed());
        EXPECT_EQ(stack(), "A,HouseFade");
        EXPECT_EQ(calls(), "cross");
        int framesToZoom = 0;
        while (!house->isZoomSent() && framesToZoom < 20)
        {
            frame(0.1f);
            ++framesToZoom;
        }
        EXPECT_EQ(framesToZoom, c.framesFromSwapToZoom);
        const float zoomedAt = house->getClock();
        while (running())
            frame(0.1f);
        EXPECT_EQ(stack(), "A");
        EXPECT_EQ(calls(), "end");
        std::vector<std::string> told;
        for (const std::string& entry : screentest::journal())
            if (entry.rfind("message HouseFade", 0) == 0)
                told.push_back(entry);
        EXPECT_EQ(told, (std::vector<std::string> {"message HouseFade Init ", "message HouseFade UPLOADING ",
                                                   "message HouseFade ToScale "}));
        EXPECT_GE(zoomedAt, 1.0f);
    }
}

// The change loads the next screens in one frame, where the main loop does not look for a stop
// request: a stop signal during one of its steps (here the cross handler) leaves the later ones
// undone, so that the loop takes the request at once. The change ends without its end handler.
TEST_F(Transitions, HouseZoomLeftForAStopRequestLoadsNothingMoreAndCallsNoEndHandler)
{
    const stoptest::StopSignalsOfTheRunningGame signals;
    lua_register(Lua::mainState, "SignalStop", [](lua_State*) {
        std::raise(SIGTERM);
        return 0;
    });
    ASSERT_EQ(luatest::runChunk("function OnCrossThenStop() note('cross') SignalStop() end"), "");
    Core::screen->pushLayer(&layer("C"));
    VariableSet set;
    set.setString("Layer1", "A");
    set.setString("Layer2", "B");
    set.setString("CrossHandler", "OnCrossThenStop");
    set.setString("EndHandler", "OnEnd");
    start<HouseCrossFade>(set);
    frames(9, 0.1f);
    frame(0.1f + 0.001f); // one second: the change
    EXPECT_TRUE(Platform::isStopRequested());
    EXPECT_EQ(log.count("the game is asked to stop; the change of screens is left unfinished"), 1u);
    EXPECT_EQ(stack(), "") << "neither A nor B, nor the plan again";
    frame(0.1f);
    EXPECT_FALSE(running());
    EXPECT_EQ(calls(), "cross");
}

} // namespace
