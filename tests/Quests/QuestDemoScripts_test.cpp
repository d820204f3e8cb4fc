// The demo quests' scripts keep the quest panel's text lines saying what is left to do: played
// through in several orders, every quest shows at least one line after each step until it
// finishes, never more lines than the panel holds (three), and no line asks for what a step did. The scripts run in a Lua state of
// their own, with the quest functions they call answered by stand-ins that keep the lines as the
// quest does (an id added once, changed everywhere, removed once).
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Quests/Support/DemoDataText.h"

namespace {

constexpr const char* kStandIns = R"(
lines, finished, failures = {}, false, {}
local function find(id)
  for i, line in ipairs(lines) do if line.id == id then return i end end
end
VariableSet = function()
  local v = {values = {}}
  function v:setBool(k, x) self.values[k] = x end
  v.setInt, v.setString = v.setBool, v.setBool
  function v:getString(k, d) local x = self.values[k] if x == nil then return d or '' end return x end
  return v
end
function QuestAddText(v)
  if not find(v:getString('id')) then table.insert(lines, {id = v:getString('id'), text = v:getString('text')}) end
end
function QuestChangeText(v)
  for _, line in ipairs(lines) do if line.id == v:getString('id') then line.text = v:getString('text') end end
end
function QuestRemoveText(v) local i = find(v:getString('id')) if i then table.remove(lines, i) end end
function QuestTextExist(v) return find(v:getString('id')) ~= nil end
function FinishQuest() finished = true end
local function nothing() end
for _, name in ipairs({'WriteLog', 'QuestItemSetVisible', 'QuestItemSetWork', 'QuestItemSetPosition',
    'QuestItemAddNeed', 'QuestVelmerAddNeed', 'QuestDogAddNeed', 'QuestPermanentItemSetVisible',
    'QuestCloseArea', 'QuestLockHint', 'QuestSetLayer', 'StartQuest', 'ShopSwitchScene'}) do
  _G[name] = nothing
end
function QuestItemGetX() return 0 end
QuestItemGetY = QuestItemGetX
function IPoint(x, y) return {x = x, y = y} end
function PersonOf() return nil end
gameInfo = {setLocalString = nothing, SetShowHistory = nothing}
-- A callback's data store: the item and the item used on it, or the item that ended.
function pair(a, b) local v = VariableSet() v:setString('name1', a) v:setString('name2', b or '') return v end
function ended(a) local v = VariableSet() v:setString('name', a) return v end
-- The task a step does: its line no longer asks for it (a line read "Cut a rose" after the rose was cut).
doneBy = {['wrench taken'] = 'Quest1TextDoor', ['door opened'] = 'Quest1TextDoorWrench',
  ['pipe mended'] = 'Quest1TextPipe', ['tap gone'] = 'Quest1TextTap', ['coin given'] = 'Quest1TextDog',
  ['vase given'] = 'Quest1TextVelmer', ['rose cut'] = 'Quest2TextRose', ['rose taken'] = 'Quest2TextTakeRose',
  ['bouquet tied'] = 'Quest2TextBouquet', ['plank 3'] = 'Quest3TextPlanks', ['fire lit'] = 'Quest4TextFire',
  ['bone given'] = 'Quest4TextDog'}
-- One step of the player's, then what the panel says.
function step(label, call)
  call()
  if #lines == 0 and not finished then table.insert(failures, 'no line after ' .. label) end
  if #lines > 3 then table.insert(failures, #lines .. ' lines after ' .. label) end
  for _, line in ipairs(lines) do
    if line.text == doneBy[label] then table.insert(failures, line.text .. ' still shown after ' .. label) end
  end
end
)";

// A quest played through: each step a label and the Lua call it makes.
struct Road {
    // Used only in the failure messages, to tell which road went wrong.
    const char* name;
    // The label is also the key into doneBy. With 'rose cut' step() checks that no line still
    // reads 'Quest2TextRose'; a label without an entry skips that check silently, so renaming one
    // here means renaming it there. Labels are put between single quotes in Lua and so cannot
    // contain one.
    std::vector<std::pair<const char*, const char*>> steps;
};

