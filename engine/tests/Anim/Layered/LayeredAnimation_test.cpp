// The layered animation widget with the real interpreter: its first start, its script's calls,
// playing and stopping, the shared caption state, the Lua view of its layers and broken scripts.
#include "Anim/Layered/LayeredAnimation.h"

#include "Anim/Layered/LayerSet.h"
#include "Anim/Layered/LayeredAnimationPlayer.h"
#include "Anim/Layered/LayeredAnimationState.h"
#include "Anim/Layered/LoSymbol.h"
#include "Core/App/ControllerManager.h"
#include "Support/LuaTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both layers hold a "box", so object names need to be unique only within a layer. "Gadget" is a
// kind the factory does not know, and the second set is there to show that only the first is
// loaded.
const char* const kScene = R"(<Mult>
  <LayerSet name="scene">
    <Layer name="sky">
      <Texture name="box" width="10" height="6"/>
      <Symbol name="sign" startFrame="19"/>
      <Gadget name="unknown"/>
    </Layer>
    <Layer name="front"><Texture name="box" width="2" height="2"/></Layer>
  </LayerSet>
  <LayerSet name="second"><Layer name="never"/></LayerSet>
</Mult>)";

// Every call the engine makes is written to the test's global journal.
const char* const kScript = R"(
table.insert(journal, "loaded")
function AnimationInit() table.insert(journal, "Init") end
function AnimationReset() table.insert(journal, "Reset") end
function AnimationDo(dt) table.insert(journal, string.format("Do %.2f", dt)) end
)";

// The widget is a member and so is made before SetUp writes the scene and script. That works
// because the files are read at the first "Upload", which also lets a test replace mult.lua before
// sending it.
class LayeredAnimationTest : public widgettest::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The Lua host has to be open before any chunk can run, including the one that creates the
        // journal.
        luatest::openHost();
        // "second" is looked for after the upload; other tests of the process may have set it.
        ASSERT_EQ(luatest::runChunk("journal = {} second = nil"), "");
        filetest::writeFile("mults.xml", kScene);
        filetest::writeFile("mult.lua", kScript);
        // This state is shared by the whole process, so each test starts from a default one
        // instead of the previous test's values.
        LayeredAnimationState::shared() = LayeredAnimationState();
    }
    void TearDown() override
    {
        // The widget goes first, which finishes its player, and then the manager is emptied. Both
        // happen before the base fixture takes down what they were built on.
        widget.reset();
        Core::controllerManager.clear();
        WidgetFixture::TearDown();
    }

    // The journal as one line.
    std::string journal()
    {
        // The table is joined inside Lua and passed back through a global string, so C++ need not
        // walk it.
        luatest::runChunk("journalText = table.concat(journal, ', ')");
        return luatest::globalString("journalText");
    }
    LayeredAnimationPlayer& player()
    {
        EXPECT_NE(widget->getPlayer(), nullptr);
        return *widget->getPlayer();
    }

    filetest::LogCapture log {folder.path() / "log.htm"};
    std::unique_ptr<GUI::LayeredAnimation> widget =
        widgettest::make<GUI::LayeredAnimation>("<LayeredAnimation name='mult'/>");
};

// Loading runs the script's own body first, then Reset, Init and Reset again. The second "Upload"
// adds nothing to the journal, which shows that the work is done once.
TEST_F(LayeredAnimationTest, FirstUploadLoadsOnceAndCallsTheScriptInOrder)
{
    EXPECT_EQ(widget->getPosition(), IPoint(70, 520));
    widget->AcceptMessage(Message("Play")); // no player yet: ignored
    EXPECT_EQ(widget->getPlayer(), nullptr);

    widget->AcceptMessage(Message("Upload"));
    widget->AcceptMessage(Message("Upload"));
    EXPECT_EQ(journal(), "loaded, Reset, Init, Reset");
    EXPECT_TRUE(player().isStopped());

    // Only the first "LayerSet"; the unknown element is skipped with a log line.
    LayerSet& set = *widget->getLayerSet();
    ASSERT_EQ(set.layers.size(), 2u);
    EXPECT_EQ(set.getLayer("sky")->objects.size(), 2u);
    EXPECT_NE(log.text().find("element \"Gadget\""), std::string::npos);
    // The loaded set is visible to Lua as a global under its own name, so a nil "second" proves
    // that the other set was not published.
    ASSERT_EQ(luatest::runChunk("assert(second == nil)"), "");
}

