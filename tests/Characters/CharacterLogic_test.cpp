// The character asking the game's scripts for its next behaviour, on the real Lua host: the logic
// function by mode, the random idle action, and what happens when a script queues nothing or fails.
#include <gtest/gtest.h>

#include <functional>

#include "../Shell/GameState/GameStateSupport.h"
#include "Characters/Dog.h"
#include "Characters/LittlePeople.h"
#include "Lua/CallLuaFunction.h"
#include "Shell/ScriptInterface/GameLuaApi.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/ScriptInterface/ScriptFunctions.h"
#include "Support/LuaTestSupport.h"
#include "Support/QueueRows.h"

namespace {

// A butler of the garden or of the hall; it records the "SetBehaviour" it sends itself.
class LogicCharacter : public PeopleParent
{
public:
    explicit LogicCharacter(bool inGarden) : PeopleParent("LittlePeople", 1, inGarden)
    {
        // The script functions are looked up under this name, so the recording script defines its
        // own with the prefix "Velmer_". A test that wants separate functions gives the character
        // another name.
        personName = "Velmer";
        defaultStayBase = "Neytral";
    }
    void AcceptMessage(const Message& message) override
    {
        // The record is taken before the base handler runs, and the handler still gets the
        // message, so recording does not change how the character acts.
        if (message.is("SetBehaviour"))
            behaviours.push_back(message.getData());
        PeopleParent::AcceptMessage(message);
    }
    // One entry for each "SetBehaviour", in order of arrival. An empty string means the message
    // came without a behaviour name; an empty list means it was not sent.
    std::vector<std::string> behaviours;
};

// Every logic and random-action function records its call and its argument and queues a wait.
const char* const kRecordingScript = R"(
    calls = {}
    local function rec(text) calls[#calls + 1] = text; P:Wait(2) end
    function Velmer_Logic() rec('Logic') end
    function Velmer_Garden_Logic() rec('Garden_Logic') end
    function Velmer_Quest_Logic() rec('Quest_Logic') end
    function Velmer_Tutorial_Logic(name) rec('Tutorial_Logic ' .. name) end
    function Velmer_Dialog_Action() rec('Dialog_Action') end
    function Velmer_RunRandomActionInMainMenu() rec('InMainMenu') end
    function Velmer_RunRandomActionEndGame() rec('EndGame') end
    function Velmer_RunRandomAction(name) rec('RunRandomAction ' .. name) end
    function Velmer_RunRandomActionMolcha(name) rec('Molcha ' .. name) end
    local function screensaver(where, m)
        local v = m:getVariables()
        rec(where .. ' ' .. v:getString('nameAction') .. ' ' .. tostring(v:getBool('silenty')))
    end
    function Velmer_RunRandomActionScreensaver_Garden(m) screensaver('Screensaver_Garden', m) end
    function Velmer_RunRandomActionScreensaver_Hall(m) screensaver('Screensaver_Hall', m) end
    function takeCalls() local text = table.concat(calls, ', '); calls = {}; return text end
)";

} // namespace

// Each test starts with the recording functions defined and no calls noted. A test may redefine
// one of them without undoing it, because SetUp runs the script again. A character has to be bound
// as "P" before a script is asked, since the scripts queue their actions through that global.
class CharacterLogic : public gamestate::GameStateTest
{
protected:
    void SetUp() override
    {
        luatest::openHost();
        lua_State* L = Lua::mainState;
        lua_getglobal(L, "PeopleParent");
        // The class is registered only when the state has no global of that name, so a state that
        // already knows it is not given it twice. The value is popped either way, to keep the
        // stack level.
        const bool registered = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!registered)
            Lua::module(L)[ScriptInterface::PeopleParentClass()];
        gameInfo.setSaveFolder(folder.path().string() + "/");
        gameInfo.AddNewPlayer("Tester");
        ASSERT_EQ(luatest::runChunk(kRecordingScript), "");
    }
    void TearDown() override
    {
        gameInfo.SetScreenSaverMode(false);
        gameInfo.DeletePlayer("Tester");
        // The characters were locals of the test body and are gone by now, so "P" must not go on
        // referring to them. Collecting here keeps the release of the reference out of a later
        // test.
        luatest::runChunk("P = nil; collectgarbage()");
    }

    // The character as the scripts' "P".
    void bind(PeopleParent& character)
    {
        Lua::pushReference(Lua::mainState, character);
        lua_setglobal(Lua::mainState, "P");
    }
    std::string takeCalls()
    {
        // The text travels through a global because runChunk reports errors, not results. The
        // script function also empties its list, so a reading shows just the calls made since the
        // one before.
        luatest::runChunk("callsText = takeCalls()");
        return luatest::globalString("callsText");
    }
};

