#pragma once
// The screen: the stack of layers on display (bottom first), an optional debug layer above
// everything, and the running transitions that bring layers onto the stack, replace it or take
// layers off it. Input goes to the top layer first and on down through input-transparent layers;
// queued messages go to the layers' handlers; every frame updates and draws the layers and the
// transitions. Every change of the stack empties the immediate message queue.
//
// Threads: the loader thread's scripts change the stack while the main thread draws and routes
// input. A recursive lock, the screen lock, guards the stack and the transitions. Whatever may call
// into Lua (stack changes through Init/Deinit, input, message delivery, finishing transitions) takes
// the Lua lock first and the screen lock second, the one order every thread keeps; drawing, the
// queries and the layers' updates take the screen lock alone and must not call into Lua. The main
// loop never waits for the Lua lock here: while another thread's script holds it, input, the
// update and the message delivery leave what needs Lua to a later frame.
#include "Core/App/Message.h"
#include "Core/Screens/ScreenFade.h"
#include "math/IPoint.h"
#include "math/TimedSpline.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

class Layer;

namespace Core {

class ScreenImpl
{
public:
    ScreenImpl();
    virtual ~ScreenImpl() = default;
    ScreenImpl(const ScreenImpl&) = delete;
    ScreenImpl& operator=(const ScreenImpl&) = delete;

    // --- Input, in logical units (origin bottom-left, y up). Presses, double clicks, the wheel and
    // keys are ignored while a transition runs. Input that comes while another thread's script
    // holds the Lua lock is queued and delivered, in order, by the next update or message delivery
    // that can have the lock (moves in a row keep only the last position); otherwise at once.
    virtual void MouseMove(const IPoint& point);
    virtual void MouseDown(const IPoint& point);
    virtual void MouseUp(const IPoint& point);
    virtual void MouseDoubleClick(const IPoint& point);
    virtual void MouseWheel(int steps);
    // Negative: a key went down (minus its virtual-key code); positive: a typed character.
    virtual void KeyPress(int code);

    virtual void Update(float dt);
    virtual void Draw();
    // Delivers what the immediate queue held when it began; what handlers put meanwhile waits for
    // the next pass.
    virtual void ProcessMessages();
    // Delivers one message at once: to its target layer, else to the top layer; and to the debug layer.
    void ProcessMessage(const Message& message);

    // --- Stack changes ------------------------------------------------------------------------------
    // A script that pushes without popping would stack layers without end, each one updated and
    // drawn every frame: a push (or an appended transition's layer) past this depth is refused
    // with a log line.
    static constexpr std::size_t kMostStackedLayers = 64;
    void pushLayer(Layer* layer);
    void pushLayer(const std::string& name);
    void popLayer();
    // The topmost stacked layer of that name leaves.
    void RemoveLayer(const std::string& name);
    // Every layer stacked when it begins leaves, Deinit once each; layers their Deinits stack stay.
    void Clear();
    // Transitions: the layer replaces the stack, or goes on top of it, when the animation is over.
    void fadeToLayer(Layer* layer, const std::string& chunk, int flags);
    void fadeToLayer(const std::string& name, const std::string& chunk, int flags);
    void appendLayer(Layer* layer, const std::string& chunk, int flags);
    void appendLayer(const std::string& name, const std::string& chunk, int flags);
    // Up to count layers leave the top of the stack at once and fade out.
    void eliminateLayers(int count, const std::string& chunk, int flags);
    void eliminateLayer(const std::string& chunk, int flags);
    void eliminateLayer(const std::string& name, const std::string& chunk, int flags);

    // The layers are about to be deleted (the registry was cleared): they leave the stack, the
    // running transitions, the snapshot and the debug slot, without Init or Deinit. A transition
    // left without layers still ends on time and runs its chunk, but changes the stack no more.
    void forgetLayers(const std::vector<Layer*>& layers);

    // --- Queries ----------------------------------------------------------------------------------
    Layer* getTopLayer();
    Layer* getPreviousLayer();
    std::string getMainLayerName();
    bool isLayerOnScreen(const std::string& name);
    bool isFading();
    std::vector<Layer*> getStack();
    // Copies of the running transitions, oldest first.
    std::vector<ScreenFade> getTransitions();
    void setDebugLayer(Layer* layer);
    void setDebugLayer(const std::string& name);
    Layer* getDebugLayer();

    // --- Snapshot ----------------------------------------------------------------------------------
    // Keeps a copy of the stack and the number the scripts' "GetFadeScreensNumber" gives.
    // False when that call failed (it has been reported); the stack copy is kept anyway.
    bool StoreSnapShot();
    // Puts the copy back (no Init or Deinit) and hands the number to "SetFadeScreensNumber".
    // False when that call failed (reported).
    bool LoadSnapShot();

    float transitionTime = 0.5f; // seconds of a timed transition

private:
    using Lock = std::unique_lock<std::recursive_mutex>;
    // The Lua lock, then the screen lock: for everything that may call into Lua.
    struct ScriptAndScreenLock
    {
        Lock script;
        Lock screen;
    };
    ScriptAndScreenLock lockForScripts();
    Lock lockScreen() { return Lock(screenLock); }

    struct InputEvent
    {
        enum Kind
        {
            Move,
            Down,
            Up,
            DoubleClick,
            Wheel,
            Key,
        } kind = Move;
        IPoint point;
        int value = 0; // wheel steps or key code
    };
    void routeInput(const InputEvent& event);
    bool hasQueuedInput();
    // The caller holds the Lua lock.
    void deliverQueuedInput();
    void deliver(const InputEvent& event);

    void popTopLayer();
    void removeAt(std::size_t index);
    // False, logged once while the stack stays full, when the stack holds kMostStackedLayers.
    bool roomOnStack(const Layer& layer);
    void deinitIfAllowed(Layer* layer);
    void queueTransition(Layer* layer, const std::string& chunk, int flags, int kind);
    void advanceTransitions(float dt, bool mayFinish);
    void finishTransition(std::size_t index);
    void drawTransition(const ScreenFade& fade);
    // The layers that get input: the top layer and those below input-transparent ones, topmost first.
    std::vector<Layer*> inputLayers();

    std::vector<Layer*> stack;
    bool stackFullLogged = false;
    Layer* debugLayer = nullptr;
    std::deque<ScreenFade> transitions;
    std::vector<Layer*> snapshot;
    int snapshotFadeNumber = 0;
    TimedSpline easing;
    std::recursive_mutex screenLock;
    std::deque<InputEvent> queuedInput;
    std::mutex inputQueueLock; // held only while the queue itself changes
};

// The screen of the process ("Screen" to scripts). Tests may point it at a screen of their own for a
// while, as they do with the render device.
extern ScreenImpl* screen;
// The process's own screen, which `screen` points at unless a test has swapped it; scripts hold
// this one, so a swapped-in screen that goes away never leaves them a dangling object.
ScreenImpl& processScreen();

} // namespace Core
