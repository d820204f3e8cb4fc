/*
 * Draws the engine panel inside its own matrix push and pop, and hands each message to the engine
 * panel before testing it for the developer key.
 */
#include "Shell/Widgets/MenuInGamePanel.h"

#include "Lua/LuaHost.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/Widgets/WidgetXml.h"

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
    // The key arrives as its character code in decimal text: std::to_string takes the promoted
    // int, so 'k' is compared as "107", not as the letter.
    if (message.is("KeyPress", std::to_string('k')) && ShellWidgets::devMode())
        for (const std::string& script : behaviourScripts())
            Lua::DoFile(script); // a failing script is reported and the next one runs
}
