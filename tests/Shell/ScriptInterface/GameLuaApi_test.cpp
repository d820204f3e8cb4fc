// The game's script interface: every global function and every "PeopleParent" method, called from
// Lua, with what reaches the character, the hall, the garden, the shop or the quests, and the result.
#include <gtest/gtest.h>

#include <regex>

#include "../GameState/GameStateSupport.h"
#include "ScriptRecorders.h"

#include "Core/App/Application.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "GUI/WidgetFactory.h"
#include "Shell/GameState/GameStateBindings.h"
#include "Shell/ScriptInterface/GameLuaApi.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/ScriptInterface/ScriptFunctions.h"
#include "Support/LuaTestSupport.h"
#include "Support/ScreenTestSupport.h"

using namespace scripttest;

namespace {

// The shop as the script interface sees it: it answers prices (ten times the number) and the
// garden time, and records what it is told.
class RecordingShop : public GUI::Widget
{
public:
    using GUI::Widget::Widget;
    void AcceptMessage(const Message& m) override { record("shop", "AcceptMessage", m); }
    // Records first and answers after, so a row's expected text shows the query even when the
    // answer is an empty message. The number in the data comes back times ten: GetPrice with 3
    // gives 30.
    Message QueryState(const Message& m) override
    {
        record("shop", "QueryState", m);
        if (m.is("GetPrice"))
            return Message(IntToString(ParseInt(m.getData().c_str()) * 10));
        // Lies between the limits 10 and 20 that the MakeTalkAboutSell rows pass; the first is
        // answered true and the other false.
        if (m.is("GetGardenTime"))
            return Message("12.5");
        return Message();
    }
};

// The type is registered before the file is loaded, because the layout names RecordingShop and the
// factory has to know how to build it. The ClearLayer test calls this a second time, after the
// first layer is gone.
void loadShopLayer()
{
    GUI::WidgetFactory::RegisterWidgetType("RecordingShop", GUI::WidgetFactory::creatorOf<RecordingShop>());
    filetest::writeFile("shop.xml", "<Layers><Layer name=\"Shop\"><Controls><RecordingShop name=\"Shop\"/>"
                                    "</Controls></Layer></Layers>");
    Core::GUIManager::LoadLayers("shop.xml");
}

// Formats what a row's call returned: numbers with up to six digits, points as "(x y)".
const char* const kShowHelper = R"(
    function show(v)
        if type(v) == 'number' then return string.format('%.6g', v) end
        if type(v) == 'userdata' and v.x ~= nil then return '(' .. v.x .. ' ' .. v.y .. ')' end
        return tostring(v)
    end
    function vs(t)
        local v = VariableSet()
        for k, x in pairs(t) do
            if type(x) == 'string' then v:setString(k, x)
            elseif type(x) == 'boolean' then v:setBool(k, x)
            else v:setInt(k, x) end
        end
        return v
    end
)";

} // namespace

class GameScriptInterface : public gamestate::GameStateTest
{
protected:
    void SetUp() override
    {
        luatest::openHost();
        lua_State* L = Lua::mainState;
        // The engine's interface is in already (openHost): the game's parts go in around it. Other
        // suites register some groups on the shared state, so each group goes in when it is missing.
        const auto missing = [L](const char* global) {
            // Pushes the global and pops it again, so the shared state's stack is as deep after
            // the question as before.
            lua_getglobal(L, global);
            const bool absent = lua_isnil(L, -1);
            lua_pop(L, 1);
            return absent;
        };
        if (missing("DataStore"))
            GameState::RegisterClasses(L);
        if (missing("GetPers"))
            Lua::module(L)[ScriptInterface::CharacterFunctions()];
        if (missing("IsRain"))
            Lua::module(L)[ScriptInterface::EstateFunctions()];
        if (missing("Div"))
            Lua::module(L)[ScriptInterface::UtilityFunctions()];
        if (missing("PeopleParent"))
            Lua::module(L)[ScriptInterface::PeopleParentClass()];
        if (missing("QuestAddText"))
            Lua::module(L)[ScriptInterface::QuestFunctions()];
        gameInfo.setSaveFolder(folder.path().string() + "/");
        gameInfo.AddNewPlayer("Tester");
        gameInfo.SetGardenProgress("01000000000000000000");
        // Comes after AddNewPlayer because lua_Info is bound to the store of the player active at
        // this moment.
        GameState::SetGlobals(L, gameInfo);
        ASSERT_EQ(luatest::runChunk(kShowHelper), "");

        setHallScriptLink(&hall);
        setGardenScriptLink(&garden);
        setQuestScriptLink(&quests);
        // Both scenes get their characters before one is selected. Starting in the garden is what
        // makes the first IsHall row false.
        ScriptCharacters::RecordGardenCharacters(&gardenButler, &gardenDog);
        ScriptCharacters::RecordHallCharacters(&hallButler, &hallDog);
        ScriptCharacters::SelectGarden();
        loadShopLayer();
        journal().clear();
    }
    void TearDown() override
    {
        // The links point to members of this fixture, so they are taken away while those members
        // still exist.
        setHallScriptLink(nullptr);
        setGardenScriptLink(nullptr);
        setQuestScriptLink(nullptr);
        ScriptCharacters::reset();
        gameInfo.SetScreenSaverMode(false);
        gameInfo.DeletePlayer("Tester");
        // P may still hold a character of this test. Clearing it and collecting at once lets Lua
        // release it before the recorders are destroyed.
        luatest::runChunk("P = nil; collectgarbage()");
        // The registry keeps its layers for the whole run; the test's shop goes with the test.
        Core::screen->Clear();
        Core::GUIManager::clear();
    }

