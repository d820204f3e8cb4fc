#include "Lua/LuaHost.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Core/Files/PackManager.h"
#include "Core/App/TimeMachine.h"
#include "Lua/LuaThread.h"
#include "Lua/ScriptLimits.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

namespace Lua {

lua_State* mainState = nullptr;
lua_State* currentState = nullptr;
std::recursive_mutex scriptLock;

namespace {

// "a\nb" -> "a\n  b": continuation lines of a value are indented under its first line.
std::string indentFollowingLines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\n')
            out += "  ";
    }
    return out;
}

// Every line, the first included, prefixed.
std::string prefixEveryLine(const std::string& text, const std::string& prefix)
{
    return prefix + [&] {
        std::string out;
        for (char c : text) {
            out += c;
            if (c == '\n')
                out += prefix;
        }
        return out;
    }();
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::string lastLine(const std::string& text)
{
    const size_t newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

// The global "tostring" of the value's own state, called protected; "" when it fails.
std::string callToString(lua_State* L, int index)
{
    if (!lua_checkstack(L, 3))
        return "";
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, index);
    // The script's own "tostring" may be anything: a run of its own, bounded like the others.
    if (RunProtected(L, 1, 1, 0) != 0) {
        lua_pop(L, 1);
        return "";
    }
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    std::string result = text ? std::string(text, length) : std::string();
    lua_pop(L, 1);
    return result;
}

// Tables being printed, innermost last: a table that contains itself prints as "{...}" where it
// repeats, and very deep nesting is cut, so a stack dump always ends.
std::vector<const void*>& tablesBeingPrinted()
{
    static thread_local std::vector<const void*> open;
    return open;
}
constexpr size_t kMaxTableDepth = 32;
// A value in a report is shown in part: a script's megabytes of data would otherwise be copied into
// every report that shows them. A string up to this many bytes; a table (its nested tables counted
// in) up to this many items.
constexpr size_t kLongestStringShown = 1000;
constexpr size_t kMostItemsShown = 200;
thread_local size_t itemsLeftToShow = 0;

// The source bytes of a script: packs first, then the language folder's copy, then the plain path.
bool readScript(const std::string& path, std::string& bytes, std::string& chunkName)
{
    Core::PackManager& packs = Core::PackManager::instance();
    if (packs.isReady()) {
        if (Core::PackedView view = packs.lookup(path)) {
            bytes.assign(reinterpret_cast<const char*>(view.data), view.size);
            chunkName = "@" + path;
            return true;
        }
    }
    std::string diskPath = path;
    const std::string folder = Core::languageFolder();
    if (!folder.empty() && Core::fileExistsOnDisk(folder + path))
        diskPath = folder + path;
    std::FILE* file = Core::openDiskFile(diskPath, "rb");
    if (!file)
        return false;
    char buffer[8192];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    chunkName = "@" + diskPath;
    return !failed;
}

} // namespace

void Init()
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    if (mainState)
        return;
    mainState = NewLimitedState();
    currentState = mainState;
    luaL_openlibs(mainState);
    GuardCatchingFunctions(mainState);
    // The binding layer needs no opening: it registers its tables with the first class.
    lua_atpanic(mainState, &ErrorHandler);
    // Delayed jobs run their chunks here. DoString itself, not a wrapper: the tests' check of the
    // process-wide state tells the host's runner from a test's stand-in by its address.
    Core::TimeMachine::setChunkRunner(&DoString);
}

bool LoadFile(lua_State* L, const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    std::string bytes;
    std::string chunkName;
    if (!readScript(path, bytes, chunkName)) {
        lua_pushstring(L, ("cannot open " + path).c_str());
        return false;
    }
    return luaL_loadbuffer(L, bytes.data(), bytes.size(), chunkName.c_str()) == 0;
}

bool DoFile(const std::string& path)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    lua_State* L = currentState;
    if (!LoadFile(L, path)) {
        ReportError(L, "LUA: Compile error. File: " + path);
        lua_pop(L, 1);
        return false;
    }
    // Protected: a script that fails while it runs is reported (error and the stack where it failed)
    // and the game goes on, whether the file was run by the engine or by another script.
    if (!ProtectedCall(L, 0, 0)) {
        lua_pop(L, 1);
        Print("LUA: Runtime error. File: " + path);
        return false;
    }
    return true;
}

void DoString(const std::string& text)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    lua_State* L = currentState;
    const int top = lua_gettop(L);
    if (luaL_loadbuffer(L, text.data(), text.size(), text.c_str()) != 0 || RunProtected(L, 0, LUA_MULTRET, 0) != 0) {
        ReportError(L, "LUA: DoString call error (" + text + ")");
        lua_settop(L, top);
        return;
    }
    lua_settop(L, top); // the chunk's results are not used
}

bool ProtectedCall(lua_State* L, int argumentCount, int resultCount)
{
    const int handlerIndex = lua_gettop(L) - argumentCount;
    lua_pushcfunction(L, &ErrorHandler);
    lua_insert(L, handlerIndex);
    const int status = RunProtected(L, argumentCount, resultCount, handlerIndex);
    lua_remove(L, handlerIndex);
    return status == 0;
}