TEST_F(CharacterLogic, TheLogicFunctionFollowsTheMode)
{
    struct Case
    {
        const char* what;
        bool inGarden;
        std::function<void(LogicCharacter&)> setUp;
        std::string call;
        std::vector<std::string> behaviours;
    };
    const std::vector<Case> cases = {
        {"screensaver before any mode", true, [](LogicCharacter& c) {
             // Three modes are on at once and only the screensaver function is called. The name
             // "RandomWalking" is what the draw gives a character that has no action weights.
             gameInfo.SetScreenSaverMode(true);
             gameInfo.setLocalInt("ResetEndGameMode", 1);
             c.mode = 8;
         }, "Screensaver_Garden RandomWalking false", {}},
        {"screensaver in the hall", false, [](LogicCharacter&) { gameInfo.SetScreenSaverMode(true); },
         "Screensaver_Hall RandomWalking false", {}},
        {"end game before the main menu", true, [](LogicCharacter& c) {
             // Mode 3 alone leads to "InMainMenu", so this row shows that the end game is looked
             // at first.
             gameInfo.setLocalInt("ResetEndGameMode", 1);
             c.mode = 3;
         }, "EndGame", {}},
        {"main menu", true, [](LogicCharacter& c) { c.mode = 3; }, "InMainMenu", {}},
        {"quest", true, [](LogicCharacter& c) { c.mode = 8; c.dialogState = 1; }, "Quest_Logic", {"Quest"}},
        {"tutorial", true, [](LogicCharacter& c) { c.SetTutorial("Tut3", false); }, "Tutorial_Logic Tut3", {}},
        {"dialogue", false, [](LogicCharacter& c) { c.dialogState = 2; }, "Dialog_Action", {}},
        {"garden", true, {}, "Garden_Logic", {""}},
        {"hall", false, {}, "Logic", {""}},
    };
    for (const Case& entry : cases) {
        // These two switches belong to the global game state and would carry over from the row
        // before. The mode, the dialogue state and the tutorial belong to the character, which is
        // new in each row.
        gameInfo.SetScreenSaverMode(false);
        gameInfo.setLocalInt("ResetEndGameMode", 0);
        LogicCharacter character(entry.inGarden);
        bind(character);
        if (entry.setUp)
            entry.setUp(character);
        // The result is the length of the queue: the script function queues one wait, so it is 1.
        EXPECT_EQ(character.RunLogic(), 1) << entry.what;
        // A full queue asks nothing.
        EXPECT_EQ(character.RunLogic(), 1) << entry.what;
        EXPECT_EQ(takeCalls(), entry.call) << entry.what;
        EXPECT_EQ(character.behaviours, entry.behaviours) << entry.what;
        // A row reads kind, animation ("-" for none), count, time, point and direction, then the
        // messages sent at the start, during and at the end of the action. This one is the
        // script's two-second wait, present once although RunLogic was called twice.
        EXPECT_EQ(QueueRows::rows(character.actions), std::vector<std::string>{"0 - 1 2 (-500 -500) -1 | | | "})
            << entry.what;
    }
    EXPECT_EQ(log.count("LUA: Error in call Velmer"), 0u);
}

TEST_F(CharacterLogic, AnObjectStillInHandGoesBackToItsHomeSpot)
{
    LogicCharacter character(true);
    bind(character);
    // The object is put in the hand directly, so the record checked below has to come from
    // RunLogic. If none were written, the lookup would make an empty one at (0, 0) and the
    // comparison would fail.
    character.heldObject = "Broom";
    character.RunLogic();
    EXPECT_EQ(character.heldObject, "");
    EXPECT_EQ(character.carriedObjects["Broom"].point, IPoint(203, 455));
    EXPECT_EQ(character.carriedObjects["Broom"].direction, 1);
}

