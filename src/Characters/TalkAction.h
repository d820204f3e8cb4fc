#pragma once
// One step of an active talk or a purchase talk, as the butler's settings file gives it: a walk, an
// animation or a script call, with a text said on the way.
#include <string>

#include "math/IPoint.h"

struct TalkAction
{
    enum Kind { Walk = 0, PlayAnim = 1, LuaParam = 2 };

    int kind = Walk;
    // Walk: the point to walk to.
    IPoint position;
    // Walk: the facing at arrival, -1 keeps it.
    int direction = -1;
    // PlayAnim: the animation; LuaParam: the script call's argument.
    std::string name;
    int count = 1;
    float timeScale = 1.0f;
    bool reverse = false;
    // Said with this step; empty for none.
    std::string textId;
    // The text's delay; negative: when the step ends.
    float textStartTime = 0.0f;
    float walkSpeed = 1.0f;
    // The hearts effect instead of the text.
    bool runHearts = false;
};