    // Runs the row's code with r cleared; what reached the stand-ins, then " => " and show(r) when
    // the code set r.
    std::string call(const std::string& code)
    {
        journal().clear();
        const std::string error = luatest::runChunk("r = nil\n" + code + "\nrshown = r ~= nil and show(r) or ''");
        if (!error.empty())
            return "error: " + error;
        std::string text;
        for (const std::string& entry : journal())
            text += (text.empty() ? "" : " | ") + entry;
        const std::string result = luatest::globalString("rshown");
        // The arrow gets a space before it only when entries stand there: "=> true" alone,
        // "butler.RunRandomWalking(3,Hello) => true" after a call.
        if (!result.empty())
            text += (text.empty() ? "=> " : " => ") + result;
        return text;
    }

    bool logged(const std::string& text) const { return log.count(text) > 0; }

    struct Row
    {
        const char* code;
        const char* expected;
    };
    // Rows run in order on one state, so a row may depend on what an earlier one changed. A
    // mismatch is reported with its code and the remaining rows still run.
    void checkRows(std::initializer_list<Row> rows)
    {
        for (const Row& row : rows)
            EXPECT_EQ(call(row.code), row.expected) << row.code;
    }

    RecordingHall hall;
    RecordingGarden garden;
    RecordingQuests quests;
    RecordingButler gardenButler, hallButler;
    RecordingDog gardenDog, hallDog;
};