const std::vector<Road>& roads()
{
    // The steps call the scripts' callbacks directly and nothing here keeps track of what the
    // player holds, so a step can stand without the one that would come before it in play: the
    // second road gives the vase with no step that takes it. What matters is the order in which
    // tasks are done, and that the last step of each road finishes the quest.
    static const std::vector<Road> all = {
        {"Quest1 as the story's test plays it",
         {{"start", "Quest1Start()"},
          {"wrench taken", "Quest1ItemUserGet('Wrench')"},
          {"door opened", "Quest1ItemActivate(pair('Door', 'Wrench'))"},
          {"patch taken", "Quest1ItemUserGet('Patch')"},
          {"pipe mended", "Quest1ItemActivate(pair('Pipe', 'Patch'))"},
          {"tap clicked", "Quest1ItemActivate(pair('Tap'))"},
          {"tap gone", "Quest1ItemEnd(ended('Tap'))"},
          {"vase taken", "Quest1ItemUserGet('Vase')"},
          {"vase given", "Quest1VelmerUseItem('Vase')"},
          {"chest opened", "Quest1ItemMouseDown('Chest')"},
          {"ring taken", "Quest1ItemUserGet('Ring')"},
          {"coin taken", "Quest1ItemUserGet('Coin')"},
          {"coin given", "Quest1DogUseItem('Coin')"}}},
        {"Quest1 wishes first",
         {{"start", "Quest1Start()"},
          {"chest opened", "Quest1ItemMouseDown('Chest')"},
          {"ring taken", "Quest1ItemUserGet('Ring')"},
          {"coin taken", "Quest1ItemUserGet('Coin')"},
          {"coin given", "Quest1DogUseItem('Coin')"},
          {"vase given", "Quest1VelmerUseItem('Vase')"},
          {"door opened", "Quest1ItemActivate(pair('Door', 'Wrench'))"},
          {"pipe mended", "Quest1ItemActivate(pair('Pipe', 'Patch'))"},
          {"tap gone", "Quest1ItemEnd(ended('Tap'))"}}},
        {"Quest1 the door and the pipe, then the wishes",
         {{"start", "Quest1Start()"},
          {"door opened", "Quest1ItemActivate(pair('Door', 'Wrench'))"},
          {"chest opened", "Quest1ItemMouseDown('Chest')"},
          {"pipe mended", "Quest1ItemActivate(pair('Pipe', 'Patch'))"},
          {"tap gone", "Quest1ItemEnd(ended('Tap'))"},
          {"coin given", "Quest1DogUseItem('Coin')"},
          {"vase given", "Quest1VelmerUseItem('Vase')"}}},
        {"Quest2",
         {{"start", "Quest2Start()"},
          {"scissors taken", "Quest2ItemUserGet('Scissors')"},
          {"rose cut", "Quest2ItemActivate(pair('RoseBush', 'Scissors'))"},
          {"rose taken", "Quest2ItemUserGet('Rose')"},
          {"ribbon taken", "Quest2ItemUserGet('Ribbon')"},
          {"bouquet tied", "Quest2ItemUserGet('Bouquet')"},
          {"bouquet given", "Quest2VelmerUseItem('Bouquet')"}}},
        {"Quest3",
         {{"start", "Quest3Start()"},
          {"plank 1", "Quest3ItemUserGet('Plank1')"},
          {"plank 2", "Quest3ItemUserGet('Plank2')"},
          {"plank 3", "Quest3ItemUserGet('Plank3')"},
          {"bird house hung", "Quest3ItemActivate(pair('OldTree', 'BirdHouse'))"}}},
        {"Quest4 fire first",
         {{"start", "Quest4Start()"},
          {"matches taken", "Quest4ItemUserGet('Matches')"},
          {"bone taken", "Quest4ItemUserGet('DogBone')"},
          {"fire lit", "Quest4ItemActivate(pair('Logs', 'Matches'))"},
          {"bone given", "Quest4DogUseItem('DogBone')"}}},
        {"Quest4 dog first",
         {{"start", "Quest4Start()"},
          {"bone taken", "Quest4ItemUserGet('DogBone')"},
          {"bone given", "Quest4DogUseItem('DogBone')"},
          {"matches taken", "Quest4ItemUserGet('Matches')"},
          {"fire lit", "Quest4ItemActivate(pair('Logs', 'Matches'))"}}},
    };
    return all;
}

// Runs a chunk and returns its error text, or an empty string when it succeeded, so that callers
// can compare with "" and have a failing check print the Lua message.
std::string run(lua_State* L, const std::string& chunk)
{
    if (luaL_dostring(L, chunk.c_str()) == 0)
        return "";
    // The text is copied before the pop, because Lua may free it once it has left the stack. An
    // error value that is neither a string nor a number gives a null pointer and becomes "?".
    std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return error;
}

// Evaluates an expression by assigning it to the Lua global "result" and reading that back. The
// expression has to give a string or a number; anything else, nil and booleans included, comes
// back as an empty string.
std::string globalString(lua_State* L, const char* expression)
{
    EXPECT_EQ(run(L, std::string("result = ") + expression), "");
    lua_getglobal(L, "result");
    std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return text;
}

} // namespace

TEST(QuestDemoScripts, EveryQuestAlwaysSaysWhatIsLeftToDoInLinesThePanelHolds)
{
    for (const Road& road : roads()) {
        // A new state for each road starts it with no lines, no failures and "finished" false, and
        // without what the scripts remembered from the road before. The pointer closes the state
        // even when an ASSERT leaves the test early.
        const std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
        lua_State* L = state.get();
        luaL_openlibs(L);
        ASSERT_EQ(run(L, kStandIns), "");
        // Every quest's script is loaded although a road plays one quest, so a script that
        // overwrites a global another one needs shows up here.
        for (const char* script : {"GameQuestLuaApi.lua", "GameQuest1.lua", "GameQuest2.lua", "GameQuest3.lua",
                                   "GameQuest4.lua"})
            ASSERT_EQ(run(L, demoText(script)), "") << script;
        // The call is wrapped in a function so that step() can run it and then look at the panel,
        // for example step('rose cut', function() Quest2ItemActivate(pair('RoseBush', 'Scissors'))
        // end). A Lua error ends the whole test, as the steps after it would start from a
        // half-done state.
        for (const auto& [label, call] : road.steps)
            ASSERT_EQ(run(L, std::string("step('") + label + "', function() " + call + " end)"), "")
                << road.name << ": " << label;
        // The failures are joined into one string, so a road reports all its wrong steps together.
        EXPECT_EQ(globalString(L, "table.concat(failures, '; ')"), "") << road.name;
        // tostring is needed because a Lua boolean read as a string gives a null pointer, which
        // globalString would turn into an empty string.
        EXPECT_EQ(globalString(L, "tostring(finished)"), "true") << road.name << " does not end";
    }
}
