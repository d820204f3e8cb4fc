#include "Lua/LuaThreadManager.h"

#include "Lua/LuaHost.h"
#include "Lua/LuaThread.h"

#include <algorithm>
#include <mutex>

LuaThreadManager& LuaThreadManager::Global()
{
    // Never destroyed, like the interpreter its threads live in: no coroutine is released at exit.
    static LuaThreadManager* global = new LuaThreadManager;
    return *global;
}

void LuaThreadManager::Add(const std::shared_ptr<LuaThread>& thread)
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    if (!thread)
        return;
    std::shared_ptr<LuaThread> keep = thread; // the slots emptied below may hold the last owner
    Global().Take(keep.get());
    Take(keep.get());
    keep->list = this;
    threads.push_back(std::move(keep));
}

std::shared_ptr<LuaThread> LuaThreadManager::Take(const LuaThread* thread)
{
    if (!thread || thread->list != this)
        return {};
    for (auto& slot : threads) {
        if (slot.get() == thread) {
            slot->list = nullptr;
            return std::move(slot);
        }
    }
    return {};
}

std::shared_ptr<LuaThread> LuaThreadManager::Find(const LuaThread* thread) const
{
    for (const auto& slot : threads) {
        if (slot.get() == thread && thread)
            return slot;
    }
    return {};
}

void LuaThreadManager::Update(float seconds)
{
    // Blocks: while a loader thread's script holds the lock (the album transition loading the next
    // screen), the main loop waits here, and its script threads run once the loader lets go.
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    if (this == &Global() && updateDepth == 0)
        LuaThread::AllowReleaseCollections();
    ++updateDepth;
    // Threads appended during this update wait for the next one.
    const size_t end = threads.size();
    for (size_t i = 0; i < end && i < threads.size(); ++i) {
        std::shared_ptr<LuaThread> thread = threads[i];
        if (!thread)
            continue;
        if (!paused)
            thread->Update(seconds);
        if (thread->isFinished()) {
            // Its slot is known: emptied here rather than searched for, so that a frame in which
            // thousands of threads end costs no walk of the list per thread.
            if (threads[i] == thread) {
                threads[i].reset();
                thread->list = nullptr;
            }
            thread->Detach();
        }
    }
    if (--updateDepth == 0)
        EraseEmptySlots();
}

void LuaThreadManager::EraseEmptySlots()
{
    threads.erase(std::remove(threads.begin(), threads.end(), nullptr), threads.end());
}

void LuaThreadManager::TerminateAll()
{
    std::lock_guard<std::recursive_mutex> lock(Lua::scriptLock);
    for (size_t i = 0; i < threads.size(); ++i) {
        if (std::shared_ptr<LuaThread> thread = threads[i])
            thread->Terminate();
    }
}
