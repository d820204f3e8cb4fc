// The whole script interface as a modder's script reaches it: the game started as the program starts
// it (its data folder, saved game, layers and scripts), then the input made into a script of calls of
// the registered functions, methods, constructors and properties with hostile arguments (the ends of
// int and float, NaN, -0, wrong types, missing and extra arguments, huge strings, objects of other
// classes), some of them from inside callbacks, coroutines and script threads; after the script the
// game runs a few frames, so that the threads, delayed jobs and messages it left run too. A script
// error is the sound answer to a bad call; a crash, a hang or memory without end is a fault.
//
// What can be called is read from the Lua state at start-up (its globals and class tables), never
// listed here; only the calls that end or block the program by design are left out (kDenied).
//
// The input, byte by byte (a missing byte reads 0), is a list of statements:
//   op % 8 < 5   a call: callable (2 bytes, an index into the sorted list of callables), shape (its
//                overload in the low 3 bits; bits 3-5 give the argument count: 1 none, 2 one
//                fewer, 3 one more, 4 two more, else as declared), then one kind byte per argument:
//                below 0x80 a value of the declared type, else a hostile value (see
//                Script::hostile), each kind followed by the bytes of its value.
//   op % 8 == 5  one frame more after the script (up to 8; two always run: update, messages,
//                threads, delayed jobs and a draw), or in a block, when the next byte % 4 is 0, a
//                yield.
//   op % 8 == 6  a block (length byte, then its statements), by (op >> 3) % 4: 0 and 1 run in a
//                coroutine; 2 repeated (a count byte: a few times up to a million, or without end);
//                3 the new body of a function of the game's scripts that the engine calls by name
//                (a handler byte picks it).
//   op % 8 == 7  a block spawned as a script thread.
// A function argument is a block as well; in a block a statement may also yield.
// A loop without end is ended by the instruction bound (low here, so that it costs milliseconds);
// the redefined functions are put back before the next input.
#include "FuzzSupport.h"

#include "Core/App/ControllerManager.h"
#include "Core/App/EffectObserver.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/App/TimeMachine.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "GUI/Widget.h"
#include "Lua/Binding.h"
#include "Lua/BindingCatalogue.h"
#include "Lua/LuaHost.h"
#include "Lua/LuaThreadManager.h"
#include "Lua/ScriptLimits.h"
#include "Render/RenderDeviceInterface.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/MyApplication.h"
#include "Shell/SavedGameTemplate.h"
#include "Shell/Splash/SplashesWidget.h"
#include "Shell/StartupGameState.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Calls left out, each with why: they end the program, change the window or leave the process.
const std::map<std::string, const char*> kDenied = {
    {"StopApplication", "ends the main loop: the program quits"},
    {"CloseApplication", "closes the window: the program quits"},
    {"SetWindowedMode", "changes the window mode"},
    {"SetFullscreenMode", "changes the window mode"},
    {"GameInfo:setFullScreen", "changes the window mode"},
    {"OpenBannerPath", "opens a link in the browser (an external program)"},
};

// ---- the game, started once ----

