#pragma once
// The game-speed factor that the main loop multiplies into every frame's update time: one of a fixed
// list of factors, 1 at the start. Only the game-speed widget changes it.
#include <string>

namespace GUI {

class TimeFactor
{
public:
    static float GetFactor();
    static void increase(); // at most the last factor (100)
    static void decrease(); // at least the first factor (0.1)
    static std::string getText(); // "%0.1f" of the factor

    // Back to factor 1 (tests).
    static void reset();
    // Any factor, for tests of the main loop (0 stops game time while drawing goes on).
    static void setFactorForTests(float factor);
};

} // namespace GUI
