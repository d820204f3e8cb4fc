#pragma once
// A script thread: a Lua coroutine that the engine resumes once its wait time has elapsed. A script
// waits by setting a time ("Wait", "WaitAdd", "SetWait") and then yielding; the resume hands it the
// time that passed. Each coroutine has its own globals table holding "_thread" (this object, weakly)
// and "_local" (per-thread data), falling through to the main globals for everything else. Threads
// spawned while a thread runs become its children: they advance with it and pause with it.
//
// Every operation holds Lua::scriptLock, except the pause flags.
#include "Lua/LuaThreadManager.h"

#include <lua.hpp>

#include <memory>
#include <string>

class LuaThread : public std::enable_shared_from_this<LuaThread>
{
    struct Private {};

public:
    explicit LuaThread(Private);
    ~LuaThread();
    LuaThread(const LuaThread&) = delete;
    LuaThread& operator=(const LuaThread&) = delete;

    // Creates a thread running the value at bodyIndex of L (a function, or the name of a global
    // function); localIndex (0: none) may give its "_local" table. Null for a nil body. The thread
    // becomes a child of the running thread, else joins the global list; it first runs in the next
    // update of that list.
    static std::shared_ptr<LuaThread> Spawn(lua_State* L, int bodyIndex, int localIndex);
    // Spawn, then the first step at once.
    static void Run(lua_State* L, int bodyIndex, int localIndex);
    // The thread whose coroutine is Lua::currentState, found through its globals' "_thread".
    static std::shared_ptr<LuaThread> Running();
    // The thread of the coroutine value at index of L (no call into the coroutine), or null.
    static std::shared_ptr<LuaThread> OfCoroutine(lua_State* L, int index);

    void Wait(float seconds) { waitTime = seconds; }
    void WaitAdd(float seconds) { waitTime += seconds; }
    void SetWait(float seconds) { waitTime = elapsed + seconds; }
    void ResetWait() { waitTime = elapsed = 0; }

    // One scheduling step: children first, then this thread's coroutine when its wait is over.
    void Update(float seconds);

    bool isFinished() const { return finished && !hasChildren(); }
    bool hasChildren() const { return !children.isEmpty(); }
    // Pushes the "_local" table on L (nil once the coroutine is released).
    void PushLocal(lua_State* L) const;

    void Pause() { paused = true; }
    void Unpause() { paused = false; }
    bool isPaused() const { return paused; }
    bool isRunning() const { return running; }

    // A release runs a full collection, which costs the whole interpreter's heap: only this many
    // releases between two updates of the global list do, so that a script that ends thousands of
    // threads at once does not stall a frame for as many collections. The others leave their
    // coroutines to the collector's own pace.
    static constexpr int kCollectingReleasesPerFrame = 8;
    // Called as the global list's update begins: the next releases collect again.
    static void AllowReleaseCollections();

    // Terminates the children, releases the coroutine and finishes the thread.
    void Terminate();
    void TerminateChildren() { children.TerminateAll(); }
    // Makes another thread a child of this one.
    void Attach(const std::shared_ptr<LuaThread>& child);
    // Takes this thread out of its list; unless finished, appends it to the global list.
    std::shared_ptr<LuaThread> Detach();
    void DetachChildren();
    // The pointer held by the list that contains this thread; empty when no list does.
    std::shared_ptr<LuaThread> GetPtr() const;

    lua_State* Coroutine() const { return coroutine; }
    LuaThread* Parent() const { return parent; }

    // A thread's update steps its children inside itself, so a chain of threads is a chain of
    // nested calls. A thread that spawns its own successor every step (a finished thread stays
    // while it has children) would lengthen the chain each frame until the stack ran out: a spawn
    // or an attach that would make a chain longer than this is refused with a log line.
    static constexpr int kMostNestedThreads = 200;
    // "Thread(<coroutine>, !finished, running, !paused, parent = <address>,\n local = {...})"
    std::string Description() const;
    static std::string AddressText(const void* address);

private:
    void CreateCoroutine();
    void SetBody(lua_State* L, int bodyIndex);
    void SetLocal(lua_State* L, int localIndex);
    void Resume();
    void OnBodyEnded();
    void ReleaseCoroutine();
    // Pushes the coroutine's globals table on the main state.
    void PushEnvironment() const;
    LuaThreadManager& OwningList() const;
    // This thread and its ancestors: 1 for a top-level thread.
    int Depth() const;
    // The longest chain of this thread and its descendants: 1 without children.
    int Height() const;

    lua_State* coroutine = nullptr;
    int coroutineRef = LUA_NOREF; // keeps the coroutine alive, in the main state's registry
    float waitTime = 0;
    float elapsed = 0;
    bool finished = false;
    bool running = false;
    bool paused = false;
    int bodyRef = LUA_NOREF;      // the value to start; none once started
    LuaThread* parent = nullptr;  // the thread whose child list holds this one
    LuaThreadManager children;
    bool resuming = false;        // the coroutine is running right now
    bool releaseAfterResume = false;
    // The list whose slot holds this thread, kept by the lists: a list looks for a thread only when
    // it holds it, so that adding a new thread does not walk every list.
    const LuaThreadManager* list = nullptr;
    friend class LuaThreadManager;
};
