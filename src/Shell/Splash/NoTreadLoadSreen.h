#pragma once
// The loading display when resources load on the main thread ("loadStream" off): the main loop is
// not running then, so after each loaded item this object takes one window event and, at most about
// every 10 ms, updates and redraws the layer "LoadScreen" itself.
#include "Core/App/LoadScreen.h"
#include "Core/App/Timer.h"

class Layer;

class NoTreadLoadSreen : public Core::LoadScreen
{
public:
    static constexpr float kRedrawInterval = 0.01f;
    static constexpr float kLongestStep = 0.051f; // an update is never handed more than this

    NoTreadLoadSreen();
    ~NoTreadLoadSreen() override;

    // Finds the layer "LoadScreen".
    void Begin() override;
    // One loaded item.
    void Step() override;

    float getAccumulatedTime() const { return accumulated; }

private:
    void draw();

    Layer* layer = nullptr;
    float accumulated = 0.0f;
    Core::Timer timer;
};
