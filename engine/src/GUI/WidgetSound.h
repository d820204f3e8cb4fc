#pragma once
// Widgets play their sounds (hover, click, slider grab) by sample id through this one function, so
// the widget set does not depend on how sound is made. The application wires it to the sound
// manager; until then, and in tests that do not set it, it plays nothing.
#include <functional>
#include <string>

namespace GUI {

using SamplePlayer = std::function<void(const std::string& sampleId)>;

// Replaces the player (an empty function: sounds are dropped).
void setSamplePlayer(SamplePlayer player);
// Plays the sample once, not looped.
void playSample(const std::string& sampleId);

} // namespace GUI
