// Scripts reach the game state through "gameInfo" and the scripts' store "lua_Info".
#include "GameStateSupport.h"

#include "Shell/GameState/GameStateBindings.h"
#include "Support/LuaTestSupport.h"

using gamestate::GameStateTest;

// Runs one script against a real game state and then checks both the script's result and the C++
// object. The fixture owns the state, so the order matters: classes are registered, the globals
// are set from the test body, and the script's references are dropped before the state is
// destroyed.
class GameStateBindings : public GameStateTest
{
protected:
    void SetUp() override
    {
        luatest::openHost();
        // The lookup shows whether the classes are registered already, so a Lua state that has
        // them is not given them twice; the pop keeps the stack balanced.
        lua_getglobal(Lua::mainState, "DataStore");
        const bool registered = !lua_isnil(Lua::mainState, -1);
        lua_pop(Lua::mainState, 1);
        if (!registered)
            GameState::RegisterClasses(Lua::mainState);
    }
    void TearDown() override
    {
        // The test's game state goes away with the test: scripts must not keep it.
        luatest::runChunk("gameInfo = nil; lua_Info = nil; collectgarbage()");
    }
    std::unique_ptr<GameInfo> info = makeGameInfo();
};

TEST_F(GameStateBindings, ScriptsUseTheGameStateAndKeepTheirStoreAfterItsPlayerGoes)
{
    info->AddNewPlayer("Anna");
    GameState::SetGlobals(Lua::mainState, *info);
    ASSERT_EQ(luatest::runChunk(R"(
        lua_Info:setInt("coins", 12)
        lua_Info:addArrayElem("items", "key")
        assert(gameInfo:AddNewPlayer("Bob"))
        assert(not gameInfo:AddNewPlayer("Bob"))
        gameInfo:setLocalInt("Cash", 30)
        gameInfo:DeletePlayer("Anna")
        gameInfo:setActivePlayer("Bob")
        result = gameInfo:getName() .. " " .. gameInfo:getLocalInt("Cash", 0) .. " "
            .. lua_Info:getInt("coins", 0) .. " " .. lua_Info:getArrayElem("items", 0) .. " "
            .. gameInfo:getEnvVolume() .. " " .. gameInfo:getRandom("bag", 4, 4) .. " "
            .. tostring(gameInfo:getBool("missing")) .. " " .. gameInfo:getGlobalInt("nextUniqueId", -1)
    )"), "");
    // The 12 and the key come from the store bound while Anna was active, read after her deletion.
    // The last 2 counts Anna and Bob: the refused second Bob used no number.
    EXPECT_EQ(luatest::globalString("result"), "Bob 30 12 key 75 4 false 2");
    EXPECT_EQ(info->getNumberOfPlayers(), 1);
}