void copyTree(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Layer names from the layer files: strings that reach something.
void collectLayerNames(std::set<std::string>& names)
{
    const std::regex layer(R"(<Layer[^>]*\sname\s*=\s*"([^"]*)\")");
    for (const auto& entry : fs::directory_iterator("layers")) {
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string all = text.str();
        for (auto it = std::sregex_iterator(all.begin(), all.end(), layer); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1]);
    }
}

MyApplication* startGame(std::set<std::string>& layerNames)
{
    fuzz::setUp(); // engine objects, the recording device, a private working folder
    const fs::path work = fs::current_path();
    copyTree(QD_SOURCE_DIR "/data", work / "gamedata");
    copyTree(QD_SOURCE_DIR "/screenbranding", work / "screenbranding");
    // The player's folders are the fuzzer's, and no external program can be found.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        fs::create_directories(work / "home" / name);
        setenv(name, (work / "home" / name).c_str(), 1);
    }
    fs::create_directories(work / "nobin");
    setenv("PATH", (work / "nobin").c_str(), 1);
    if (chdir((work / "gamedata").c_str()) != 0)
        std::abort();
    // The copy goes when the fuzzer ends (a crash leaves it for a look).
    static const fs::path copy = work;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(copy / "gamedata", ignored);
        fs::remove_all(copy / "screenbranding", ignored);
    });

    const std::string userFolder = (work / "home" / "user").string() + "/";
    fs::create_directories(userFolder);
    installSavedGameTemplate("GameInfo.xml", userFolder + "GameInfo.xml");
    startupGameState().load(userFolder);
    startupGameState().initLoadProgress();
    SplashesWidget::splashCount = 0;

    auto* app = new MyApplication(false); // lives as long as the process
    app->RegisterTypes();
    Lua::Init();
    app->RegisterLuaApi();
    Render::setLogicalScreenSize(800, 600);
    MyApplication::runScripts({"gui.lua", "Preload_Start.lua"});
    app->RunGameScripts();
    app->OnLoadingFinished();
    collectLayerNames(layerNames);
    return app;
}

void runFrame(MyApplication& app, float dt)
{
    Core::screen->ProcessMessages();
    Core::controllerManager.flushPending();
    Core::timeMachine.Update(dt);
    app.Update(dt);
    Core::screen->Update(dt);
    Core::controllerManager.Update(dt);
    LuaThreadManager::Global().Update(dt);
    Core::controllerManager.flushPending();
    Core::screen->Draw();
    app.PostDraw();
    Core::MessageManagerImpl::flushPosted();
}

// ---- what can be called ----

struct Callable
{
    std::string label; // "Name", "Class:Name", "Class()", "Class.property", "Class.property="
    std::vector<Lua::BoundSignature> overloads;
};

// The Lua side of the catalogue: F[i] is the function of callables[i - 1].
struct Catalogue
{
    std::vector<Callable> callables;
    std::map<std::string, std::string> baseOf;
    std::vector<std::string> strings; // names the game knows: layers, widgets, classes, functions
    std::vector<std::string> handlers; // the game scripts' own functions: the engine calls them by name
};

void addCallable(lua_State* L, Catalogue& catalogue, Callable callable)
{
    if (kDenied.count(callable.label)) {
        lua_pop(L, 1);
        return;
    }
    catalogue.callables.push_back(std::move(callable));
    lua_rawseti(L, -2, static_cast<int>(catalogue.callables.size()));
}

// Pushes a function of the property accessor kind; chunk is its Lua text.
void pushAccessor(lua_State* L, const std::string& chunk)
{
    if (luaL_loadstring(L, chunk.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0)
        std::abort();
}

void addClass(lua_State* L, Catalogue& catalogue, const Lua::BoundClass& cls)
{
    catalogue.baseOf[cls.name] = cls.base;
    if (!cls.constructors.empty()) {
        lua_getglobal(L, cls.name.c_str());
        addCallable(L, catalogue, {cls.name + "()", cls.constructors});
    }
    for (const Lua::BoundMethod& method : cls.methods) {
        Lua::pushBoundMethod(L, cls.name, method.name);
        addCallable(L, catalogue, {cls.name + ":" + method.name, method.overloads});
    }
    for (const Lua::BoundProperty& property : cls.properties) {
        pushAccessor(L, "return function(o) return o['" + property.name + "'] end");
        addCallable(L, catalogue, {cls.name + "." + property.name, {{cls.name}}});
        if (property.setter.empty())
            continue;
        pushAccessor(L, "return function(o, v) o['" + property.name + "'] = v end");
        addCallable(L, catalogue, {cls.name + "." + property.name + "=", {property.setter}});
    }
}

// Walks the globals, sorted by name, and leaves the table F in the registry under "fuzz.F".
Catalogue readCatalogue(lua_State* L)
{
    std::map<std::string, int> globals; // name -> 1 bound function, 2 class, 3 Lua function
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            if (!Lua::boundFunctionAt(L, -1).empty())
                globals[lua_tostring(L, -2)] = 1;
            else if (Lua::boundClassAt(L, -1))
                globals[lua_tostring(L, -2)] = 2;
            else if (lua_type(L, -1) == LUA_TFUNCTION && !lua_iscfunction(L, -1))
                globals[lua_tostring(L, -2)] = 3; // the game scripts' own: a name to call by
        }
        lua_pop(L, 1);
    }
    Catalogue catalogue;
    lua_newtable(L);
    for (const auto& [name, kind] : globals) {
        catalogue.strings.push_back(name);
        if (kind == 3) {
            catalogue.handlers.push_back(name);
            continue;
        }
        lua_getglobal(L, name.c_str());
        if (kind == 1) {
            std::vector<Lua::BoundSignature> overloads = Lua::boundFunctionAt(L, -1);
            addCallable(L, catalogue, {name, overloads});
        } else {
            const std::optional<Lua::BoundClass> cls = Lua::boundClassAt(L, -1);
            lua_pop(L, 1);
            addClass(L, catalogue, *cls);
        }
    }
    lua_setfield(L, LUA_REGISTRYINDEX, "fuzz.F");
    return catalogue;
}