// A script may call the character, which calls scripts again under the lock it already holds.
TEST_F(CharacterLogic, RandomActionsReachTheScriptsByWeight)
{
    ASSERT_EQ(luatest::runChunk("function Velmer_Garden_Logic() P:RunRandomAction(true) P:RunRandomAction(false) end"), "");
    LogicCharacter character(true);
    bind(character);
    character.actionWeights["Broom"] = {1.0f, 1.0f, 0.1f};
    // Each of the two random actions ends in a script function that queues a wait, hence 2.
    EXPECT_EQ(character.RunLogic(), 2);
    // The only action is not drawn twice running.
    EXPECT_EQ(takeCalls(), "Molcha Broom, RunRandomAction RandomWalking");

    // The draw before gave "RandomWalking", so "Broom" is no longer the last action and may be
    // drawn again. The argument true reaches the script as the variable "silenty".
    gameInfo.SetScreenSaverMode(true);
    character.RunRandomAction(true);
    EXPECT_EQ(takeCalls(), "Screensaver_Garden Broom true");
}

TEST_F(CharacterLogic, ALogicThatQueuesNothingWaitsASecondAndDoesNotSpin)
{
    // The counter goes up before the error is raised, so a failing run is counted too. Setting the
    // garden function to nil makes sure that the third case finds nothing to call.
    ASSERT_EQ(luatest::runChunk("logicRuns = 0\n"
                                "function Lone_Logic() logicRuns = logicRuns + 1 end\n"
                                "function Lone_Dialog_Action() logicRuns = logicRuns + 1; error('boom') end\n"
                                "Lone_Garden_Logic = nil"),
              "");
    struct Case
    {
        const char* what;
        bool inGarden;
        int dialogState;
        const char* function;
        bool error;
    };
    for (const Case entry : {Case{"nothing queued", false, 0, "Lone_Logic", false},
                             Case{"a script error", false, 1, "Lone_Dialog_Action", true},
                             Case{"a missing function", true, 0, "Lone_Garden_Logic", true}}) {
        LogicCharacter character(entry.inGarden);
        // A name no other test uses: the line is written once per process.
        character.personName = "Lone";
        bind(character);
        character.dialogState = entry.dialogState;
        // Frames of the runner: the script is asked once, at the start, and the wait runs.
        character.Update(0.0f);
        // Ten frames of 0.02 s take 0.2 s from the one-second wait, which leaves the 0.8 s checked
        // below. If the script were asked again in each frame, the run counter would show it.
        for (int frame = 0; frame < 10; ++frame)
            character.Update(0.02f);
        ASSERT_EQ(character.actions.size(), 1u) << entry.what;
        EXPECT_NEAR(character.actions.front().time, 0.8f, 1e-4f) << entry.what;
        const std::string function = entry.function;
        EXPECT_EQ(log.count("\"" + function + "\" queued no action"), 1u) << entry.what;
        EXPECT_EQ(log.count("LUA: Error in call " + function + ": "), entry.error ? 1u : 0u) << entry.what;
    }
    // One run of "Lone_Logic" and one of "Lone_Dialog_Action"; the missing function adds none.
    EXPECT_EQ(luatest::globalString("logicRuns"), "2");

    // Asked again and again, the line stays one.
    LogicCharacter again(false);
    again.personName = "Lone";
    bind(again);
    // Clearing the queue makes RunLogic ask the script again. The function still queues nothing,
    // so the 1 is the one-second wait put in its place.
    for (int i = 0; i < 3; ++i) {
        again.ClearQueue();
        EXPECT_EQ(again.RunLogic(), 1);
    }
    EXPECT_EQ(log.count("\"Lone_Logic\" queued no action"), 1u);
}

