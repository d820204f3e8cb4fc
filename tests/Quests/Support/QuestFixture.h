/*
 * Quest tests derive from the fixture here, start a quest from XML text, step it with fixed frames
 * and compare the journal with the expected lines. The journal is the Lua table questCalls: script
 * callbacks append to it directly, and the C++ message recorders append through a small Lua chunk,
 * which keeps both kinds in one true order. SetUp therefore creates the Lua state and the table
 * before it loads the layers whose widgets write there. Reading the journal empties it, so each
 * check sees only what happened since the last one. TearDown clears the state that quests,
 * scripts, input and layers share between tests.
 */
#pragma once
// What quest tests stand on: the scene-object fixture (recording device, pictures in memory,
// recorded sounds, effects), the quest effects, the layers "Shop", "Hall" and "Garden" with widgets
// that record what they are told, and quest callbacks that record their calls. Messages and script
// calls go into one journal, in order: "Quest1Start()", "Quest1ItemMerge({A,B})", "Shop:EndQuestMode/Quest1".
#include "Core/App/InputState.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Garden/Support/SceneTestSupport.h"
#include "Quests/QuestItem.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestRegistry.h"
#include "Shell/GameState/GameStateBindings.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Support/LuaTestSupport.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace questtest {

inline void journal(const std::string& entry)
{
    // The level-two long bracket lets an entry hold quotes, backslashes or "]]" unescaped; only
    // "]==]" inside the entry would end the string early.
    const std::string chunk = "table.insert(questCalls, [==[" + entry + "]==])";
    EXPECT_EQ(luatest::runChunk(chunk), "");
}

// A widget that writes "<its name>:publisher/data" into the journal.
class MessageRecorder : public GUI::Widget
{
public:
    explicit MessageRecorder(const std::string& name, const TiXmlElement* element = nullptr) : GUI::Widget(name, element)
    {
    }
    void AcceptMessage(const Message& message) override
    {
        journal(getName() + ":" + message.getPublisher() + (message.getData().empty() ? "" : "/" + message.getData()));
    }
};

// The quest effects; none ends by itself.
constexpr const char* kQuestEffects =
    "<Effects version=\"2\">"
    "<Effect name=\"QuestPickItem\"><ParticleSystem numOfParticles=\"1\"/></Effect>"
    "<Effect name=\"QuestFlyEffect\"><ParticleSystem numOfParticles=\"1\"/></Effect>"
    "<Effect name=\"QuestUseFromArea\"><ParticleSystem numOfParticles=\"1\"/></Effect>"
    "<Effect name=\"QuestWrongUseFromArea\"><ParticleSystem numOfParticles=\"1\"/></Effect>"
    "<Effect name=\"Sparkle\"><ParticleSystem numOfParticles=\"1\"/></Effect>"
    "</Effects>";

// Every callback a quest named "Quest1".."Quest4" may call records itself with its arguments; a
// data store shows as {name1,name2} or {name}.
inline std::string callbackChunk()
{
    // show() tries "name" first and falls back to the pair name1 and name2, so a store without any
    // of them prints as "{,}". select('#', ...) counts nil arguments too, so a trailing nil still
    // appears as "nil" instead of vanishing from the line.
    std::string code = "questCalls = {}\n"
                       "local function show(v)\n"
                       "  if type(v) == 'userdata' then\n"
                       "    local n = v:getString('name', '')\n"
                       "    if n ~= '' then return '{' .. n .. '}' end\n"
                       "    return '{' .. v:getString('name1', '') .. ',' .. v:getString('name2', '') .. '}'\n"
                       "  end\n"
                       "  return tostring(v)\n"
                       "end\n"
                       "function questRecord(name, ...)\n"
                       "  local parts = {}\n"
                       "  for i = 1, select('#', ...) do parts[i] = show(select(i, ...)) end\n"
                       "  table.insert(questCalls, name .. '(' .. table.concat(parts, ',') .. ')')\n"
                       "end\n"
                       "function AfterQuest(...) questRecord('AfterQuest', ...) end\n";
    // Four quests times eighteen suffixes define 72 global functions, for example Quest2ItemMerge.
    // A callback that a quest calls under a name outside this list leaves no line in the journal.
    for (const char* quest : {"Quest1", "Quest2", "Quest3", "Quest4"})
        for (const char* suffix :
             {"Start", "Finish", "ItemUserGet", "ItemMouseDown", "ItemMerge", "ItemActivate", "AtOnceItemActivate",
              "ItemWrongActivate", "ItemWrongNumberActivate", "ItemEnd", "ClickOnVelmer", "VelmerWrongItemActivate",
              "VelmerWrongNumberItem", "VelmerUseItem", "ClickOnDog", "DogWrongItemActivate", "DogWrongNumberItem",
              "DogUseItem"})
            code += std::string("function ") + quest + suffix + "(...) questRecord('" + quest + suffix + "', ...) end\n";
    return code;
}