// ---- the pool of objects the calls take ----

// fuzz.pool (the objects the game holds: globals, layers, widgets) and fuzz.extra (what this input's
// calls returned), each a table from class name to a list of objects of that class or a derived one.
const Catalogue* catalogue = nullptr;

void addToPool(lua_State* L, int tableIndex, int objectIndex, int cap = 64)
{
    for (std::string cls = Lua::boundClassNameAt(L, objectIndex); !cls.empty();) {
        lua_getfield(L, tableIndex, cls.c_str());
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, tableIndex, cls.c_str());
        }
        const int length = static_cast<int>(lua_objlen(L, -1));
        if (length < cap) { // enough to choose from; a loop of calls does not grow it without end
            lua_pushvalue(L, objectIndex);
            lua_rawseti(L, -2, length + 1);
        }
        lua_pop(L, 1);
        auto base = catalogue->baseOf.find(cls);
        cls = base == catalogue->baseOf.end() ? std::string() : base->second;
    }
}

// keep(v): v joins this input's objects when it is one.
int keepValue(lua_State* L)
{
    if (!Lua::boundClassNameAt(L, 1).empty()) {
        lua_getfield(L, LUA_REGISTRYINDEX, "fuzz.extra");
        addToPool(L, lua_gettop(L), 1);
    }
    return 0;
}

// pick(class, n): an object of that class (or derived), this input's first, else the game's; nil
// when there is none.
int pickObject(lua_State* L)
{
    const char* cls = luaL_checkstring(L, 1);
    const int n = static_cast<int>(luaL_checknumber(L, 2));
    for (const char* table : {"fuzz.extra", "fuzz.pool"}) {
        lua_getfield(L, LUA_REGISTRYINDEX, table);
        lua_getfield(L, -1, cls);
        const int length = lua_istable(L, -1) ? static_cast<int>(lua_objlen(L, -1)) : 0;
        // This input's objects half the time, so that the game's own stay in reach.
        const bool fromPool = std::string(table) == "fuzz.pool";
        if (length > 0 && (fromPool || n % 2 == 0)) {
            lua_rawgeti(L, -1, n % length + 1);
            return 1;
        }
        lua_pop(L, 2);
    }
    lua_pushnil(L);
    return 1;
}

// One object of every class a script can make, made with plain values, so that their methods have
// an object from the first statement on.
void constructOneOfEach(lua_State* L, int pool)
{
    for (const Callable& callable : catalogue->callables) {
        if (callable.label.back() != ')')
            continue;
        const std::string cls = callable.label.substr(0, callable.label.size() - 2);
        for (const Lua::BoundSignature& signature : callable.overloads) {
            lua_getglobal(L, cls.c_str());
            for (const std::string& type : signature) {
                if (type == "number")
                    lua_pushnumber(L, 1);
                else if (type == "string")
                    lua_pushstring(L, "Init");
                else if (type == "boolean")
                    lua_pushboolean(L, 1);
                else
                    lua_pushnil(L);
            }
            if (lua_pcall(L, static_cast<int>(signature.size()), 1, 0) == 0)
                addToPool(L, pool, lua_gettop(L));
            lua_pop(L, 1);
        }
    }
}

