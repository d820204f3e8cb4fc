#include "Lua/LuaThread.h"

#include "Lua/Binding.h"
#include "Lua/LuaHost.h"
#include "Lua/ScriptLimits.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <mutex>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The value at index of `from`, pushed on `to` (states of one interpreter).
void pushAcross(lua_State* from, int index, lua_State* to)
{
    lua_pushvalue(from, index);
    if (from != to)
        lua_xmove(from, to, 1);
}

int absoluteIndex(lua_State* L, int index)
{
    return index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
}

// The LuaThread named by the value on top of L ("_thread"); reports a value of another type.
std::shared_ptr<LuaThread> threadFromValue(lua_State* L)
{
    if (lua_isnil(L, -1))
        return {};
    if (!Lua::isObject<LuaThread>(L, -1)) {
        Lua::ReportError(L, "LUA: Cast error: unable to make cast");
        return {};
    }
    return Lua::toShared<LuaThread>(L, -1); // empty when the thread object is already gone
}

int collectGarbage(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

// A full collection runs the scripts' "__gc" metamethods, which may raise errors: run it protected
// and report them, so no Lua error leaves a release (and so never a destructor).
void collectProtected(lua_State* M)
{
    if (lua_cpcall(M, &collectGarbage, nullptr) != 0) {
        Lua::ReportError(M, "LUA: Error in garbage collection");
        lua_pop(M, 1);
    }
}

int collectingReleasesLeft = LuaThread::kCollectingReleasesPerFrame;

} // namespace

LuaThread::LuaThread(Private) {}

void LuaThread::AllowReleaseCollections()
{
    collectingReleasesLeft = kCollectingReleasesPerFrame;
}

LuaThread::~LuaThread()
{
    Lock lock(Lua::scriptLock);
    DetachChildren();
    ReleaseCoroutine();
    if (bodyRef != LUA_NOREF && Lua::mainState)
        luaL_unref(Lua::mainState, LUA_REGISTRYINDEX, bodyRef);
}

std::string LuaThread::AddressText(const void* address)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(address));
    return text;
}

// ---- creation ----

std::shared_ptr<LuaThread> LuaThread::Spawn(lua_State* L, int bodyIndex, int localIndex)
{
    Lock lock(Lua::scriptLock);
    bodyIndex = absoluteIndex(L, bodyIndex);
    localIndex = localIndex ? absoluteIndex(L, localIndex) : 0;
    if (lua_isnoneornil(L, bodyIndex))
        return {};
    // SpawnLuaThread(localTable, body) is accepted too.
    if (localIndex && !lua_isnil(L, localIndex) && lua_istable(L, bodyIndex) && !lua_istable(L, localIndex))
        std::swap(bodyIndex, localIndex);

    std::shared_ptr<LuaThread> runningThread = Running();
    if (runningThread && runningThread->Depth() >= kMostNestedThreads) {
        Lua::Print("LUA: threads nested " + std::to_string(kMostNestedThreads) +
                   " deep; the thread started inside the innermost one is refused");
        return {};
    }
    auto thread = std::make_shared<LuaThread>(Private {});
    thread->CreateCoroutine();
    thread->SetBody(L, bodyIndex);
    if (localIndex && lua_istable(L, localIndex))
        thread->SetLocal(L, localIndex);

    if (runningThread)
        runningThread->Attach(thread);
    else
        LuaThreadManager::Global().Add(thread);
    return thread;
}

void LuaThread::Run(lua_State* L, int bodyIndex, int localIndex)
{
    Lock lock(Lua::scriptLock);
    if (std::shared_ptr<LuaThread> thread = Spawn(L, bodyIndex, localIndex))
        thread->Update(0);
}

void LuaThread::CreateCoroutine()
{
    lua_State* M = Lua::mainState;
    lua_checkstack(M, 6);
    coroutine = lua_newthread(M);
    lua_newtable(M); // the coroutine's globals
    Lua::pushWeak(M, shared_from_this());
    lua_setfield(M, -2, "_thread");
    lua_newtable(M);
    lua_setfield(M, -2, "_local");
    lua_newtable(M); // its metatable: everything else is the main globals
    lua_pushvalue(M, LUA_GLOBALSINDEX);
    lua_setfield(M, -2, "__index");
    lua_pushvalue(M, LUA_GLOBALSINDEX);
    lua_setfield(M, -2, "__newindex");
    lua_setmetatable(M, -2);
    lua_setfenv(M, -2);
    coroutineRef = luaL_ref(M, LUA_REGISTRYINDEX);
}

void LuaThread::SetBody(lua_State* L, int bodyIndex)
{
    lua_State* M = Lua::mainState;
    pushAcross(L, bodyIndex, M);
    if (lua_type(M, -1) == LUA_TSTRING) { // a name: the global function it names now
        lua_rawget(M, LUA_GLOBALSINDEX);
    }
    finished = lua_isnil(M, -1);
    if (finished)
        lua_pop(M, 1);
    else
        bodyRef = luaL_ref(M, LUA_REGISTRYINDEX);
}