TEST_F(CharacterLogic, CallWithACString)
{
    // The function returns two values that nobody wants. They would show up in the stack check at
    // the end if the call left them behind.
    ASSERT_EQ(luatest::runChunk("function Said(text) said = text; return 1, 2 end"), "");
    LogicCharacter character(true);
    character.CallLuaFunctionWithCString("Said", "hello");
    EXPECT_EQ(luatest::globalString("said"), "hello");
    // A null text reaches the script as an empty string, not as nil.
    character.CallLuaFunctionWithCString("Said", nullptr);
    EXPECT_EQ(luatest::globalString("said"), "");
    character.CallLuaFunctionWithCString("NoSuchFunction", "x");
    EXPECT_EQ(log.count("LUA: Error in call NoSuchFunction: "), 1u);
    // The stack is left as it was.
    EXPECT_EQ(lua_gettop(Lua::mainState), 0);
}

// The demo's own scripts give both characters a behaviour in every mode, without a script error.
TEST_F(CharacterLogic, TheDemoScriptsQueueABehaviourInEveryMode)
{
    lua_State* L = Lua::mainState;
    // The butler's day asks the estate too (its purchases, the rain), as the game's scripts can.
    lua_getglobal(L, "LP_GetPurchaseProgress");
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    // One function stands for all three sets here: they are registered together, so finding it
    // means the others are present too.
    if (!registered)
        Lua::module(L)[(ScriptInterface::CharacterFunctions(), ScriptInterface::EstateFunctions(),
                        ScriptInterface::UtilityFunctions())];
    ASSERT_EQ(luatest::runChunk("WriteLog = WriteLog or function() end"), "");
    const std::string data = QD_TEST_DATA_DIR;
    // The scripts are loaded after the recording script, so any function they define under the
    // same name replaces the recording one. On failure the error text is on top of the stack and
    // is printed.
    for (const char* script : {"/Dialog_Logic.lua", "/Velmer.lua", "/Person_Logic.lua"})
        ASSERT_EQ(luaL_dofile(L, (data + script).c_str()), 0) << lua_tostring(L, -1);

    // The first two entries change the global game state, which is why it is put back before each
    // round; the others change only the character. The last entry sets nothing and leaves the
    // plain logic.
    const std::vector<std::function<void(PeopleParent&)>> modes = {
        [](PeopleParent&) { gameInfo.SetScreenSaverMode(true); },
        [](PeopleParent&) { gameInfo.setLocalInt("ResetEndGameMode", 1); },
        [](PeopleParent& c) { c.mode = 3; },
        [](PeopleParent& c) { c.mode = 8; },
        [](PeopleParent& c) { c.SetTutorial("Tut1", false); },
        [](PeopleParent& c) { c.dialogState = 1; },
        [](PeopleParent&) {},
    };
    for (const bool inGarden : {true, false}) {
        for (std::size_t mode = 0; mode < modes.size(); ++mode) {
            gameInfo.SetScreenSaverMode(false);
            gameInfo.setLocalInt("ResetEndGameMode", 0);
            LittlePeople butler("LittlePeople", inGarden);
            butler.personName = "Velmer";
            Dog dog("Dog", inGarden);
            dog.personName = "Dog";
            // The scripts' functions can ask for the butler and the dog, so both are recorded and
            // the garden is selected before either is asked for a behaviour.
            ScriptCharacters::RecordGardenCharacters(&butler, &dog);
            ScriptCharacters::SelectGarden();
            for (PeopleParent* character : {static_cast<PeopleParent*>(&butler), static_cast<PeopleParent*>(&dog)}) {
                modes[mode](*character);
                EXPECT_GE(character->RunLogic(), 1) << character->personName << " mode case " << mode;
                // Not the one-second wait that stands in for a script that queued nothing.
                const PeopleParent::Action& first = character->actions.front();
                // The exact comparison with 1.0 works because no frame has run, so the wait has
                // not started to count down. A script's own wait of another length, or a longer
                // queue, passes.
                EXPECT_FALSE(character->actions.size() == 1 && first.kind == PeopleParent::Action::ActionWait &&
                             first.time == 1.0f)
                    << character->personName << " mode case " << mode;
            }
            // The addresses recorded above are those of two locals, so the reset comes while both
            // still exist.
            ScriptCharacters::reset();
        }
    }
    EXPECT_EQ(log.count("LUA: Error in call Velmer") + log.count("LUA: Error in call Dog"), 0u);
    EXPECT_EQ(log.count("queued no action"), 0u);
}