// The butler's functions add what the script leaves out: RunIdle(-1, 2, true) arrives with false
// and 1 appended, and LP_RunPlayWithDog() with true and an empty point. LP_KaminOff(true) goes to
// the hall at once, while false hangs the message on the end of the butler's last action.
TEST_F(GameScriptInterface, CharacterSelectionAndButlerRows)
{
    // Order matters at the top: the second row selects the hall, and the third goes back to the
    // garden for the rest. LP_getPos cuts the parts toward zero, so 10.9 and -3.7, as LP_getX and
    // LP_getY give them, become 10 and -3.
    checkRows({
        {"r = IsHall()", "=> false"},
        {"SelectHall(); r = IsHall()", "=> true"},
        {"SelectGarden(); r = GetPers('Velmer'):GetState()", "=> Walk"},
        {"r = GetPers('Dog'):InMainMenu()", "=> true"},
        {"r = LP_getPos()", "=> (10 -3)"},
        {"r = LP_getX()", "=> 10.9"},
        {"r = LP_getY()", "=> -3.7"},
        {"LP_SetPosition(IPoint(5, 6))", "butler.SetPosition((5 6))"},
        {"LP_WalkTo(IPoint(1, 2), 3, 1.5)", "butler.AddWalkAction((1 2),3,1.5)"},
        {"LP_WalkToObject('Broom', 'near', -1, 1)", "butler.AddWalkToObjectAction(Broom,near,-1,1)"},
        {"LP_AddTakeAction('Broom')", "butler.AddTakeAction(Broom)"},
        {"LP_AddDropAction('Broom')", "butler.AddDropAction(Broom)"},
        {"LP_PlayAnim('wave', 0.5, 2, true)", "butler.AddAnimByCountAction(wave,0.5,2,true)"},
        {"LP_PlayReversedAnim('wave', 1, 1, false)", "butler.AddReversedAnimByCountAction(wave,1,1,false)"},
        {"RunIdle(-1, 2, true)", "butler.AddWaitAction(-1,2,true,false,1)"},
        {"LP_AddAction(vs{name = 'sweep'})", "butler.AddParamAction({name=sweep})"},
        {"LP_FastFinishCurrentBehav()", "butler.FastFinishCurrentBehaviour(true)"},
        {"LP_SetNotShowPhraseTime(2)", "butler.SetNotShowPhraseTime(2)"},
        {"LP_PutInHouse(4)", "butler.PutInHouse(4)"},
        {"r = LP_RunRandomWalking(3, 'Hello')", "butler.RunRandomWalking(3,Hello) => true"},
        {"LP_RunHelloPlayer('door')", "butler.RunHelloPlayer(door)"},
        {"LP_RunPlayWithDog()", "butler.RunPlayWithDog(true,)"},
        {"LP_RunPlayWithDogInPoint('lawn')", "butler.RunPlayWithDog(true,lawn)"},
        {"LP_RunTalkWithDog('', 'Hi')", "butler.RunTalkWithDog(,Hi)"},
        {"LP_RunFeedDog('a')", "butler.RunFeedDog(a)"},
        {"LP_PlayButterfly('b')", "butler.PlayButterfly(b)"},
        {"LP_RunPiano('c')", "butler.RunPiano(c)"},
        {"LP_RunDrums('d')", "butler.RunDrums(d)"},
        {"LP_RunRockingChair('e')", "butler.RunRockingChair(e)"},
        {"LP_RunTalkPhone('f')", "butler.RunTalkPhone(f)"},
        {"LP_ShowDream('cake', true)", "butler.AddShowDreamAction(cake,true)"},
        {"LP_KaminOn(2.5)", "butler.AddEndMessageToLastAction(StartKaminFire/{time=2.5})"},
        {"LP_KaminOff(true)", "hall.AcceptMessage(StopKaminFire/)"},
        {"LP_KaminOff(false)", "butler.AddEndMessageToLastAction(StopKaminFire/)"},
        {"LP_ResetDialog()", "butler.AcceptMessage(ResetDialog/)"},
    });
}

// The argument types choose between the two forms of StartDialog: a string and a number go to the
// hall, while a string, a handler name and a number become a message to the shop widget. The last
// flag of Dog_WalkTo picks running over walking and is not passed on.
TEST_F(GameScriptInterface, TalkDialogueAndDogRows)
{
    checkRows({
        {"TalkPhrase('Phrase1')", "butler.AcceptMessage(TalkPhrase/Phrase1)"},
        {"LP_AddTalkAction(2, 'Hi', true)", "butler.AddTalk(TalkText/Hi{needAction=true},2)"},
        {"LP_AddUpToDownTalkAction(2, 'Hi', false)", "butler.AddTalk(TalkText/Hi{needAction=false upToDown=true},2)"},
        {"AddTalkWindowToLastAction(1, 'Hi')", "butler.AddMessageToLastAction(TalkText/Hi,1)"},
        {"AddPhraseToLastAction(1, 'P1')", "butler.AddMessageToLastAction(TalkPhrase/P1,1)"},
        {"LP_AddShowDreamCloudToLastAction(1, 'cake', 3)", "butler.AddMessageToLastAction(ShowDreamCloud/cake{time=3},1)"},
        {"LP_AddMessageToLastAction(Message('Custom', 'x'), 0.5)", "butler.AddMessageToLastAction(Custom/x,0.5)"},
        {"SetTalkActivePerson('Dog')", "garden.AcceptMessage(SetTalkActivePerson/Dog)"},
        {"StartDialog('Tree1', 2)", "hall.StartDialog(Tree1,2,)"},
        {"StartDialogWithPerson('Tree1', 2, 'Dog')", "hall.StartDialog(Tree1,2,Dog)"},
        {"StartDialog('Tree1', 'OnEnd', 1)", "shop.AcceptMessage(StartDialog/Tree1{EndHandler=OnEnd Fade=1})"},
        {"Dog_WalkTo(IPoint(1, 2), 1, 2, true)", "dog.AddRunAction((1 2),1,2)"},
        {"Dog_WalkTo(IPoint(1, 2), 1, 2, false)", "dog.AddWalkAction((1 2),1,2)"},
        {"Dog_RunRandomWalking(2)", "dog.RunRandomWalking(2)"},
        {"Dog_GoInKennel()", "dog.GoInKennel(1)"},
        {"Dog_PlayAnim('sit', 1, 1, false)", "dog.AddAnimByCountAction(sit,1,1,false)"},
        {"Dog_PlayReversedAnim('sit', 2, 3, true)", "dog.AddReversedAnimByCountAction(sit,2,3,true)"},
        {"Dog_ShowDreamIn('bone', 4, 5)", "dog.AcceptMessage(ShowDreamCloud/bone{time=3 x=4 y=5})"},
        {"Dog_FastFinishCurrentBehav()", "dog.FastFinishCurrentBehaviour(true)"},
        {"Dog_SetName('Rex'); r = gameInfo:getLocalString('DogName', '')", "=> Rex"},
    });
}