namespace {

// Set while a report is being written. Writing the stack dump looks for the running script thread,
// which calls into Lua and may fail and report again (a script that removed "getfenv", a "_thread"
// that is not a thread): those nested failures are dropped, so one failure gives one report.
thread_local bool reporting = false;

struct ReportGuard
{
    const MemoryForReports allowance;
    const bool nested = reporting;
    ReportGuard() { reporting = true; }
    ~ReportGuard() { reporting = nested; }
};

void writeErrorAndStack(lua_State* L)
{
    std::string text;
    if (lua_gettop(L) > 0)
        text = lua_isstring(L, -1) ? lua_tostring(L, -1) : ValueToString(L, -1);
    Print(prefixEveryLine(text, "  "));
    PrintStackTrace(L);
}

} // namespace

void ReportError(lua_State* L, const std::string& message)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    if (reporting)
        return;
    ReportGuard guard;
    if (!message.empty())
        Print(message);
    writeErrorAndStack(L);
}

int ErrorHandler(lua_State* L)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    if (reporting)
        return 1;
    ReportGuard guard;
    writeErrorAndStack(L);
    return 1;
}

void PrintStackTrace(lua_State* L)
{
    Print("LUA Stack Trace:\n" + prefixEveryLine(StackTrace(L, true), "  ") + "\n------");
}

std::string StackTrace(lua_State* L, bool withLocals)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    std::string out;
    lua_Debug ar;
    for (int level = 0; lua_getstack(L, level, &ar); ++level) {
        if (!lua_getinfo(L, "Sln", &ar))
            break;
        if (level > 0)
            out += "\n";
        out += ar.short_src;
        if (ar.currentline >= 0)
            out += "(" + std::to_string(ar.currentline) + ")";
        out += ": ";
        if (ar.name)
            out += ar.name;
        if (!withLocals)
            continue;
        std::string locals;
        for (int i = 1; const char* name = lua_getlocal(L, &ar, i); ++i) {
            std::string value = ValueToString(L, -1);
            lua_pop(L, 1);
            if (value.empty())
                continue;
            if (!locals.empty())
                locals += "\n";
            locals += std::string(name) + " = " + value;
        }
        if (!locals.empty())
            out += "\n" + prefixEveryLine(locals, "  > ");
    }
    if (std::shared_ptr<LuaThread> thread = LuaThread::Running())
        out += (out.empty() ? "In " : "\nIn ") + thread->Description() + " = " + LuaThread::AddressText(thread.get());
    return out;
}

std::string ValueToString(lua_State* L, int index)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = lua_gettop(L) + index + 1;
    switch (lua_type(L, index)) {
    case LUA_TNONE:
        return "";
    case LUA_TNIL:
        return "nil";
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        if (length <= kLongestStringShown)
            return indentFollowingLines("\"" + std::string(text, length) + "\"");
        return indentFollowingLines("\"" + std::string(text, kLongestStringShown) + "\"... ("
                                    + std::to_string(length) + " bytes)");
    }
    case LUA_TTABLE:
        return TableToString(L, index);
    case LUA_TTHREAD:
        return ThreadToString(L, index);
    case LUA_TFUNCTION: {
        const std::string text = callToString(L, index);
        return text.empty() ? text : "[" + text + "]";
    }
    default:
        return indentFollowingLines(callToString(L, index));
    }
}

std::string TableToString(lua_State* L, int index)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = lua_gettop(L) + index + 1;
    std::vector<const void*>& open = tablesBeingPrinted();
    const void* self = lua_topointer(L, index);
    if (std::find(open.begin(), open.end(), self) != open.end() || open.size() >= kMaxTableDepth
        || !lua_checkstack(L, 4))
        return "{...}";

    struct Opened
    {
        std::vector<const void*>& open;
        ~Opened() { open.pop_back(); }
    } opened {open};
    if (open.empty())
        itemsLeftToShow = kMostItemsShown;
    open.push_back(self);

    std::vector<std::string> items;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (itemsLeftToShow == 0) {
            lua_pop(L, 2);
            items.push_back("...");
            break;
        }
        --itemsLeftToShow;
        // A string key prints bare ("a = 1"); other keys by their value text. Both work on copies, so
        // the key is never converted in place (which would break lua_next).
        const std::string key = lua_type(L, -2) == LUA_TSTRING ? indentFollowingLines(lua_tostring(L, -2))
                                                                : ValueToString(L, -2);
        const std::string value = ValueToString(L, -1);
        lua_pop(L, 1);
        std::string item = key.empty() ? value : key + " = " + value;
        items.push_back(item.empty() ? "?" : item);
    }

    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        const std::string tail = lastLine(text);
        text += (!tail.empty() && tail.size() + firstLine(item).size() > 100) ? "\n" : " ";
        text += item;
    }
    text = indentFollowingLines(text);
    if (text.find('\n') != std::string::npos)
        return "{\n  " + text + "\n}";
    return "{" + text + "}";
}

std::string ThreadToString(lua_State* L, int index)
{
    std::lock_guard<std::recursive_mutex> lock(scriptLock);
    lua_State* thread = lua_tothread(L, index);
    if (thread == mainState)
        return "Main thread";
    lua_State* saved = currentState;
    currentState = thread;
    std::shared_ptr<LuaThread> owner = LuaThread::OfCoroutine(L, index);
    currentState = saved;
    if (!owner)
        return "";
    return owner->Description() + " = " + LuaThread::AddressText(owner.get());
}

void Print(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    logMessage(text);
}

} // namespace Lua
