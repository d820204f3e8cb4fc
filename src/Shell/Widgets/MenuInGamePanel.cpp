#include "Shell/Widgets/MenuInGamePanel.h"

#include "Lua/LuaHost.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/Widgets/WidgetXml.h"

#include <lua.hpp>
#include <mutex>

namespace {

int runFile(lua_State* L)
{
    Lua::DoFile(lua_tostring(L, 1));
    return 0;
}

// A script that fails while it runs is reported and the next one still runs: the key arrives
// outside any protected call, where a Lua error would end the program.
void runProtected(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    lua_State* L = Lua::currentState;
    if (!L)
        return;
    lua_pushcfunction(L, &runFile);
    lua_pushstring(L, path.c_str());
    if (!Lua::ProtectedCall(L, 1, 0))
    {
        Lua::ReportError(L, "LUA: Error in " + path);
        lua_pop(L, 1);
    }
}

} // namespace

MenuInGamePanel::MenuInGamePanel(const std::string& name, const TiXmlElement* element) : Panel(name, element) {}

const std::vector<std::string>& MenuInGamePanel::behaviourScripts()
{
    static const std::vector<std::string> scripts = {
        "Person_Logic.lua", "gui.lua",           "history.lua",    "Velmer.lua",      "Velmer_ActiveTalk.lua",
        "TalkAbsent.lua",   "TalkAppear.lua",    "TalkGood.lua",   "Dialog_Logic.lua"};
    return scripts;
}

void MenuInGamePanel::Draw()
{
    if (!::Render::device)
        return;
    ::Render::device->PushMatrix();
    Panel::Draw();
    ::Render::device->PopMatrix();
}

void MenuInGamePanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if (message.is("KeyPress", "107") && ShellWidgets::devMode())
        for (const std::string& script : behaviourScripts())
            runProtected(script);
}