TEST_F(GameScriptInterface, EstateRows)
{
    // No Garden layer is on screen yet, so StartRain reaches the hall alone. Both
    // MakeTalkAboutSell rows ask the shop for the garden time, 12.5; the limit of 20 lies above it
    // and gives false.
    checkRows({
        {"r = IsRain()", "=> false"},
        {"r = IsNotPowerRain()", "=> true"},
        {"r = GetLostTimeRain()", "=> 2"},
        {"StartRain(10, 0, 0.5)", "hall.StartRain(10,0,0.5)"},
        {"r = KaminIsOn()", "=> true"},
        {"r = LanternIsOn('L1')", "=> true"},
        {"r = LP_GetPurchaseProgress('Kamin')", "=> 3"},
        {"SetNewPurchases(2)", "hall.SetNewPurchases(2)"},
        {"r = IsPurchaseExist('Kamin')", "=> true"},
        {"r = IsPurchaseExist('Mebel')", "=> false"},
        {"r = IsPurchaseExist('Rocket')", "=> false"},
        {"r = GetRandomGoodPurchase()", "=> 1"},
        {"r = GetRandomVeryGoodPurchase()", "=> 2"},
        {"r = GetRandomBadPurchase()", "=> 3"},
        {"r = GetRandomBadPurchaseFrom4()", "=> 4"},
        {"r = GetPrice(3)", "shop.QueryState(GetPrice/3) => 30"},
        {"math.randomseed(1); r = MakeTalkAboutSell(10, 1)", "shop.QueryState(GetGardenTime/) => true"},
        {"r = MakeTalkAboutSell(20, 0)", "shop.QueryState(GetGardenTime/) => false"},
    });
    EXPECT_TRUE(logged("No such purchase: Rocket"));

    // The garden's rain counts while its layer is on screen; the hall rains along.
    std::unique_ptr<Layer> gardenLayer = screentest::layerFromXml("<Layer name=\"Garden\"><Controls/></Layer>");
    // The screen gets a bare pointer and the unique_ptr keeps the ownership, so the screen must be
    // cleared before this test ends and the layer is deleted.
    Core::screen->pushLayer(gardenLayer.get());
    checkRows({
        {"r = IsRain()", "=> true"},
        {"StartRain(10, 0.5, 1)", "garden.StartRain(10,0.5,1) | hall.StartRain(10,0.5,1)"},
    });
    Core::screen->Clear();

    // A screensaver asks no shop: every price is 1000 and the butler never talks about a sale.
    gameInfo.SetScreenSaverMode(true);
    checkRows({
        {"r = GetPrice(3)", "=> 1000"},
        {"r = MakeTalkAboutSell(10, 0)", "=> false"},
    });
}

