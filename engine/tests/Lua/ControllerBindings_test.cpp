// Controllers from scripts: the factory "controlFactory" makes them by type name, "kernel" (the
// controller manager) takes them over; and the text-table loaders answer whether they read a table.
#include "Core/App/ControllerFactory.h"
#include "Core/App/ControllerManager.h"
#include "Lua/ControllerBindings.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Kept outside the controller because the manager deletes a finished one, and the test reads the
// count after that. SetUp must reset it, since IsFinished depends on it.
int updates = 0;

// Counts its updates and finishes after the second one; its "steps" parameter is kept.
class CountingController : public IController
{
public:
    explicit CountingController(VariableSet& parameters) : IController("Counting"), steps(parameters.getInt("steps")) {}
    void Update(float) override { ++updates; }
    bool IsFinished() override { return updates >= 2; }
    int steps;
};

class ControllerBindingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        luatest::openHost();
        // The creator returns a plain new object; until a script adds it to the manager, the
        // binding layer keeps track of it.
        Core::controllerFactory().Register("Counting", [](VariableSet& p) { return new CountingController(p); });
        // The manager is shared by the whole process, so controllers left from an earlier test
        // would be updated here too.
        Core::controllerManager.clear();
        updates = 0;
    }
    void TearDown() override
    {
        Core::controllerManager.clear();
        // Frees what scripts created without adding, as ControllerNeverAddedStaysWithTheEngine
        // does, so the unadded count does not carry over to the next test.
        Lua::clearUnaddedControllers();
    }
};

TEST_F(ControllerBindingsTest, ScriptMakesAControllerAndTheManagerRunsItUntilItFinishes)
{
    EXPECT_EQ(luatest::runChunk("local p = VariableSet() p:setInt('steps', 7)\n"
                                "made = controlFactory:Create('Counting', p)\n"
                                "unknown = controlFactory:Create('NoSuchController', p)\n"
                                "kernel:addController(made)\n"
                                "kernel:addController(made)\n" // refused: the manager already has it
                                "result = tostring(unknown)"),
              "");
    EXPECT_EQ(luatest::globalString("result"), "nil");
    // Create put the controller on the unadded list and addController took it off; the unknown
    // type gave nil and left nothing there.
    EXPECT_EQ(Lua::unaddedControllerCount(), 0u);
    Core::controllerManager.flushPending();
    Core::controllerManager.Update(0.1f);
    // The second pass brings the counter to 2, IsFinished turns true and the manager drops the
    // controller.
    Core::controllerManager.Update(0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(Core::controllerManager.activeCount(), 0u);

    // The manager deleted it: the script's handle is dead, and using it is a script error.
    EXPECT_NE(luatest::runChunk("kernel:addController(made)"), "");
}

TEST_F(ControllerBindingsTest, ControllerNeverAddedStaysWithTheEngine)
{
    EXPECT_EQ(luatest::runChunk("kept = controlFactory:Create('Counting', VariableSet())"), "");
    // The script's global does not own the controller: it is counted as unadded, and the manager
    // does not run it.
    EXPECT_EQ(Lua::unaddedControllerCount(), 1u);
    EXPECT_EQ(Core::controllerManager.activeCount(), 0u);
}

TEST_F(ControllerBindingsTest, LoadTextAndReloadTextAnswerWhetherTheyReadATable)
{
    // The chunk names its files by relative path, so the working folder has to be set before
    // texts.xml is written.
    filetest::TempWorkingFolder folder;
    filetest::writeFile("texts.xml",
                        "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><ss:Worksheet ss:Name=\"T\"><Table>"
                        "<Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                        "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>"
                        "<Row><Cell><Data ss:Type=\"String\">boolText</Data></Cell>"
                        "<Cell><Data ss:Type=\"String\">Yes</Data></Cell></Row>"
                        "</Table></ss:Worksheet></Workbook>");
    // missing.xml is not written anywhere, which gives the one false among the three answers.
    EXPECT_EQ(luatest::runChunk("answers = tostring(LoadText('texts.xml')) .. ' ' .. tostring(ReloadText('texts.xml'))"
                                " .. ' ' .. tostring(LoadText('missing.xml'))"),
              "");
    EXPECT_EQ(luatest::globalString("answers"), "true true false");
    // Loaded texts outlive the chunk and would otherwise remain for later tests.
    luatest::runChunk("ClearTexts()");
}

} // namespace
