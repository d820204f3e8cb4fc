// The Lua host on the real interpreter: running files and chunks, the error reports (read back from
// the real log), value texts, calling script functions by name, layer handlers and delayed chunks.
#include "Core/Util/LocaleSettings.h"
#include "Core/Util/Log.h"
#include "Core/App/Message.h"
#include "Core/Files/PackManager.h"
#include "Core/App/TimeMachine.h"
#include "Core/App/VariableSet.h"
#include "GUI/Widget.h"
#include "Lua/Binding.h"
#include "Lua/CallLuaFunction.h"
#include "Lua/LuaHost.h"
#include "Lua/LuaThread.h"
#include "Lua/MessageFunc.h"
#include "Lua/ScriptInterface.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// All tests here share one interpreter, opened once for the suite, so globals set by one test are
// still there in the next. What each test gets afresh is its folder and its log file. Tests
// therefore set or clear a global before they rely on its value.
class LuaHost : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        luatest::openHost();
    }

    // The process id in the folder name keeps test processes that run at the same time apart. The
    // folder must exist before the log is opened, because the log file lies in it.
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("qd_luahost_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        logPath = (folder / "log.html").string();
        Core::Log::instance().open(logPath, true);
    }

    // Terminating comes before the zero-length update, which lets the thread list drop what was
    // ended without time passing. The log is closed before its folder is deleted.
    void TearDown() override
    {
        LuaThreadManager::Global().TerminateAll();
        LuaThreadManager::Global().Update(0);
        Core::Log::instance().close();
        // A failed ASSERT leaves TearDown at once, so the folder and its log then stay on disk.
        ASSERT_EQ(lua_gettop(Lua::mainState), 0) << "a call left values on the main stack";
        fs::remove_all(folder);
    }

    // Reads the whole file again on each call, so a search covers everything logged since SetUp,
    // not just the latest step.
    std::string log() const { return filetest::readFile(logPath); }

    // Runs trusted test code; a failure here is a fault of the test itself.
    void run(const std::string& code)
    {
        const std::string error = luatest::runChunk(code);
        if (!error.empty())
            ADD_FAILURE() << error;
    }

    // Gives the value as ValueToString writes it: a string comes back inside quotes and an
    // undefined global as "nil". That is why expected strings in the tests carry escaped quotes.
    std::string global(const char* name)
    {
        lua_State* L = Lua::mainState;
        lua_getglobal(L, name);
        std::string text = Lua::ValueToString(L, -1);
        lua_pop(L, 1);
        return text;
    }

    // The name may contain subfolders, which are created as needed. The temporary stream closes at
    // the end of its statement, so the content is on disk before the path is returned.
    std::string write(const std::string& name, const std::string& content)
    {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path folder;
    std::string logPath;
};

TEST_F(LuaHost, MissingAndBrokenFilesAreReportedAndSkipped)
{
    // Clears what an earlier run in the same interpreter may have left; the "nil" check after the
    // broken file depends on it.
    run("ran = nil");
    Lua::DoFile("no_such_folder/missing.lua");
    EXPECT_NE(log().find("LUA: Compile error. File: no_such_folder/missing.lua"), std::string::npos);
    EXPECT_NE(log().find("cannot open no_such_folder/missing.lua"), std::string::npos);
    EXPECT_NE(log().find("LUA Stack Trace:"), std::string::npos);

    const std::string broken = write("broken.lua", "ran = true\nx = = 1\n");
    Lua::DoFile(broken);
    EXPECT_NE(log().find("LUA: Compile error. File: " + broken), std::string::npos);
    EXPECT_NE(log().find("broken.lua:2: unexpected symbol near '='"), std::string::npos);
    EXPECT_EQ(global("ran"), "nil");

    // A runtime error is reported with its stack and the caller goes on, also when a script ran the file.
    const std::string failing = write("failing.lua", "ran = 'partly'\nlocal t = nil\nt.x = 1\nran = 'all'\n");
    Lua::DoFile(failing);
    EXPECT_NE(log().find("failing.lua:3: attempt to index local 't'"), std::string::npos);
    EXPECT_NE(log().find("LUA: Runtime error. File: " + failing), std::string::npos);
    EXPECT_EQ(global("ran"), "\"partly\"");

    Lua::DoFile(write("good.lua", "ran = 'yes'"));
    EXPECT_EQ(global("ran"), "\"yes\"");
}