TEST_F(GameScriptInterface, QuestRows)
{
    filetest::writeFile("GameQuests.xml", "<GameQuests><quest name=\"Quest0\"/><quest name=\"Quest1\"/></GameQuests>");
    // StartQuest returns nothing itself; the "started" in its row comes from this function, which
    // it calls by the quest's name plus Start.
    ASSERT_EQ(luatest::runChunk("function Quest1Start() r = 'started' end"), "");
    // QuestCloseArea takes a number, a boolean or nothing, and the quests get 1 or 0. Missing
    // values become an empty name, 0 or false, and QuestItemGetX() gives the same -2 as for the
    // box. QuestSetLayer leaves no entry, so its effect is checked after the rows.
    checkRows({
        {"StartQuest('Quest1')", "quests.CreateQuest(Quest1) => started"},
        {"StartQuest('Nope')", ""},
        {"FinishQuest()", "quests.FinishQuest()"},
        {"QuestLockHint()", "quests.LockHint()"},
        {"QuestCloseArea(1)", "quests.CloseArea(1)"},
        {"QuestCloseArea(0)", "quests.CloseArea(0)"},
        {"QuestCloseArea(true)", "quests.CloseArea(1)"},
        {"QuestCloseArea()", "quests.CloseArea(0)"},
        {"QuestSetLayer('Garden')", ""},
        {"QuestAddText(vs{id = 't1', text = 'Txt'})", "quests.AddText(t1,Txt)"},
        {"QuestChangeText(vs{id = 't1', text = 'Txt2'})", "quests.ChangeText(t1,Txt2)"},
        {"QuestRemoveText(vs{id = 't1'})", "quests.RemoveText(t1)"},
        {"r = QuestTextExist(vs{id = 't1'})", "=> true"},
        {"QuestVelmerAddNeed(vs{need = 'Broom'})", "quests.VelmerAddNeed(Broom)"},
        {"QuestDogAddNeed(vs{need = 'Bone'})", "quests.DogAddNeed(Bone)"},
        {"QuestItemAddNeed(vs{name = 'key', need = 'Bone'})", "quests.ItemAddNeed(key,Bone)"},
        {"QuestItemSetWork(vs{name = 'key', work = true})", "quests.ItemSetWork(key,true)"},
        {"QuestItemSetPosition(vs{name = 'key', x = 3, y = 4})", "quests.ItemSetPosition(key,(3 4))"},
        {"r = QuestItemGetX(vs{name = 'key'})", "=> 3"},
        {"r = QuestItemGetY(vs{name = 'key'})", "=> -3"},
        {"r = QuestItemGetX(vs{name = 'box'})", "=> -2"},
        {"r = QuestItemGetY(vs{name = 'box'})", "=> 8"},
        {"QuestItemSetVisible(vs{name = 'key', visible = true})", "quests.ItemSetVisible(key,true,false)"},
        {"QuestItemUserGet(vs{name = 'key'})", "quests.ItemUserGet(key)"},
        {"QuestPermanentItemSetVisible('gate', true)", "quests.PermanentItemSetVisible(gate,true)"},
        // Halves round away from zero.
        {"r = QuestItemGetX(vs{name = 'half'})", "=> 11"},
        {"r = QuestItemGetY(vs{name = 'half'})", "=> -11"},
        // A missing argument reads as its kind's default.
        {"QuestItemSetVisible(vs{name = 'key'})", "quests.ItemSetVisible(key,false,false)"},
        {"QuestItemSetPosition(vs{name = 'key', x = 3})", "quests.ItemSetPosition(key,(3 0))"},
        {"QuestItemAddNeed()", "quests.ItemAddNeed(,)"},
        {"r = QuestTextExist()", "=> false"},
        {"r = QuestItemGetX()", "=> -2"},
        {"QuestPermanentItemSetVisible('gate')", "quests.PermanentItemSetVisible(gate,false)"},
        {"StartQuest()", ""},
    });
    EXPECT_EQ(ScriptInterface::questItemLayer(), "Garden");
    // The quests' layer is the process's: the quest tests after this one start in the hall.
    ASSERT_EQ(luatest::runChunk("QuestSetLayer('Hall')"), "");
    EXPECT_TRUE(logged("GameQuests.xml has no quest \"Nope\""));
}

