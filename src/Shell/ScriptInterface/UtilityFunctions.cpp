// The script functions for the log, timing, arithmetic, texts, layers, the texture switch and the
// banner link.
#include "Shell/ScriptInterface/ScriptFunctions.h"

#include <algorithm>
#include <climits>

#include "Core/App/Application.h"
#include "Core/App/Timer.h"
#include "Core/App/VariableSet.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Lua/LuaHost.h"
#include "Platform/LocalTime.h"
#include "Platform/OpenLink.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/GameState/GameInfo.h"

namespace ScriptInterface {

namespace {

using Lua::def;
using S = const std::string&;

constexpr std::size_t kLongTextLimit = 130;

// Started at its first use, so "GetTime" before any "StartTimer" gives the time since that use.
Core::Timer& stopwatch()
{
    static Core::Timer timer;
    return timer;
}

// Layers "ClearLayer" took out of the registry, deleted at the end of the frame.
std::vector<Layer*> clearedLayers;

int Div(int a, int b)
{
    if (b == 0)
        return a;
    // INT_MIN / -1 does not fit: the quotient is computed wide and kept in range.
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) / b, INT_MIN, INT_MAX));
}

bool IsStringConsistsNotOnlySpaces(S text)
{
    return text.find_first_not_of(' ') != std::string::npos;
}

VariableSet GetCurTime()
{
    const Platform::LocalTime now = Platform::localTime();
    VariableSet time;
    time.setInt("Month", now.month);
    time.setInt("Day", now.day);
    time.setInt("Hour", now.hour);
    time.setInt("Minute", now.minute);
    return time;
}

VariableSet GetPrevTime()
{
    VariableSet now = GetCurTime();
    VariableSet stored;
    for (const char* name : {"Month", "Day", "Hour", "Minute"})
        stored.setInt(name, gameInfo.getLocalInt(name, now.getInt(name)));
    return stored;
}

// The characters of all words of all lines; the spaces between words do not count.
std::size_t wordCharacters(TText& text)
{
    std::size_t count = 0;
    for (const TLine& line : text.getLines())
        for (const TWord& word : line.getWords())
            count += word.getText().size();
    return count;
}

void GetLongText()
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    for (std::string id = resources.getFirstTextId(); !id.empty(); id = resources.getNextTextId(id)) {
        TText* text = resources.getText(id);
        if (text && wordCharacters(*text) > kLongTextLimit)
            Core::Log::instance().write(id, "red");
    }
}

// Deleting layers while a handler of one of them runs would pull the floor from under the caller:
// the stack is emptied and the layers leave the registry, the screen and the running transitions
// at once, and are deleted at the end of the frame. Without a running application nothing can
// hold them.
void ClearLayer()
{
    if (Core::screen)
        Core::screen->Clear();
    if (Core::application) {
        const std::vector<Layer*> taken = Core::GUIManager::takeAll();
        clearedLayers.insert(clearedLayers.end(), taken.begin(), taken.end());
        return;
    }
    Core::GUIManager::clear();
}

void OpenBannerPath()
{
    const std::string path = gameInfo.getGlobalString("bannerPath", "");
    if (!path.empty())
        Platform::openLink(path); // refuses, with a log line, anything but an http or https address
}

Lua::Scope logAndTime()
{
    return (def("Log_WriteMessage", [](S text) { Core::Log::instance().write(text, "green"); }),
            def("LuaAssert", [](S message) { ReportAssertionFailure("Assertion failed", message, __FILE__, __LINE__); }),
            def("StartTimer", [] { stopwatch().restart(); }),
            def("GetTime", [](S text) { Core::Log::instance().write(text + FloatToString(stopwatch().elapsed()), "green"); }),
            def("GetCurTime", [] { return GetCurTime(); }),
            def("GetPrevTime", [] { return GetPrevTime(); }));
}

Lua::Scope valuesAndTexts()
{
    return (def("Random", [](S bag, int min, int max) { return gameInfo.getRandom(bag, min, max); }),
            def("Div", [](int a, int b) { return Div(a, b); }),
            def("AddPoints", [](const IPoint& a, const IPoint& b) { return a + b; }), // saturates
            def("IsStringConsistsNotOnlySpaces", [](S text) { return IsStringConsistsNotOnlySpaces(text); }),
            def("IsTextExist", [](S id) { return Core::ResourceManagerImpl::instance().hasText(id); }),
            def("ClearAllTexts", [] { Core::ResourceManagerImpl::instance().ClearTexts(); }),
            def("GetLongText", [] { GetLongText(); }));
}

Lua::Scope engineSwitches()
{
    return (def("ClearLayer", [] { ClearLayer(); }),
            def("LoadLuaScripts", [] {}),
            def("SetGlobalCompress", [](bool on) {
                if (Render::device)
                    Render::device->SetCompressAllTextures(on);
            }),
            def("OpenBannerPath", [] { OpenBannerPath(); }));
}

} // namespace

Lua::Scope UtilityFunctions()
{
    return (logAndTime(), valuesAndTexts(), engineSwitches());
}

void RunDeferredWork()
{
    if (clearedLayers.empty())
        return;
    // A loader thread's script may still be inside one of them: the deletion waits for the Lua lock
    // (a later frame), as the main loop never blocks on it.
    std::unique_lock<std::recursive_mutex> script(Lua::scriptLock, std::try_to_lock);
    if (!script.owns_lock())
        return;
    Core::GUIManager::deleteLayers(clearedLayers);
    clearedLayers.clear();
}

} // namespace ScriptInterface