void LuaThread::SetLocal(lua_State* L, int localIndex)
{
    lua_State* M = Lua::mainState;
    PushEnvironment();
    pushAcross(L, localIndex, M);
    lua_setfield(M, -2, "_local");
    lua_pop(M, 1);
}

void LuaThread::PushEnvironment() const
{
    lua_State* M = Lua::mainState;
    lua_rawgeti(M, LUA_REGISTRYINDEX, coroutineRef);
    lua_getfenv(M, -1);
    lua_remove(M, -2);
}

// ---- finding the running thread ----

std::shared_ptr<LuaThread> LuaThread::Running()
{
    Lock lock(Lua::scriptLock);
    lua_State* L = Lua::currentState;
    if (!L || !lua_checkstack(L, 3))
        return {};
    const int top = lua_gettop(L);
    lua_getglobal(L, "getfenv");
    lua_pushnumber(L, 0);
    if (Lua::RunProtected(L, 1, 1, 0) != 0) {
        Lua::ReportError(L, std::string("LUA: Error in call getfenv: ") + Lua::kRuntimeErrorText);
        lua_settop(L, top);
        return {};
    }
    std::shared_ptr<LuaThread> thread;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "_thread");
        thread = threadFromValue(L);
    }
    lua_settop(L, top);
    return thread;
}

std::shared_ptr<LuaThread> LuaThread::OfCoroutine(lua_State* L, int index)
{
    Lock lock(Lua::scriptLock);
    if (lua_type(L, index) != LUA_TTHREAD || !lua_checkstack(L, 3))
        return {};
    const int top = lua_gettop(L);
    std::shared_ptr<LuaThread> thread;
    lua_getfenv(L, index); // a coroutine's globals table
    if (lua_istable(L, -1)) {
        lua_pushstring(L, "_thread");
        lua_rawget(L, -2);
        thread = threadFromValue(L);
    }
    lua_settop(L, top);
    return thread;
}

// ---- scheduling ----

void LuaThread::Update(float seconds)
{
    Lock lock(Lua::scriptLock);
    if (paused || resuming) // a thread can't step itself from inside its own resume
        return;
    std::shared_ptr<LuaThread> keepAlive = weak_from_this().lock(); // a script may drop the last owner
    children.Update(seconds);
    if (finished || !coroutine)
        return;
    elapsed += seconds;
    if (elapsed < waitTime)
        return;
    Resume();
}

void LuaThread::Resume()
{
    const bool starting = !running;
    std::string bodyText;
    int argumentCount = 0;
    lua_settop(coroutine, 0); // what the last yield handed back is not used
    if (starting) {
        running = true;
        lua_rawgeti(coroutine, LUA_REGISTRYINDEX, bodyRef);
        if (lua_type(coroutine, -1) == LUA_TSTRING || lua_type(coroutine, -1) == LUA_TNUMBER) {
            lua_pushvalue(coroutine, -1); // converted on a copy: the body itself stays a number
            bodyText = lua_tostring(coroutine, -1);
            lua_pop(coroutine, 1);
        }
        luaL_unref(Lua::mainState, LUA_REGISTRYINDEX, bodyRef);
        bodyRef = LUA_NOREF;
    } else {
        waitTime -= elapsed; // the overshoot shortens a following WaitAdd
        lua_pushnumber(coroutine, elapsed);
        argumentCount = 1;
    }

    lua_State* saved = Lua::currentState;
    // The coroutine counts its C calls on from its caller's, as coroutine.resume does: a thread
    // that starts threads inside itself without end then meets Lua's "C stack overflow" error
    // instead of overflowing the process's stack.
    if (saved)
        lua_setlevel(saved, coroutine);
    Lua::currentState = coroutine;
    resuming = true;
    const int status = Lua::ResumeRun(coroutine, argumentCount);
    if (status != 0 && status != LUA_YIELD) {
        if (starting)
            Lua::ReportError(coroutine, "LUA: Error in resume_function " + bodyText + ": " + Lua::kRuntimeErrorText);
        else
            Lua::ReportError(coroutine, std::string("LUA: Error in resume: ") + Lua::kRuntimeErrorText);
    }
    resuming = false;
    Lua::currentState = saved;
    elapsed = 0;

    if (releaseAfterResume) { // terminated from inside its own resume
        releaseAfterResume = false;
        ReleaseCoroutine();
        finished = true;
        return;
    }
    if (status == LUA_YIELD) {
        lua_settop(coroutine, 0);
        return;
    }
    running = false;
    finished = true;
    OnBodyEnded();
}

