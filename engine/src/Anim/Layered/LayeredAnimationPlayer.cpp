/*
 * Drives the layer set and the scene script through weak links, which are locked for each use; a
 * script call that fails sets the stopped flag.
 */
#include "Anim/Layered/LayeredAnimationPlayer.h"

#include "Anim/Layered/LayerSet.h"
#include "Anim/Layered/LayeredAnimationScript.h"

LayeredAnimationPlayer::LayeredAnimationPlayer(std::weak_ptr<LayerSet> playedSet,
                                               std::weak_ptr<LayeredAnimationScript> sceneScript)
    : IController("LayeredAnimationPlayer"), set(std::move(playedSet)), script(std::move(sceneScript))
{
    Reset();
}

bool LayeredAnimationPlayer::scriptRuns() const
{
    const auto held = script.lock();
    return held && held->isLoaded();
}

void LayeredAnimationPlayer::Reset()
{
    // A successful reset leaves the stopped flag alone, so playing goes on through it.
    if (const auto held = script.lock(); held && held->isLoaded() && !held->Call("AnimationReset", label))
        stopped = true;
}

void LayeredAnimationPlayer::Play()
{
    if (scriptRuns())
        stopped = false;
}

void LayeredAnimationPlayer::Update(float dt)
{
    if (stopped)
        return;
    // Both locks last to the end of the update, so the set and script outlive a call that drops
    // their other owners.
    const auto playedSet = set.lock();
    const auto held = script.lock();
    if (!playedSet || !held)
        return;
    playedSet->Update(dt);
    if (!held->Call("AnimationDo", label, dt))
        stopped = true;
}

bool LayeredAnimationPlayer::IsFinished()
{
    return set.expired();
}
