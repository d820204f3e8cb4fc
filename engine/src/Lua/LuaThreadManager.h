#pragma once
// A list of script threads updated together: the global one (Lua global "luaThreadManager") holds
// the top-level threads and is updated once a frame by the main loop; every thread keeps one for
// its children. Removing a thread only empties its slot, so a list can change while it is being
// updated; empty slots are erased at the end of the next update.
#include <deque>
#include <memory>

class LuaThread;

class LuaThreadManager
{
public:
    // The list of top-level threads; lives until the process ends.
    static LuaThreadManager& Global();

    // Takes the thread out of the global list and this one, then appends it.
    void Add(const std::shared_ptr<LuaThread>& thread);
    // Empties the thread's slot; returns the pointer it held (empty when the thread is not here).
    std::shared_ptr<LuaThread> Take(const LuaThread* thread);
    std::shared_ptr<LuaThread> Find(const LuaThread* thread) const;

    // One step of every thread that was in the list when the update started (none while paused),
    // then finished threads leave the list.
    void Update(float seconds);

    bool isEmpty() const { return threads.empty(); } // emptied slots count until the next update
    void TerminateAll();
    void Pause() { paused = true; }
    void Unpause() { paused = false; }
    bool isPaused() const { return paused; }

    template <class F>
    void ForEach(F f) const
    {
        for (const auto& thread : threads)
            if (thread)
                f(thread);
    }

private:
    void EraseEmptySlots();

    std::deque<std::shared_ptr<LuaThread>> threads;
    bool paused = false;
    int updateDepth = 0; // slots are erased only by the outermost update
};