TEST_F(GameScriptInterface, UtilityRows)
{
    // 141 characters with a single space, against 16: GetLongText is to log the first text's name
    // and leave out the second's.
    Core::ResourceManagerImpl::instance().addText({"LongText1", "", std::string(70, 'a') + " " + std::string(70, 'b')});
    Core::ResourceManagerImpl::instance().addText({"ShortText1", "", "short words only"});
    ASSERT_EQ(luatest::runChunk("function Helper() r = 'called' end"), "");
    // No clock gives month 13, so reading it back shows that GetPrevTime takes the month from the
    // stored values. The day is not stored here and has to equal today's.
    gameInfo.setLocalInt("Month", 13);
    // Div cuts toward zero, so -7 by 2 is -3 where flooring would give -4, and a divisor of 0
    // gives the dividend back. The lowest int by -1 has no int result; the row expects a large
    // positive number, not a wrapped one. Random is testable because 4 to 4 leaves one choice.
    // GetLongText stands before ClearAllTexts, which removes the texts it looks through.
    checkRows({
        {"LuaCallFunction('Helper')", "=> called"},
        {"LuaAssert('script says no')", ""},
        {"Log_WriteMessage('hello log')", ""},
        {"StartTimer(); GetTime('elapsed:')", ""},
        {"r = Random('bag', 4, 4)", "=> 4"},
        {"r = Div(7, 0)", "=> 7"},
        {"r = Div(-7, 2)", "=> -3"},
        {"r = Div(7, 2)", "=> 3"},
        {"r = Div(-2147483648, -1)", "=> 2.14748e+09"},
        {"r = AddPoints(IPoint(1, 2), IPoint(3, -5))", "=> (4 -3)"},
        // Parts at the int's ends stick there.
        {"r = AddPoints(IPoint(2147483647, 5), IPoint(1, 0))", "=> (2147483647 5)"},
        {"r = IPoint(0, 0) - IPoint(-2147483648, 0)", "=> (2147483647 0)"},
        {"r = IPoint(-2147483648, 1) + IPoint(-1, 0)", "=> (-2147483648 1)"},
        {"r = IPoint(2147483647, 0):Add(IPoint(2147483647, 0))", "=> (2147483647 0)"},
        {"r = IsStringConsistsNotOnlySpaces('')", "=> false"},
        {"r = IsStringConsistsNotOnlySpaces('   ')", "=> false"},
        {"r = IsStringConsistsNotOnlySpaces('\\t')", "=> true"},
        {"r = IsStringConsistsNotOnlySpaces(' a ')", "=> true"},
        {"t = GetCurTime(); r = t:getInt('Month') >= 1 and t:getInt('Month') <= 12 and t:getInt('Minute') < 60", "=> true"},
        {"r = GetPrevTime():getInt('Month') == 13 and GetPrevTime():getInt('Day') == GetCurTime():getInt('Day')", "=> true"},
        {"r = IsTextExist('LongText1')", "=> true"},
        {"GetLongText()", ""},
        {"ClearAllTexts(); r = IsTextExist('LongText1')", "=> false"},
        {"r = LoadLuaScripts()", ""},
        {"SetGlobalCompress(false)", ""},
        {"OpenBannerPath()", ""},
        {"gameInfo:setGlobalString('bannerPath', 'file:///etc/passwd'); OpenBannerPath()", ""},
    });
    EXPECT_TRUE(logged("script says no"));
    EXPECT_TRUE(logged("hello log"));
    EXPECT_TRUE(std::regex_search(log.text(), std::regex("elapsed:[0-9]"))); // no space before the number
    EXPECT_TRUE(logged("LongText1"));
    EXPECT_FALSE(logged("ShortText1"));
    EXPECT_TRUE(logged("file:///etc/passwd"));
}

// The character calls as methods on an object from GetPers. Some are short forms: Wait(2) arrives
// as a wait action with -1, false, false and 1 filled in, and AddTalkWindowToLastAction as a
// TalkText message. Scripts must spell names exactly as registered, FastFinishCurrentBehaviuor
// included.
TEST_F(GameScriptInterface, PeopleParentMethods)
{
    // P is a global of the shared state, so it lives across the rows, each of which is a chunk of
    // its own; TearDown clears it.
    ASSERT_EQ(luatest::runChunk("P = GetPers('Velmer')"), "");
    checkRows({
        {"P:AcceptMessage(Message('Hi', 'there'))", "butler.AcceptMessage(Hi/there)"},
        {"P:FastFinishCurrentBehaviuor(false)", "butler.FastFinishCurrentBehaviour(false)"},
        {"P:AddEndMessageToLastAction(Message('E'))", "butler.AddEndMessageToLastAction(E/)"},
        {"P:AddStartMessageToLastAction(Message('S'))", "butler.AddStartMessageToLastAction(S/)"},
        {"P:AddMessageToLastAction(Message('M'), 2)", "butler.AddMessageToLastAction(M/,2)"},
        {"P:AddTalkWindowToLastAction(1, 'Hi')", "butler.AddMessageToLastAction(TalkText/Hi,1)"},
        {"P:Wait(2)", "butler.AddWaitAction(2,-1,false,false,1)"},
        {"P:RunRandomAction(true)", "butler.RunRandomAction(true)"},
        {"r = P:RunTalkingAboutPurchase('strange')", "butler.RunTalkingAboutPurchase(strange) => true"},
        {"P:WaitText()", "butler.WaitText()"},
        {"P:WaitOtherPerson()", "butler.WaitOtherPerson()"},
        {"P:AddTakeAction('Broom')", "butler.AddTakeAction(Broom)"},
        {"P:AddDropAction('Broom')", "butler.AddDropAction(Broom)"},
        {"P:AddDropActionInPoint('Broom', 'p1', 1)", "butler.AddDropActionInPoint(Broom,p1,1)"},
        {"P:AddAnimByCountAction('a', 1, 2, false)", "butler.AddAnimByCountAction(a,1,2,false)"},
        {"P:SetPosition(IPoint(1, 1))", "butler.SetPosition((1 1))"},
        {"r = P:RunNewAction()", "=> true"},
        {"P:RunGoInHouse('t', 2)", "butler.RunGoInHouse(t,2)"},
        {"r = P:InMainMenu()", "=> true"},
        {"P:ClearTalkAction(0.5)", "butler.ClearTalkAction(0.5)"},
        {"P:ClearAllText(0.5)", "butler.ClearAllText(0.5)"},
        {"P:AddTalkText('T')", "butler.AddTalkText(T)"},
        {"P:AddTalkTextByTime('T', 2)", "butler.AddTalkTextByTime(T,2)"},
        {"P:AddTalkActionByTime('T', 2)", "butler.AddTalkActionByTime(T,2)"},
        {"P:AddTextToFirstAction('T')", "butler.AddTextToFirstAction(T)"},
        {"P:SetTutorial('tut', true)", "butler.SetTutorial(tut,true)"},
        {"P:ResetTutorial('tut')", "butler.ResetTutorial(tut)"},
        {"r = P:GetState()", "=> Walk"},
    });
}