// Only time spent playing counts. The steps of 0.25 and 0.5 fall while stopped and leave no "Do"
// entry, so the symbol has run 0.1 + 0.2 = 0.3 s.
TEST_F(LayeredAnimationTest, StopAndPlayResumeWhereTheObjectsWere)
{
    widget->AcceptMessage(Message("Upload"));
    player().Update(0.25f); // stopped: nothing moves
    widget->AcceptMessage(Message("Play"));
    player().Update(0.1f);
    widget->AcceptMessage(Message("Stop"));
    player().Update(0.5f);
    widget->AcceptMessage(Message("Play"));
    player().Update(0.2f);
    widget->AcceptMessage(Message("Reset"));
    EXPECT_EQ(journal(), "loaded, Reset, Init, Reset, Do 0.10, Do 0.20, Reset");
    const auto& sign = static_cast<const LoSymbol&>(*widget->getLayerSet()->getLayer("sky")->getObject("sign"));
    // Still 0.3 after the "Reset" message: it calls the script's AnimationReset, and rewinding the
    // objects is left to the script.
    EXPECT_NEAR(sign.getTime(), 0.3f, 1e-6f);
}

TEST_F(LayeredAnimationTest, ScriptMovesObjectsThroughTheSetsTable)
{
    widget->AcceptMessage(Message("Upload"));
    // Each layer is a table holding its objects by name, with the layer itself under "layer". The
    // two boxes start at half their widths, 2 / 2 = 1 and 10 / 2 = 5.
    ASSERT_EQ(luatest::runChunk(R"(
        local sky = scene.sky
        sky.layer.x = 12; sky.layer.scale = 2; sky.layer.isVisible = false
        sky.box.angle = 45; sky.box.color = Color(10, 20, 30, 40); sky.box.scaleX = 3
        sky.layer:getObject("sign"):Do("anything")
        assert(sky.layer:getObject("nothing") == nil)
        assert(scene.front.box.x == 1 and sky.box.x == 5)
    )"), "");
    // Read back from the C++ side, to show that the script changed the real objects and not
    // copies.
    AnimLayer& sky = *widget->getLayerSet()->getLayer("sky");
    EXPECT_FLOAT_EQ(sky.x, 12.0f);
    // Pushes the set onto the Lua stack; lua_setglobal pops it again and names it. The chunk
    // clears the global once it is done.
    Lua::pushReference(Lua::mainState, *widget->getLayerSet());
    lua_setglobal(Lua::mainState, "set");
    ASSERT_EQ(luatest::runChunk("assert(set:getLayer('sky').x == 12 and set:getLayer('nothing') == nil); set = nil"), "");
    EXPECT_FLOAT_EQ(sky.scale, 2.0f);
    EXPECT_FALSE(sky.isVisible);
    LayerObject& box = *sky.getObject("box");
    EXPECT_FLOAT_EQ(box.angle, 45.0f);
    EXPECT_FLOAT_EQ(box.scaleX, 3.0f);
    EXPECT_EQ(box.color, Color(10, 20, 30, 40));

    // A script that keeps an object past its animation gets an error, not a crash.
    ASSERT_EQ(luatest::runChunk("kept = scene.sky.box"), "");
    // Destroys the objects while Lua still holds "kept". The write must then fail with a message
    // saying that the object is destroyed.
    widget.reset();
    EXPECT_NE(luatest::runChunk("kept.x = 1").find("destroyed"), std::string::npos);
}

TEST_F(LayeredAnimationTest, CaptionTableAndSharedSceneState)
{
    // The mapping is not a plain number suffix: 8 and 9 are crossed over and 30 gives "Scene_3a".
    // Numbers such as 0, 11 and -1 have no caption and give an empty id.
    const std::pair<int, std::string> table[] = {
        {0, ""}, {1, "Scene_1"}, {7, "Scene_7"}, {8, "Scene_9"}, {9, "Scene_8"}, {10, "Scene_10"},
        {11, ""}, {30, "Scene_3a"}, {-1, ""},
    };
    for (const auto& [scene, id] : table)
        EXPECT_EQ(LayeredAnimationState::captionTextId(scene), id) << scene;

    ASSERT_EQ(luatest::runChunk("SetIdTextScene(8, 100, 20); SetAlpha(300); SetSpeed(3)"), "");
    // The widget was never uploaded here, so the scene number comes from the shared state that the
    // script function has just set.
    const Message answer = widget->QueryState(Message("GetCurrentScene"));
    EXPECT_TRUE(answer.is("SceneNumber"));
    EXPECT_EQ(answer.getIntegerParam(), 8);
    const LayeredAnimationState& state = LayeredAnimationState::shared();
    EXPECT_EQ(state.captionX, 100);
    EXPECT_EQ(state.captionY, 20);
    // The alpha of 300 given above is limited to 255.
    EXPECT_EQ(state.captionAlpha, 255);
    EXPECT_EQ(state.speed, 3);
    // A query the widget does not know is answered with an empty message.
    EXPECT_TRUE(widget->QueryState(Message("Other")).getPublisher().empty());
}

TEST_F(LayeredAnimationTest, DrawsTheCartoonInItsWindowThenTheFrame)
{
    widgettest::declareTexture("MultBackground", 16, 16);
    device.clearCalls();
    widget->Draw(); // before "Upload": nothing of its own yet
    EXPECT_EQ(device.calls().size(), 0u);
    widget->AcceptMessage(Message("Upload"));
    device.clearCalls();
    widget->Draw();
    const auto names = device.callNames();
    ASSERT_FALSE(names.empty());
    // The first call after the upload opens the cartoon's own viewport, so its drawing is confined
    // to that window.
    EXPECT_EQ(device.calls().front().text(), "Begin2DViewport(150, 28, 500, 340)");
    const auto end = std::find(names.begin(), names.end(), "End2D");
    ASSERT_NE(end, names.end());
    // The search starts at "End2D", so a quad drawn inside the cartoon's window cannot satisfy it.
    EXPECT_NE(std::find(end, names.end(), "DrawQuad"), names.end()); // the frame, over the cartoon
}

TEST_F(LayeredAnimationTest, BrokenScriptsAreReportedOnceAndTheGameGoesOn)
{
    // A failing frame stops the player after one report; "Play" tries again.
    filetest::writeFile("mult.lua", "function AnimationReset() end\n"
                                    "function AnimationDo(dt) error('frame broke') end");
    widget->AcceptMessage(Message("Upload"));
    widget->AcceptMessage(Message("Play"));
    player().Update(0.1f);
    // The first failing frame has already stopped the player, so this second update must not call
    // the script again. That is why the error is logged just once.
    player().Update(0.1f);
    EXPECT_TRUE(player().isStopped());
    EXPECT_EQ(log.count("frame broke"), 1u) << log.text();
    // A frame error is logged with empty brackets, while an error in a start call carries the
    // widget's name, so the two can be counted apart.
    EXPECT_EQ(log.count("LUA Error calling []"), 1u);
    // A start call is reported under the widget's name (the script has no "AnimationInit").
    EXPECT_EQ(log.count("LUA Error calling [mult]"), 1u);
}

TEST_F(LayeredAnimationTest, ScriptThatFailsToRunLeavesTheSceneStill)
{
    // The script compiles and fails only when run, after its journal entry. A single "ran" shows
    // that neither "Upload" nor "Play" runs it again.
    filetest::writeFile("mult.lua", "table.insert(journal, 'ran'); local x = nil + 1");
    widget->AcceptMessage(Message("Upload"));
    widget->AcceptMessage(Message("Play"));
    player().Update(0.1f);
    EXPECT_TRUE(player().isStopped());
    EXPECT_EQ(journal(), "ran");
    // One report in total: after a failed load the start functions, which this script never
    // defined, are not called and so add no errors of their own.
    EXPECT_EQ(log.count("LUA Error calling [mult]"), 1u) << log.text();

    // A scene without a script (or with one that does not compile) is reported the same way.
    filetest::writeFile("mult.lua", "function (");
    auto other = widgettest::make<GUI::LayeredAnimation>("<LayeredAnimation name='other'/>");
    other->AcceptMessage(Message("Upload"));
    other->AcceptMessage(Message("Play"));
    EXPECT_TRUE(other->getPlayer()->isStopped());
    // A compile error is logged with the script's file name instead of the widget's name.
    EXPECT_EQ(log.count("LUA: Compile error. File: mult.lua"), 1u);
}

TEST_F(LayeredAnimationTest, SceneScriptSeesNoFileOrProcessFunctions)
{
    // Names the script can reach are written to the journal, so a journal holding only the final
    // line of types means that none of them were found. The assignment to "leaked" tests the other
    // direction.
    filetest::writeFile("mult.lua", R"(
        for _, name in ipairs({"io", "os", "require", "dofile", "loadfile", "loadstring", "debug", "getfenv"}) do
            if _G[name] ~= nil or getfenv ~= nil then table.insert(journal, name) end
        end
        table.insert(journal, type(SetAlpha) .. " " .. type(scene) .. " " .. type(string.format))
        leaked = true
    )");
    widget->AcceptMessage(Message("Upload"));
    EXPECT_EQ(journal(), "function table function");
    // Globals assigned by the scene script stay in its own environment and do not appear among the
    // host's.
    ASSERT_EQ(luatest::runChunk("assert(leaked == nil)"), "");
}

TEST_F(LayeredAnimationTest, PlayerLeavesTheManagerWithItsWidget)
{
    widget->AcceptMessage(Message("Upload"));
    EXPECT_FALSE(player().IsFinished());
    LayeredAnimationPlayer* played = widget->getPlayer();
    // A weak link, so that the test can watch the player's lifetime without prolonging it. The raw
    // pointer above may be used only until the manager lets go of the player.
    const std::weak_ptr<void> life = played->lifeLink();
    widget.reset();
    // Destroying the widget marks the player as finished but does not delete it; the manager still
    // holds it.
    EXPECT_TRUE(played->IsFinished());
    played->Update(0.1f); // nothing left to play, nothing touched
    // Takes in players still waiting to be added, then gives the manager two updates in which to
    // drop the finished one.
    Core::controllerManager.flushPending();
    Core::controllerManager.Update(0.1f);
    Core::controllerManager.Update(0.1f);
    EXPECT_TRUE(life.expired());
}

} // namespace
