/*
 * Holds one game-wide speed factor, stepped through a fixed table or replaced by an override.
 */
#include "GUI/TimeFactor.h"

#include <cstdio>

namespace GUI {

namespace {

constexpr float factors[] = {0.1f, 0.2f, 0.3f, 0.5f, 1.0f, 3.0f, 10.0f, 30.0f, 100.0f};
// Index of 1.0, normal speed; it has to follow when entries are inserted before it.
constexpr int defaultIndex = 4;
constexpr int lastIndex = static_cast<int>(sizeof factors / sizeof factors[0]) - 1;

int current = defaultIndex;
bool overridden = false;
float overrideFactor = 1.0f;

} // namespace

float TimeFactor::GetFactor() { return overridden ? overrideFactor : factors[current]; }

void TimeFactor::increase()
{
    // Stepping drops the override and continues from the table index, not from the overriding
    // value: with 50 set over index 4, the result is 3.
    overridden = false;
    if (current < lastIndex)
        ++current;
}

void TimeFactor::decrease()
{
    overridden = false;
    if (current > 0)
        --current;
}

std::string TimeFactor::getText()
{
    char text[32];
    std::snprintf(text, sizeof text, "%0.1f", static_cast<double>(GetFactor()));
    return text;
}

void TimeFactor::reset()
{
    current = defaultIndex;
    overridden = false;
}

void TimeFactor::setFactorForTests(float factor)
{
    overridden = true;
    overrideFactor = factor;
}

} // namespace GUI