TEST_F(LuaHost, DoStringReportsAndGoesOn)
{
    Lua::DoString("x = = 1");
    EXPECT_NE(log().find("LUA: DoString call error (x = = 1)"), std::string::npos);

    Lua::DoString("error('runtime failure')");
    EXPECT_NE(log().find("LUA: DoString call error (error('runtime failure'))"), std::string::npos);
    // Lua names a chunk loaded from a string after its source text, hence the quoted code in front
    // of the line number.
    EXPECT_NE(log().find("  [string \"error('runtime failure')\"]:1: runtime failure"), std::string::npos);

    Lua::DoString("after = 1 + 1");
    EXPECT_EQ(global("after"), "2");
}

TEST_F(LuaHost, LanguageFolderCopyAndPackComeFirst)
{
    // The script paths below are relative, so the test works from inside its own folder. The old
    // folder must be restored before TearDown deletes this one, and the checks are EXPECTs so that
    // a failure still gets there.
    const fs::path saved = fs::current_path();
    fs::current_path(folder);
    write("scripts/which.lua", "which = 'plain'");
    write("xx/scripts/which.lua", "which = 'language'");

    Lua::DoFile("scripts/which.lua");
    EXPECT_EQ(global("which"), "\"plain\"");

    // The value carries its own slash: "xx/" and "scripts/which.lua" together give the second file
    // written above. Both copies exist at this point, so the result shows which one is preferred.
    Core::LocaleSettings::setLanguageFolder("xx/");
    Lua::DoFile("scripts/which.lua");
    EXPECT_EQ(global("which"), "\"language\"");
    Core::LocaleSettings::reset();

    // A tar pack holding the same path wins over the disk.
    const std::string body = "which = 'pack'";
    // Builds a minimal tar by hand. The 512-byte header holds the 17-character path at offset 0
    // and the size at offset 124 as eleven octal digits; the 14 bytes of the body become
    // 00000000016. The remaining header bytes stay zero.
    std::string pack(512, '\0');
    pack.replace(0, 17, "scripts/which.lua");
    char size[12];
    std::snprintf(size, sizeof size, "%011o", unsigned(body.size()));
    pack.replace(124, 11, size, 11);
    // Tar data fills whole 512-byte blocks, so the 14 bytes are followed by 498 zeros. The last
    // 1024 zeros are the two empty blocks that end an archive.
    pack += body + std::string(512 - body.size(), '\0') + std::string(1024, '\0');
    write("content.tar", pack);
    Core::PackManager::replaceInstance(std::make_unique<Core::PackManager>("."));
    Lua::DoFile("scripts/which.lua");
    EXPECT_EQ(global("which"), "\"pack\"");
    // Replaces the manager that was given the test folder, so that later tests do not find this
    // pack.
    Core::PackManager::replaceInstance(std::make_unique<Core::PackManager>());
    fs::current_path(saved);
}