TEST_F(GameScriptInterface, WrongArgumentsListTheCandidates)
{
    const std::string error = call("StartDialog('Tree1')");
    EXPECT_NE(error.find("No matching overload found, candidates:"), std::string::npos) << error;
    EXPECT_NE(error.find("StartDialog(string, number)"), std::string::npos) << error;
    EXPECT_NE(error.find("StartDialog(string, string, number)"), std::string::npos) << error;
    EXPECT_NE(call("Div(1, 'x')").find("Div(number, number)"), std::string::npos);
    EXPECT_NE(call("LP_WalkTo(1, 2, 3)").find("LP_WalkTo(IPoint, number, number)"), std::string::npos);
    EXPECT_TRUE(journal().empty()); // the game function is not entered
}

TEST_F(GameScriptInterface, CharacterCallsWithoutACharacterLogAndDoNothing)
{
    ScriptCharacters::reset(); // nothing selected, nothing recorded
    // The neutral answers keep their kind, so a script can go on: a point of (0 0), false, or nil,
    // which shows as an empty text.
    checkRows({
        {"LP_WalkTo(IPoint(1, 2), 3, 1)", ""},
        {"r = LP_getPos()", "=> (0 0)"},
        {"r = GetPers('Velmer')", ""},
        {"r = LP_RunRandomWalking(1, '')", "=> false"},
        {"Dog_GoInKennel()", ""},
    });
    EXPECT_TRUE(logged("LP_WalkTo: no butler is selected"));
    EXPECT_TRUE(logged("Dog_GoInKennel: no dog is selected"));

    // An unknown person (the name is exact and case-sensitive) is reported; the script gets nil.
    ScriptCharacters::SelectGarden();
    EXPECT_EQ(call("r = tostring(GetPers('velmer'))"), "=> nil");
    EXPECT_TRUE(logged("No such person us velmer"));
}

TEST_F(GameScriptInterface, ACharacterItsSceneDestroyedIsAScriptErrorNotACrash)
{
    // On the heap, and not one of the fixture's members, so that the test can destroy it while Lua
    // still holds P.
    auto butler = std::make_unique<RecordingButler>();
    ScriptCharacters::RecordGardenCharacters(butler.get(), nullptr);
    ScriptCharacters::SelectGarden();
    ASSERT_EQ(luatest::runChunk("P = GetPers('Velmer')"), "");
    butler.reset();
    // The two ways in differ: a method on the dead character raises a script error, while the LP_
    // function does nothing and raises none.
    EXPECT_NE(call("P:Wait(1)").find("destroyed"), std::string::npos);
    EXPECT_EQ(call("LP_PutInHouse(1)"), "");
}