void fillPool(lua_State* L, const std::set<std::string>& layerNames, std::vector<std::string>& strings)
{
    lua_newtable(L);
    const int pool = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (!Lua::boundClassNameAt(L, -1).empty())
            addToPool(L, pool, lua_gettop(L));
        lua_pop(L, 1);
    }
    for (const std::string& name : layerNames) {
        strings.push_back(name);
        Layer* layer = Core::GUIManager::hasLayer(name) ? Core::GUIManager::getLayer(name) : nullptr;
        if (!layer)
            continue;
        Lua::pushReference(L, *layer);
        addToPool(L, pool, lua_gettop(L));
        lua_pop(L, 1);
        for (GUI::Widget* widget : layer->getWidgets()) {
            strings.push_back(widget->getName());
            Lua::pushReference(L, *widget);
            addToPool(L, pool, lua_gettop(L), 4096);
            lua_pop(L, 1);
        }
    }
    constructOneOfEach(L, pool);
    lua_setfield(L, LUA_REGISTRYINDEX, "fuzz.pool");
}

// ---- the input as a script ----

class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}
    bool done() const { return at >= size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    unsigned twoBytes() { return byte() | unsigned(byte()) << 8; }
    std::string bytes(std::size_t count)
    {
        count = std::min(count, size - std::min(size, at));
        std::string text(reinterpret_cast<const char*>(data + at), count);
        at += count;
        return text;
    }
    // A sub-reader over the next count bytes.
    Reader block(std::size_t count)
    {
        count = std::min(count, size - std::min(size, at));
        Reader inner(data + at, count);
        at += count;
        return inner;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

constexpr int kMaxStatements = 40; // per input, blocks included: one input stays quick
constexpr int kMaxDepth = 3;
constexpr int kMaxArguments = 9;
constexpr int kCallsPerInput = 400;
constexpr int kStringBytesPerInput = 64 << 20;
constexpr int kThreadsPerInput = 32;

const double kNumbers[] = {0, 1, -1, 2, 7, 100, 255, 256, 1000, 65535, 65536, 1e6,
                           2147483647.0, -2147483648.0, 2147483648.0, -2147483649.0, 4294967295.0, 4294967296.0,
                           9007199254740992.0, 9.2233720368547758e18, -9.2233720368547758e18, 1e300, -1e300,
                           3.4028234663852886e38, 3.5e38, -3.5e38, 1.1754943508222875e-38, 1.4e-45, 5e-324,
                           0.5, -0.5, 0.1, 1e-7, 1e18};

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
            out += static_cast<char>(c);
        else { // three digits: a digit that follows cannot extend the escape
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(c));
            out += escape;
        }
    }
    return out + "\"";
}

std::string numberText(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return std::string("(") + text + ")";
}

class Script
{
public:
    explicit Script(const Catalogue& catalogue) : catalogue(catalogue) {}