class QuestTest : public scenetest::SceneObjectTest
{
protected:
    void SetUp() override
    {
        SceneObjectTest::SetUp();
        // The effects library is shared by the whole process, so what an earlier test loaded is
        // dropped before this set goes in.
        EffectsLibrary::Clear();
        filetest::writeFile("quest_fx.xml", kQuestEffects);
        ASSERT_TRUE(EffectsLibrary::Load("quest_fx.xml", "Common"));
        luatest::openHost();
        // The global DataStore tells whether this Lua state already has the game's classes; they
        // are registered only if it is missing. The lookup pushes one value even when it is nil,
        // hence the pop in both cases.
        lua_getglobal(Lua::mainState, "DataStore");
        const bool bound = !lua_isnil(Lua::mainState, -1);
        lua_pop(Lua::mainState, 1);
        if (!bound)
            GameState::RegisterClasses(Lua::mainState);
        ASSERT_EQ(luatest::runChunk(callbackChunk()), "");
        // The type has to be known to the factory before LoadLayers runs, because the layer file
        // below uses it as an element name.
        GUI::WidgetFactory::RegisterWidgetType("QuestMessageRecorder", GUI::WidgetFactory::creatorOf<MessageRecorder>());
        filetest::writeFile("quest_layers.xml",
                            "<Layers>"
                            "<Layer name='Shop'><Controls><QuestMessageRecorder name='Shop'/></Controls></Layer>"
                            "<Layer name='Hall'><Controls><QuestMessageRecorder name='Hall'/></Controls></Layer>"
                            "<Layer name='Garden'><Controls><QuestMessageRecorder name='Garden'/></Controls></Layer>"
                            "</Layers>");
        Core::GUIManager::LoadLayers("quest_layers.xml");
        for (const char* picture : {"tool", "vase", "box", "look0", "look1", "look2", "part", "result"})
            textures.add(picture, 40, 20);
        Core::InputState::reset();
        // A fixed seed makes random choices repeat from run to run.
        math::srand(1);
    }

    void TearDown() override
    {
        // A loop, because another quest may be the running one after the first has ended. Ended
        // quests are freed only after that, and the base fixture with its device and pictures goes
        // last.
        while (Quest::runningQuest())
            Quest::EndRunningQuest();
        Quest::FreeEndedQuests();
        Quest::itemTable().clear();
        Quest::permanentItems().clear();
        ScriptCharacters::reset();
        Core::InputState::reset();
        Core::GUIManager::clear();
        SceneObjectTest::TearDown();
    }

    // Writes "GameQuests.xml" with the quests' elements and starts the named quest.
    Quest::Manager& start(const std::string& quests, const std::string& name = "Quest1")
    {
        // The file is replaced on each call, so a test that needs several quests passes all their
        // elements in one string.
        filetest::writeFile("GameQuests.xml", "<Quests>" + quests + "</Quests>");
        Quest::StartQuest(name);
        EXPECT_NE(Quest::runningQuest(), nullptr);
        return *Quest::runningQuest();
    }

    // The journal so far, emptied.
    std::vector<std::string> calls()
    {
        // Joining and emptying happen in one chunk, so no entry can slip in between. The text is
        // then split at line feeds: "A\nB" gives A with begin moving to 2, then B with begin at
        // the size 3. An empty journal gives no lines, and an entry that itself held a line feed
        // would come back as two.
        EXPECT_EQ(luatest::runChunk("questCallText = table.concat(questCalls, '\\n'); questCalls = {}"), "");
        std::vector<std::string> lines;
        const std::string text = luatest::globalString("questCallText");
        std::size_t begin = 0;
        while (begin < text.size()) {
            const std::size_t end = text.find('\n', begin);
            lines.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
            begin = end == std::string::npos ? text.size() : end + 1;
        }
        return lines;
    }

    // The quest's frames of dt seconds, n times.
    static void run(Quest::Manager& quest, float seconds, float dt = 0.05f)
    {
        // The small margin absorbs float error in the running sum, which could otherwise add a
        // frame. 0.1 seconds at 0.05 gives two updates; a time that is no multiple is rounded up,
        // so 0.12 gives three.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
            quest.Update(dt);
    }

    std::vector<std::string> soundCalls()
    {
        std::vector<std::string> taken;
        // Swapping with an empty vector hands the calls out and clears the recorder in one step,
        // so the next check starts from nothing.
        taken.swap(sounds.calls);
        return taken;
    }
};

} // namespace questtest
