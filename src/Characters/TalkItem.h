#pragma once
// One entry of a character's talk queue: a text, dream cloud or pause shown for a time.
#include <string>

struct TalkItem
{
    std::string textId;
    // Seconds the item stays on screen from now.
    float remainingTime = 0.0f;
};