TEST_F(GameScriptInterface, SubsystemsNotInTheGameAnswerNeutrallyAndLogOnce)
{
    setHallScriptLink(nullptr);
    setGardenScriptLink(nullptr);
    setQuestScriptLink(nullptr);
    // KaminIsOn runs twice in one row so that the count of 1 below shows the report is not
    // repeated. Without linked quests QuestItemGetX gives 0, not the -2 that the quest rows get
    // for a missing name.
    checkRows({
        {"r = KaminIsOn(); r = KaminIsOn()", "=> false"},
        {"r = GetRandomGoodPurchase()", "=> 0"},
        {"r = GetLostTimeRain()", "=> 0"},
        {"r = QuestItemGetX(vs{name = 'key'})", "=> 0"},
    });
    EXPECT_EQ(log.count("Hall::IsKaminOn: not available yet"), 1);
    EXPECT_TRUE(logged("Garden::GetRandomGoodPurchase: not available yet"));
}

TEST_F(GameScriptInterface, ClearLayerDeletesEveryLayerAndEmptiesTheScreen)
{
    ASSERT_TRUE(Core::GUIManager::hasLayer("Shop"));
    Core::screen->pushLayer("Shop");
    // No application exists here, so the layer is deleted within the call itself.
    EXPECT_EQ(call("ClearLayer()"), "");
    EXPECT_FALSE(Core::screen->isLayerOnScreen("Shop"));
    EXPECT_FALSE(Core::GUIManager::hasLayer("Shop"));

    // With an application running (a handler of the layer may be calling), the screen and the
    // registry let go at once and the layers are deleted at the end of the frame.
    loadShopLayer();
    {
        // ClearLayer defers the deletion once an application exists. The block ends the
        // application's life before TearDown clears the screen and the registry.
        Core::Application application(nullptr, 0, false, nullptr);
        application.saveCaches = false;
        Core::screen->pushLayer("Shop");
        // Follows the layer's life without prolonging it; it expires when the layer is deleted.
        const std::weak_ptr<void> shop = Core::GUIManager::getLayer("Shop")->lifeLink();
        EXPECT_EQ(call("ClearLayer()"), "");
        EXPECT_FALSE(Core::screen->isLayerOnScreen("Shop"));
        EXPECT_FALSE(Core::GUIManager::hasLayer("Shop"));
        EXPECT_FALSE(shop.expired());
        ScriptInterface::RunDeferredWork();
        EXPECT_TRUE(shop.expired());
    }
}

// The game's parts, the engine's and the globals go in in their order: the engine's registration
// sees the game's classes and functions but not yet the globals, and "lua_Info" is the store of
// the player active then, whatever happens to the players later.
TEST_F(GameScriptInterface, RegistrationOrderAndTheScriptStoreOfAFreshInstall)
{
    // A store of its own with no player, unlike the global gameInfo, where SetUp has added Tester.
    GameInfo fresh;
    fresh.setSaveFolder(folder.path().string() + "/");
    // A new state, because the shared one already has the names whose arrival the test watches.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    std::string seen;
    // The callback runs between the game's registration and the setting of the globals. It notes
    // which names exist at that point, then registers the engine's interface.
    ScriptInterface::RegisterGameLuaApi(L, fresh, [&] {
        for (const char* name : {"IsHall", "OpenBannerPath", "DataStore", "PeopleParent", "GameInfo", "LuaCallFunction",
                                 "gameInfo", "lua_Info"}) {
            lua_getglobal(L, name);
            seen += std::string(name) + (lua_isnil(L, -1) ? "- " : "+ ");
            lua_pop(L, 1);
        }
        Lua::RegisterEngineApi(L);
    });
    EXPECT_EQ(seen, "IsHall+ OpenBannerPath+ DataStore+ PeopleParent+ GameInfo+ LuaCallFunction+ gameInfo- lua_Info- ");

    // The coins are set before any player exists and are still there after the first is added,
    // since lua_Info stays on the same store: 5 + 1 = 6, with one player, gives "First 6 1".
    const char* script = R"(
        lua_Info:setInt('coins', 5)
        assert(gameInfo:NoPlayers())
        assert(gameInfo:AddNewPlayer('First'))
        lua_Info:setInt('coins', lua_Info:getInt('coins', 0) + 1)
        result = gameInfo:getName() .. ' ' .. lua_Info:getInt('coins', 0) .. ' ' .. gameInfo:getNumberOfPlayers()
    )";
    ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
    lua_getglobal(L, "result");
    EXPECT_STREQ(lua_tostring(L, -1), "First 6 1");
    // Closed while fresh is still alive, because the state's globals refer to it.
    lua_close(L);
}