    std::string make(Reader& in, bool verbose)
    {
        std::string body = block(in, 0);
        // One input does a bounded amount of work: its loops may run calls, build big strings and
        // start threads until the instruction bound ends them, each costing far more than an
        // instruction (a thread's every step has a bound of its own); past these budgets they do
        // nothing.
        return "local F, pick, keep, nan, inf, nz = ...\n"
               "local R = {}\n"
               "local callsLeft, bytesLeft, threadsLeft = " + std::to_string(kCallsPerInput) + ", "
               + std::to_string(kStringBytesPerInput) + ", " + std::to_string(kThreadsPerInput) + "\n"
               "local function spawn(f)\n"
               "  threadsLeft = threadsLeft - 1\n"
               "  if threadsLeft >= 0 then pcall(SpawnLuaThread, f) end\n"
               "end\n"
               "local function rep(s, n)\n"
               "  bytesLeft = bytesLeft - #s * n\n"
               "  return bytesLeft >= 0 and string.rep(s, n) or s\n"
               "end\n"
               "local function call(i, ...)\n"
               "  callsLeft = callsLeft - 1\n"
               "  if callsLeft < 0 then return end\n"
               "  if F[i] == SpawnLuaThread or F[i] == RunLuaThread then\n"
               "    threadsLeft = threadsLeft - 1\n"
               "    if threadsLeft < 0 then return end\n"
               "  end\n"
               "  local ok, r = pcall(F[i], ...)\n"
               "  if ok and r ~= nil then R[#R % 8 + 1] = r keep(r) end\n"
               + std::string(verbose ? "  print(i, ok, ok or r)\n" : "") + "end\n" + body;
    }

private:
    std::string block(Reader& in, int depth)
    {
        std::string out;
        while (!in.done() && statements < kMaxStatements) {
            ++statements;
            out += statement(in, depth) + "\n";
        }
        return out;
    }

    std::string nestedBlock(Reader& in, int depth)
    {
        Reader inner = in.block(in.byte());
        return depth >= kMaxDepth ? std::string() : block(inner, depth + 1);
    }

    std::string statement(Reader& in, int depth)
    {
        const std::uint8_t opByte = in.byte();
        const int op = opByte % 8;
        if (op < 5)
            return call(in, depth);
        if (op == 5)
            return depth > 0 && in.byte() % 4 == 0 ? "coroutine.yield()" : "frame = (frame or 0) + 1";
        if (op == 7)
            return "spawn(function(...)\n" + nestedBlock(in, depth) + "end)";
        switch (opByte >> 3 & 3) {
        case 2: return repeated(in, depth);
        case 3: return redefinedHandler(in, depth);
        default: return "pcall(coroutine.wrap(function(...)\n" + nestedBlock(in, depth) + "end))";
        }
    }

    // The block again and again: a few times, many, or without end (the bound ends the run).
    std::string repeated(Reader& in, int depth)
    {
        static const char* const kCounts[] = {"2", "3", "10", "100", "10000", "1000000"};
        const std::uint8_t count = in.byte();
        const std::string inner = nestedBlock(in, depth);
        if (count % (std::size(kCounts) + 1) == std::size(kCounts))
            return "while true do\n" + inner + "end";
        return "for _ = 1, " + std::string(kCounts[count % (std::size(kCounts) + 1)]) + " do\n" + inner + "end";
    }

    // A function of the game's scripts given a new body: the engine calls it by name later (a
    // layer's handler, a character's next behaviour), from the frames after the script.
    std::string redefinedHandler(Reader& in, int depth)
    {
        const unsigned which = in.twoBytes();
        const std::string inner = nestedBlock(in, depth);
        if (catalogue.handlers.empty())
            return "";
        return "_G[" + quoted(catalogue.handlers[which % catalogue.handlers.size()]) + "] = function(...)\n" + inner + "end";
    }

    std::string call(Reader& in, int depth)
    {
        if (catalogue.callables.empty())
            return "";
        const unsigned index = in.twoBytes() % catalogue.callables.size();
        const Callable& callable = catalogue.callables[index];
        const std::uint8_t shape = in.byte();
        const Lua::BoundSignature& declared = callable.overloads[(shape & 7) % callable.overloads.size()];
        const bool anyCount = !declared.empty() && declared[0] == "...";
        int count = anyCount ? (shape >> 3) % 5 : static_cast<int>(declared.size());
        switch (anyCount ? 0 : (shape >> 3) & 7) {
        case 1: count = 0; break;
        case 2: count = std::max(0, count - 1); break;
        case 3: count += 1; break;
        case 4: count += 2; break;
        default: break;
        }
        std::string out = "call(" + std::to_string(index + 1);
        for (int i = 0; i < std::min(count, kMaxArguments); ++i) {
            const std::string type = !anyCount && i < static_cast<int>(declared.size()) ? declared[i] : "any";
            out += ", " + argument(in, type, depth);
        }
        return out + ")";
    }

