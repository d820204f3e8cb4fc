#pragma once
// The controller that plays a layered animation: every frame while it is not stopped it advances
// every object of every layer (visible or not), then calls the scene script's "AnimationDo" with
// the frame time. It starts stopped; the widget's "Play", "Stop" and "Reset" drive it.
//
// It lives in the controller manager. It keeps only a weak hold on its layer set and script, so
// that once its widget is gone it reports itself finished and the manager deletes it.
//
// A failing call stops it, so that a broken script gives one report, not one per frame; "Play"
// starts it again. Without a script (the scene script did not run) it never plays.
#include "Core/App/IController.h"

#include <memory>

class LayerSet;
class LayeredAnimationScript;

class LayeredAnimationPlayer : public IController
{
public:
    // Calls the script's "AnimationReset".
    LayeredAnimationPlayer(std::weak_ptr<LayerSet> set, std::weak_ptr<LayeredAnimationScript> script);

    void Update(float dt) override;
    bool IsFinished() override;

    // Calls the script's "AnimationReset"; objects keep their state unless the script sets it.
    void Reset();
    void Play();
    void Stop() { stopped = true; }
    bool isStopped() const { return stopped; }
    const std::string& getLabel() const { return label; }

private:
    bool scriptRuns() const;

    bool stopped = true;
    std::weak_ptr<LayerSet> set;
    std::weak_ptr<LayeredAnimationScript> script;
    std::string label; // stays empty: the player's calls are reported without a name
};