// The body ended: a function left in "_local.OnStopFunc" becomes the next body, once.
void LuaThread::OnBodyEnded()
{
    if (!coroutine)
        return;
    lua_State* M = Lua::mainState;
    lua_checkstack(M, 4);
    PushEnvironment();
    lua_getfield(M, -1, "_local");
    if (lua_istable(M, -1)) {
        lua_getfield(M, -1, "OnStopFunc");
        if (!lua_isnil(M, -1)) {
            bodyRef = luaL_ref(M, LUA_REGISTRYINDEX);
            finished = false;
            lua_pushnil(M);
            lua_setfield(M, -2, "OnStopFunc");
            lua_pop(M, 2);
            return;
        }
        lua_pop(M, 1);
    }
    lua_pop(M, 1);
    lua_pushnil(M);
    lua_setfield(M, -2, "_local");
    lua_pop(M, 1);
}

void LuaThread::PushLocal(lua_State* L) const
{
    Lock lock(Lua::scriptLock);
    if (!coroutine) {
        lua_pushnil(L);
        return;
    }
    lua_State* M = Lua::mainState;
    PushEnvironment();
    lua_getfield(M, -1, "_local");
    lua_remove(M, -2);
    if (L != M)
        lua_xmove(M, L, 1);
}

// ---- ending ----

void LuaThread::ReleaseCoroutine()
{
    if (resuming) { // the coroutine must stay alive and readable until its resume returns
        releaseAfterResume = true;
        return;
    }
    if (coroutineRef != LUA_NOREF && Lua::mainState) {
        // Lua can't start a collection from inside a finalizer.
        if (!Lua::inFinalizer() && collectingReleasesLeft > 0) {
            --collectingReleasesLeft;
            collectProtected(Lua::mainState);
        }
        luaL_unref(Lua::mainState, LUA_REGISTRYINDEX, coroutineRef);
    }
    coroutineRef = LUA_NOREF;
    coroutine = nullptr;
    running = false;
}

void LuaThread::Terminate()
{
    Lock lock(Lua::scriptLock);
    children.TerminateAll();
    ReleaseCoroutine();
    finished = true;
}

// ---- lists ----

LuaThreadManager& LuaThread::OwningList() const
{
    return parent ? parent->children : LuaThreadManager::Global();
}

void LuaThread::Attach(const std::shared_ptr<LuaThread>& child)
{
    Lock lock(Lua::scriptLock);
    if (!child || child.get() == this || (coroutine && child->coroutine == coroutine))
        return;
    for (const LuaThread* ancestor = parent; ancestor; ancestor = ancestor->parent) {
        if (ancestor == child.get()) {
            Lua::Print("LUA: a thread can't become the child of its own descendant");
            return;
        }
    }
    if (Depth() + child->Height() > kMostNestedThreads) {
        Lua::Print("LUA: threads nested deeper than " + std::to_string(kMostNestedThreads) +
                   "; the thread is not attached");
        return;
    }
    if (child->parent)
        child->parent->children.Take(child.get());
    LuaThreadManager::Global().Take(child.get());
    child->parent = this;
    children.Add(child);
}

std::shared_ptr<LuaThread> LuaThread::Detach()
{
    Lock lock(Lua::scriptLock);
    std::shared_ptr<LuaThread> self = OwningList().Take(this);
    parent = nullptr;
    if (!isFinished())
        LuaThreadManager::Global().Add(self ? self : shared_from_this());
    return self;
}

void LuaThread::DetachChildren()
{
    Lock lock(Lua::scriptLock);
    // Detach() empties the child's slot; collect first so the walk sees every child once.
    std::deque<std::shared_ptr<LuaThread>> list;
    children.ForEach([&](const std::shared_ptr<LuaThread>& child) { list.push_back(child); });
    for (const auto& child : list)
        child->Detach();
}

int LuaThread::Depth() const
{
    int depth = 1;
    for (const LuaThread* ancestor = parent; ancestor; ancestor = ancestor->parent)
        ++depth;
    return depth;
}

int LuaThread::Height() const
{
    int tallestChild = 0;
    children.ForEach([&](const std::shared_ptr<LuaThread>& child) { tallestChild = std::max(tallestChild, child->Height()); });
    return 1 + tallestChild;
}

std::shared_ptr<LuaThread> LuaThread::GetPtr() const
{
    Lock lock(Lua::scriptLock);
    return OwningList().Find(this);
}

std::string LuaThread::Description() const
{
    Lock lock(Lua::scriptLock);
    std::string text = "Thread(" + AddressText(coroutine);
    text += std::string(", ") + (finished ? "" : "!") + "finished";
    text += std::string(", ") + (running ? "" : "!") + "running";
    text += std::string(", ") + (paused ? "" : "!") + "paused";
    text += ", parent = " + AddressText(parent);
    text += ",\n local = ";
    if (Lua::mainState) {
        lua_State* M = Lua::mainState;
        PushLocal(M);
        text += Lua::ValueToString(M, -1);
        lua_pop(M, 1);
    }
    return text + ")";
}
