#pragma once
// "TarnelCrossFade": the change between the estate screens, with the photo album as its loading
// screen. The iris closes; the album ("LoadScreenAlbum", with its resource group) replaces the stack
// and the iris opens on it; a loader thread then runs the cross handler, which loads the next screen,
// while the album shows for at least 2 s; the iris closes again, the stack is replaced by up to three
// layers ("Layer1".."Layer3"), the iris opens and the end handler runs.
//
// States: 0 closing on the old screen, 1 opening on the album, 2 loading, 3 loaded (the loader's one
// step), 4 closing on the album, 5 opening on the new screen, 6 done. The album layer's handler hears
// "OnPushLayer" (with the cross handler's name as data), "OnBeginUpload" and, from the loader,
// "OnEndUpload".
//
// Threads: the loader is a thread this transition owns and joins (in state 3, or in its destructor);
// its script calls take the Lua lock and its push the screen lock, which serialise it with the main
// thread, and it hands its end back through the atomic state. While it runs the main thread's part
// touches neither the screen nor any script: it only counts the album's time down. Only one album
// transition runs at a time, and none while another cross-fade or a house zoom runs: one started
// then is refused with a log line and ends at once, calling its end handler. Without the cross layer
// or its black screen the change happens at once on the main thread (handlers included). When a
// script clears the layers meanwhile ("ClearLayer", the cross handler included) it lets go of them
// and ends (after its loader), end handler included.
#include "Core/App/IController.h"
#include "Core/App/Message.h"
#include "Core/App/VariableSet.h"
#include "Shell/Transitions/TransitionSupport.h"

#include <atomic>
#include <string>
#include <thread>

class Layer;
class MyFader;

class TarnelCrossFade : public IController
{
public:
    explicit TarnelCrossFade(VariableSet& parameters);
    // Joins a loader that still runs.
    ~TarnelCrossFade() override;

    void Update(float dt) override;
    bool IsFinished() override;

    int getState() const { return state.load(); }
    float getHoldTime() const { return holdTime; }
    // An album transition exists (from its construction to its destruction).
    static bool isRunning() { return running.load() != nullptr; }

    static constexpr const char* kAlbumLayer = "LoadScreenAlbum";
    static constexpr float kHoldTime = 2.0f;

private:
    // The loader thread's body.
    void ThreadAlbum();
    void startLoader();
    // The stack becomes the new layers; the pushed handler runs.
    void pushTargets();
    // The change without the fade, from wherever the transition got to.
    void finishPlainly();
    void tellAlbum(const Message& message);
    void releaseAlbumGroup();
    // Gives up the album slot and the black screen (refused ones hold neither).
    void releaseSlots();
    // True (and every layer let go) once the layers were cleared.
    bool letGoIfCleared();
    // Ends without touching the screen: the layers were cleared.
    void endCleared();

    Layer* layers[3] = {nullptr, nullptr, nullptr};
    MyFader* blackScreen = nullptr;
    std::atomic<int> state {0};
    std::string endHandler;
    std::string crossHandler;
    std::string pushedHandler;
    Layer* albumLayer = nullptr;
    float holdTime = kHoldTime;
    bool refused = false;
    bool albumUploaded = false;
    bool crossHandlerCalled = false;
    std::thread loader;
    Transitions::LayerHold hold;

    static std::atomic<TarnelCrossFade*> running;
};