    std::string argument(Reader& in, const std::string& type, int depth)
    {
        const std::uint8_t kind = in.byte();
        if (kind >= 0x80 || type == "any" || type == "...")
            return hostile(in, kind, depth);
        if (type == "number")
            return number(in, kind);
        if (type == "boolean")
            return kind % 2 ? "true" : "false";
        if (type == "string")
            return stringValue(in, kind);
        return "pick(" + quoted(type) + ", " + std::to_string(in.byte()) + ")";
    }

    std::string number(Reader& in, std::uint8_t kind)
    {
        switch (kind % 8) {
        case 0: return "nan";
        case 1: return "inf";
        case 2: return "-inf";
        case 3: return "nz";
        case 4: return std::to_string(static_cast<std::int8_t>(in.byte()));
        default: return numberText(kNumbers[in.byte() % std::size(kNumbers)]);
        }
    }

    std::string stringValue(Reader& in, std::uint8_t kind)
    {
        switch (kind % 4) {
        case 0: return quoted(in.bytes(in.byte()));
        case 1: {
            const std::uint8_t size = in.byte();
            // Up to 1.5 MB: far beyond any name, and still quick to pass around.
            return "rep(" + quoted(in.bytes(1 + size % 3)) + ", " + std::to_string(1 << (size >> 3) % 20) + ")";
        }
        case 2:
            return quoted(knownName(in));
        default: // a chunk that calls a function by name, for the calls that run text later
            return quoted(knownName(in) + "()");
        }
    }

    std::string knownName(Reader& in)
    {
        return catalogue.strings.empty() ? std::string() : catalogue.strings[in.twoBytes() % catalogue.strings.size()];
    }

    // Any value at all: whatever the declared type, or none.
    std::string hostile(Reader& in, std::uint8_t kind, int depth)
    {
        switch (kind % 12) {
        case 0: return "nil";
        case 1: return number(in, in.byte());
        case 2: return stringValue(in, in.byte());
        case 3: return in.byte() % 2 ? "true" : "false";
        case 4: return "{" + numberText(kNumbers[in.byte() % std::size(kNumbers)]) + ", x = 1}";
        case 5: return "function(...)\n" + nestedBlock(in, depth) + "end";
        case 6: return "coroutine.create(function() end)";
        case 7: return "R[" + std::to_string(in.byte() % 8 + 1) + "]";
        default: {
            // An object of any class.
            const std::uint8_t which = in.byte();
            auto it = catalogue.baseOf.begin();
            std::advance(it, which % catalogue.baseOf.size());
            return "pick(" + quoted(it->first) + ", " + std::to_string(in.byte()) + ")";
        }
        }
    }

    const Catalogue& catalogue;
    int statements = 0;
};

// The started game: frames are run after each input's script, as the main loop would run them
// (never from inside the script, which the main loop never does either).
struct Game
{
    MyApplication* app = nullptr;
    Catalogue catalogue;
    std::vector<std::string> startStack; // by name: a reloaded layer file gives new layers
};

