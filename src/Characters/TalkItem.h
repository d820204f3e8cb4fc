#pragma once
// One entry of a character's talk queue: a pause, a text or a dream cloud, shown for a time once it
// reaches the front. The text and the picture belong to the resource manager.
#include "math/IPoint.h"

class TText;
namespace Render {
class Texture;
}

struct TalkItem
{
    enum Kind { Pause = 0, Text = 1, DreamCloud = 2 };

    int kind = Pause;
    // Seconds the item stays at the front once started.
    float time = 0.0f;
    TText* text = nullptr;
    Render::Texture* cloudTexture = nullptr;
    bool started = false;
    // Text: the bubble opens above the head, else below it.
    bool above = true;
    // Cloud: where it is shown; (0, 0) by the character.
    IPoint position;
};
