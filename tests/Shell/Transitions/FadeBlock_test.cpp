// The "FadeBlock" transition as scripts use it: made by name through "controlFactory", handed to
// "kernel", it shows its layer for 1 / timeScale seconds, then pops it and calls its end handler once.
#include "Core/App/ControllerFactory.h"
#include "Core/App/ControllerManager.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "Lua/ControllerBindings.h"
#include "Shell/GameTypes.h"
#include "Shell/Transitions/FadeBlock.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FadeBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        luatest::openHost();
        RegisterGameTypes();
        Core::controllerManager.clear();
        Core::screen->Clear();
        filetest::writeFile("blink.xml", "<Layers><Layer name='Base'><Controls/></Layer>"
                                         "<Layer name='Blink'><Controls/></Layer></Layers>");
        Core::GUIManager::LoadLayers("blink.xml");
        Core::screen->pushLayer("Base");
        ASSERT_EQ(luatest::runChunk("ended = 0; function blinkEnded() ended = ended + 1 end"), "");
    }
    void TearDown() override
    {
        Core::controllerManager.clear();
        Lua::clearUnaddedControllers();
        Core::screen->Clear();
        Core::GUIManager::clear();
    }

    // Runs the main loop's controller step: new controllers join (Update 0), then one update.
    static void frame(float dt)
    {
        Core::controllerManager.flushPending();
        Core::controllerManager.Update(dt);
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
};

} // namespace

TEST_F(FadeBlockTest, ShowsItsLayerForItsTimeThenPopsItAndCallsTheEndHandlerOnce)
{
    ASSERT_EQ(luatest::runChunk("local p = VariableSet()\n"
                                "p:setString('Layer', 'Blink'); p:setString('EndHandler', 'blinkEnded')\n"
                                "p:setFloat('timeScale', 4)\n"
                                "kernel:addController(controlFactory:Create('FadeBlock', p))"),
              "");
    EXPECT_EQ(Core::screen->getMainLayerName(), "Blink"); // pushed when made
    // 0.25 s: on screen through the update that brings its time to 1, gone in the next frame.
    for (float dt : {0.1f, 0.1f, 0.05f})
    {
        frame(dt);
        EXPECT_EQ(Core::screen->getMainLayerName(), "Blink");
    }
    EXPECT_EQ(luatest::globalString("ended"), "0");
    frame(0.1f);
    EXPECT_EQ(Core::screen->getMainLayerName(), "Base");
    EXPECT_EQ(luatest::globalString("ended"), "1");
    EXPECT_EQ(Core::controllerManager.activeCount(), 0u);
    frame(0.1f);
    EXPECT_EQ(luatest::globalString("ended"), "1");
    EXPECT_EQ(Core::screen->getMainLayerName(), "Base");
}

TEST_F(FadeBlockTest, DefaultsAndBadParameters)
{
    // Without "timeScale" a third of a second; without "EndHandler" nothing is called.
    VariableSet parameters;
    parameters.setString("Layer", "Blink");
    FadeBlock block(parameters);
    EXPECT_EQ(block.getName(), "Fader varset");
    block.Update(0.1f);
    EXPECT_FALSE(block.IsFinished());
    block.Update(0.25f);
    EXPECT_TRUE(block.IsFinished());
    EXPECT_EQ(Core::screen->getMainLayerName(), "Base");

    // A layer name that no layer has: reported, nothing shown, and nobody else's layer popped.
    parameters.setString("Layer", "Nowhere");
    FadeBlock lost(parameters);
    lost.Update(1.0f);
    EXPECT_TRUE(lost.IsFinished());
    EXPECT_EQ(Core::screen->getMainLayerName(), "Base");
    EXPECT_GE(log.count("Nowhere"), 1u);

    // A parameter of the wrong kind is the calling script's error; no controller is made.
    const std::string error = luatest::runChunk("local p = VariableSet(); p:setString('Layer', 'Blink')\n"
                                                "p:setString('timeScale', 'fast')\n"
                                                "made = controlFactory:Create('FadeBlock', p)");
    EXPECT_NE(error, "");
    EXPECT_EQ(Lua::unaddedControllerCount(), 0u);
    EXPECT_EQ(Core::screen->getMainLayerName(), "Base");
}