TEST_F(LuaHost, ValueTexts)
{
    lua_State* L = Lua::mainState;
    // The pairs fix the exact spacing: table keys are unquoted, list positions are written as
    // keys, and a line break inside a string is followed by a two-space indent.
    const std::pair<const char*, const char*> cases[] = {
        {"return {a = 1}", "{ a = 1}"},
        {"return {}", "{}"},
        {"return 'x'", "\"x\""},
        {"return nil", "nil"},
        {"return 'two\\nlines'", "\"two\n  lines\""},
        {"return 2.5", "2.5"},
        {"return true", "true"},
        {"return {{b = 'c'}}", "{ 1 = { b = \"c\"}}"},
    };
    for (const auto& [code, expected] : cases) {
        ASSERT_EQ(luaL_dostring(L, code), 0) << code;
        EXPECT_EQ(Lua::ValueToString(L, -1), expected) << code;
        lua_settop(L, 0);
    }
    EXPECT_EQ(Lua::ValueToString(L, 1), ""); // no value at all

    ASSERT_EQ(luaL_dostring(L, "return print"), 0);
    // The rest of the text differs between runs, so just the prefix is compared.
    EXPECT_EQ(Lua::ValueToString(L, -1).rfind("[function: ", 0), 0u);
    lua_settop(L, 0);

    lua_pushthread(L);
    EXPECT_EQ(Lua::ValueToString(L, -1), "Main thread");
    lua_settop(L, 0);

    // Long tables wrap; a table that contains itself still prints, once.
    ASSERT_EQ(luaL_dostring(L, "local t = {} for i = 1, 40 do t[i] = 'item' .. i end t.self = t return t"), 0);
    const std::string text = Lua::ValueToString(L, -1);
    lua_settop(L, 0);
    EXPECT_EQ(text.rfind("{\n  ", 0), 0u) << text;
    EXPECT_NE(text.find("self = {...}"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\n}");
}

TEST_F(LuaHost, StackDumpListsLocalsWhereTheErrorHappened)
{
    run("function Failing(message)\n"
        "  local t = {a = 1}\n"
        "  local s = 'text'\n"
        "  local nothing = nil\n"
        "  error('failed here')\n"
        "end");
    // Locals can be read only while the failing function is still on the Lua stack, so the dump
    // has to be made before the error unwinds it. The parameter is listed along with the three
    // locals, including the one that is nil.
    CallLuaFunctionWithMessage("Failing", Message("sender"));
    const std::string text = log();
    EXPECT_NE(text.find("LUA: Error in call Failing: lua runtime error"), std::string::npos);
    EXPECT_NE(text.find("failed here"), std::string::npos);
    EXPECT_NE(text.find("  > t = { a = 1}"), std::string::npos) << text;
    EXPECT_NE(text.find("  > s = \"text\""), std::string::npos);
    EXPECT_NE(text.find("  > nothing = nil"), std::string::npos);
    EXPECT_NE(text.find("  > message = Message: "), std::string::npos);
    EXPECT_NE(text.find("(5): "), std::string::npos); // the line of the error
}

TEST_F(LuaHost, CallingScriptFunctionsByName)
{
    lua_State* L = Lua::mainState;
    // Lets a script call back into CallLuaFunction, so that Outer reaches Inner through a second,
    // nested call from C++.
    Lua::module(L)[Lua::def("LuaCallFunction", [](const std::string& name) { CallLuaFunction(name.c_str()); })];
    run("calls = '' "
        "function Inner() calls = calls .. 'inner ' end "
        "function Outer() calls = calls .. 'outer ' LuaCallFunction('Inner') calls = calls .. 'back' return 5 end "
        "function Change(m) m:setTargetLayer('changed') seen = m:getPublisher() end "
        "function Length(s) length = #s end "
        "function MakeSet(n) local v = VariableSet() v:setInt('level', n) return v end "
        "function Broken(n) error('no parameters') end "
        "function NotASet(n) return 42 end");

    // Outer also returns 5, which nobody takes; the stack check in TearDown would notice if it
    // were left behind.
    CallLuaFunction("Outer");
    EXPECT_EQ(global("calls"), "\"outer inner back\"");

    Message message("publisher");
    message.setTargetLayer("original");
    CallLuaFunctionWithMessage("Change", message);
    EXPECT_EQ(global("seen"), "\"publisher\"");
    // The script changed the target layer on its own copy, so the caller's message keeps its
    // value.
    EXPECT_EQ(message.getTargetLayer(), "original");

    // The explicit length 5 matters: without it the std::string would end at the first zero byte
    // and hold just "a".
    CallLuaFunctionWithString("Length", std::string("a\0b\0c", 5));
    EXPECT_EQ(global("length"), "5");

    VariableSet set = CallLuaFunctionReturningVariableSet("MakeSet", 12);
    EXPECT_EQ(set.getInt("level"), 12);
    // A function that raises and one that returns the wrong type both yield an empty set, so
    // callers cannot tell these cases apart by the result.
    EXPECT_TRUE(CallLuaFunctionReturningVariableSet("Broken", 1).values().empty());
    EXPECT_TRUE(CallLuaFunctionReturningVariableSet("NotASet", 1).values().empty());
    EXPECT_NE(log().find("NotASet did not return a VariableSet"), std::string::npos);

    CallLuaFunction("NoSuchFunction");
    EXPECT_NE(log().find("LUA: Error in call NoSuchFunction: lua runtime error"), std::string::npos);
    EXPECT_NE(log().find("attempt to call a nil value"), std::string::npos);
}

TEST_F(LuaHost, LuaHandlerReportsErrorsAndKeepsDelivering)
{
    // The handler is made before its script function exists and works once that is defined, so the
    // name is looked up at the time of the call.
    LuaHandlerFunc handler("LayerHandler");
    handler(Message("early")); // not defined yet: reported, nothing else
    EXPECT_NE(log().find("LUA: Error in call LayerHandler: "), std::string::npos);

    run("received = '' "
        "function LayerHandler(m) if m:is('bad') then error('handler failed') end "
        "received = received .. m:getPublisher() .. ' ' end");
    handler(Message("one"));
    // The error is raised before the append, so "bad" leaves no trace in the received text and the
    // next message still arrives.
    handler(Message("bad"));
    handler(Message("two"));
    EXPECT_EQ(global("received"), "\"one two \"");
    EXPECT_NE(log().find("handler failed"), std::string::npos);

    std::unique_ptr<MessageFunc> silent(MessageFunc::Create("anything"));
    (*silent)(Message("ignored"));
    run("LayerHandler = nil received = nil"); // the next run starts with no handler again
}

TEST_F(LuaHost, DelayedChunksRunAfterTheirDelay)
{
    // The scheduler is shared by the whole process, so the test resets it at both ends.
    Core::timeMachine.reset();
    // The delay is in milliseconds while Update takes seconds: after 0.3 s the chunk is still
    // waiting, and at 0.6 s the 500 ms have passed and it runs once.
    run("delayed = 0; id = timeMachine:doString('delayed = delayed + 1', 500)");
    Core::timeMachine.Update(0.3f);
    EXPECT_EQ(global("delayed"), "0");
    Core::timeMachine.Update(0.3f);
    EXPECT_EQ(global("delayed"), "1");
    run("state = timeMachine:getState(id)");
    EXPECT_EQ(global("state"), "1");

    Core::timeMachine.doString("x = = 1", 0); // a broken chunk is reported; the scheduler goes on
    Core::timeMachine.Update(0.1f);
    EXPECT_NE(log().find("LUA: DoString call error (x = = 1)"), std::string::npos);
    Core::timeMachine.reset();
}

TEST_F(LuaHost, ScriptInterfaceValueTypes)
{
    run("p = IPoint(1, 2) + IPoint(3, 4); px, py = p.x, p.y "
        "q = IPoint(1, 1); r = q:Add(IPoint(2, 2)); same = rawequal(q, r) and q.x == 3 "
        "v = Vector3(1, 2, 3) * 2; vx, vy, vz = v.x, v.y, v.z "
        "n = Vector3(3, 0, 4); len = n:Length(); n:Normalize(); nx = n.x "
        "f = FPoint(IPoint(5, 6)); fy = f.y "
        "period, negative = getPeriod(7.5, 2), getPeriod(-7.5, 2) "
        "s = Spline(); s:addKey(0); s:addKey(10); s:addKey(20); s:CalculateGradient(false); sf = s:getGlobalFrame(0.25) "
        "m = Message('pub', 'data', 3); isIt = m:is('pub', 'data'); ip = m:getIntegerParam() "
        "vars = m:getVariables(); vars:setInt('k', 4); m = nil; collectgarbage(); k = vars:getInt('k') "
        "c = Color(255, 128, 0)");
    EXPECT_EQ(global("px"), "4");
    EXPECT_EQ(global("py"), "6");
    EXPECT_EQ(global("same"), "true");
    // These are joined texts, not a sum: "2", "4" and "6" give "246".
    EXPECT_EQ(global("vx") + global("vy") + global("vz"), "246");
    EXPECT_EQ(global("len"), "5");
    // 3 / 5 is held in single precision, and Lua prints it as a double with 14 digits, which makes
    // the rounding visible.
    EXPECT_EQ(global("nx"), "0.60000002384186");
    EXPECT_EQ(global("fy"), "6");
    EXPECT_EQ(global("period"), "1.5");
    EXPECT_EQ(global("negative"), "-1.5");
    // Three keys make two segments, so 0.25 of the whole is halfway through the first one, between
    // 0 and 10.
    EXPECT_EQ(global("sf"), "5");
    EXPECT_EQ(global("isIt"), "true");
    EXPECT_EQ(global("ip"), "3");
    // The message was dropped and collected before this read, so the variables must stay usable
    // without it.
    EXPECT_EQ(global("k"), "4");

    // A type mismatch in a VariableSet is a script error, not a crash.
    Lua::DoString("local v = VariableSet() v:setInt('a', 1) v:getString('a')");
    EXPECT_NE(log().find("LUA: DoString call error"), std::string::npos);
}

// A set kept by a script may outlive the widget it names: the widget then reads as nil.
TEST_F(LuaHost, VariableSetWidgetThatIsGoneReadsAsNil)
{
    auto widget = std::make_unique<GUI::Widget>("kept");
    // The script gets a reference only; the unique_ptr still owns the widget.
    Lua::pushReference(Lua::mainState, *widget);
    lua_setglobal(Lua::mainState, "widget");
    // Clearing the global leaves the set as the one place in the script that still names the
    // widget.
    run("vars = VariableSet(); vars:setWidget('w', widget); widget = nil; before = vars:getWidget('w') ~= nil");
    widget.reset();
    run("after = vars:getWidget('w'); vars = nil");
    EXPECT_EQ(global("before"), "true");
    EXPECT_EQ(global("after"), "nil");
}

} // namespace