Game& game()
{
    static Game g = [] {
        Game made;
        std::set<std::string> layerNames;
        made.app = startGame(layerNames);
        lua_State* L = Lua::mainState;
        made.catalogue = readCatalogue(L);
        catalogue = &made.catalogue;
        lua_newtable(L);
        for (const std::string& name : made.catalogue.handlers) {
            lua_getglobal(L, name.c_str());
            lua_setfield(L, -2, name.c_str());
        }
        lua_setfield(L, LUA_REGISTRYINDEX, "fuzz.handlers");
        // An endless loop costs milliseconds, and memory kept without end stops well before the
        // fuzzer's own limit.
        Lua::SetInstructionBound(1);
        Lua::SetMemoryCap(128);
        fillPool(L, layerNames, made.catalogue.strings);
        for (Layer* layer : Core::screen->getStack())
            made.startStack.push_back(layer->getName());
        if (std::getenv("QD_FUZZ_LIST")) {
            for (const Callable& c : made.catalogue.callables)
                std::fprintf(stderr, "callable %s (%zu overloads)\n", c.label.c_str(), c.overloads.size());
            lua_getfield(L, LUA_REGISTRYINDEX, "fuzz.pool");
            for (const auto& [cls, base] : made.catalogue.baseOf) {
                lua_getfield(L, -1, cls.c_str());
                std::fprintf(stderr, "pool %s: %d\n", cls.c_str(), static_cast<int>(lua_objlen(L, -1)));
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
        return made;
    }();
    return g;
}

// Back to the screen the game started with, no threads, jobs or messages from earlier inputs: an
// input runs on the same game whatever ran before it.
void resetGame(Game& g)
{
    LuaThreadManager::Global().TerminateAll();
    // The game scripts' functions as they were: an earlier input may have given them new bodies.
    lua_State* L = Lua::mainState;
    lua_getfield(L, LUA_REGISTRYINDEX, "fuzz.handlers");
    for (const std::string& name : g.catalogue.handlers) {
        lua_getfield(L, -1, name.c_str());
        lua_setglobal(L, name.c_str());
    }
    lua_pop(L, 1);
    Core::MessageManagerImpl::ClearAll();
    std::vector<std::string> stack;
    for (Layer* layer : Core::screen->getStack())
        stack.push_back(layer->getName());
    if (stack != g.startStack) {
        Core::screen->Clear();
        for (const std::string& name : g.startStack)
            Core::screen->pushLayer(name);
    }
}

} // namespace

// The game starts before the first input: its start-up takes longer than an input may. It works in
// a folder of its own, so the inputs and folders named on the command line are made absolute first.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<std::string> absolute;
    absolute.reserve(static_cast<std::size_t>(*argc));
    for (int i = 1; i < *argc; ++i) {
        if ((*argv)[i][0] == '-')
            continue;
        absolute.push_back(fs::absolute((*argv)[i]).string());
        (*argv)[i] = absolute.back().data();
    }
    game();
    return 0;
}

int runInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!std::getenv("QD_FUZZ_TIME"))
        return runInput(data, size);
    const auto start = std::chrono::steady_clock::now();
    runInput(data, size);
    std::fprintf(stderr, "input took %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()));
    return 0;
}

int runInput(const std::uint8_t* data, std::size_t size)
{
    Game& g = game();
    fuzz::setUp();
    resetGame(g);
    lua_State* L = Lua::mainState;
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);

    Reader in(data, size);
    const bool show = std::getenv("QD_FUZZ_SHOW") != nullptr;
    const std::string text = Script(g.catalogue).make(in, show);
    if (show)
        std::fprintf(stderr, "%s\n", text.c_str());

    const int top = lua_gettop(L);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "fuzz.extra");
    if (luaL_loadbuffer(L, text.data(), text.size(), "=fuzz") != 0)
        std::abort(); // the script is made here: it always compiles
    lua_getfield(L, LUA_REGISTRYINDEX, "fuzz.F");
    lua_pushcfunction(L, &pickObject);
    lua_pushcfunction(L, &keepValue);
    lua_pushnumber(L, std::numeric_limits<double>::quiet_NaN());
    lua_pushnumber(L, std::numeric_limits<double>::infinity());
    lua_pushnumber(L, -0.0);
    lua_pushnil(L); // frame count, read back below
    lua_setglobal(L, "frame");
    if (Lua::RunProtected(L, 6, 0, 0) != 0)
        lua_pop(L, 1);
    lua_getglobal(L, "frame");
    const int frames = std::min(8, static_cast<int>(lua_tonumber(L, -1)));
    lua_settop(L, top);

    for (int i = 0; i < 2 + frames; ++i)
        runFrame(*g.app, 0.05f);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, "fuzz.extra");
    Core::MessageManagerImpl::ClearAll();
    Core::effectObserver.Update(0.0f);
    // Huge strings and made objects go before they add up; a full collection each time would cost
    // more than the input.
    static const int baseKb = lua_gc(L, LUA_GCCOUNT, 0);
    if (lua_gc(L, LUA_GCCOUNT, 0) > baseKb + 64 * 1024)
        lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
