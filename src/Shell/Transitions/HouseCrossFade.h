#pragma once
// "HouseCrossFade": the zoom from the house plan into a hidden-object room. The plan layer
// "HouseFade" (with its widget "HouseFade") comes on top and plays its opening; after 1 s the stack
// is replaced under it by up to three layers (each with the resource group of its name uploaded
// first) and the plan is told to zoom ("ToScale") - 1 s after the change began when loading took
// less than that, at once otherwise; at 2.8 s on its clock the plan leaves. Handlers: "CrossHandler"
// during the change, before Layer1 is pushed; "EndHandler" at the end. Without the plan layer or its
// widget the change happens at once. It replaces the stack as the cross-fades do, so it takes their
// black screen's turn: one started while a cross-fade runs is refused (logged), changes nothing and
// ends, calling its end handler. When a script clears the layers meanwhile ("ClearLayer", the cross
// handler included) it lets go of them and ends at once, end handler included.
//
// The change is the loading of the next screens, all in one frame, where the main loop does not
// look for a stop request: a stop signal that comes meanwhile is answered between its steps (each
// layer's resource group, its push with the layer's "Init", the cross handler). The rest is left
// undone and the change ends without its end handler, so that the main loop takes the request and
// shuts the game down in order well within the stop watchdog's grace.
#include "Core/App/IController.h"
#include "Core/App/Timer.h"
#include "Core/App/VariableSet.h"
#include "Shell/Transitions/TransitionSupport.h"

#include <string>

class Layer;

namespace GUI {
class Widget;
}

class HouseCrossFade : public IController
{
public:
    explicit HouseCrossFade(VariableSet& parameters);
    ~HouseCrossFade() override;

    void Update(float dt) override;
    bool IsFinished() override;

    float getClock() const { return elapsed; }
    bool isCrossed() const { return crossed; }
    bool isZoomSent() const { return zoomSent; }
    // The loading time is measured on this clock (tests give their own).
    void setLoadClock(Core::Clock& clock) { loadTimer.setClock(clock); }

    static constexpr const char* kHouseLayer = "HouseFade";
    static constexpr const char* kIconGroup = "HousePlanIcon";
    static constexpr float kSwapTime = 1.0f;
    static constexpr float kEndTime = 2.8f;

private:
    void swapStack();
    // True (the change ended, unfinished) when a stop request waits for the main loop.
    bool leftForStop();
    void tellHouse(const char* command);
    // True (and everything let go, the transition finished) once the layers were cleared.
    bool letGoIfCleared();

    Layer* layers[3] = {nullptr, nullptr, nullptr};
    std::string layerNames[3];
    bool crossed = false;
    bool finished = false;
    bool abandoned = false; // left for a stop request: no end handler
    bool zoomSent = false;
    GUI::Widget* house = nullptr;
    std::string endHandler;
    std::string crossHandler;
    Core::Timer loadTimer;
    bool iconsUploaded = false;
    Transitions::LayerHold hold;
};
