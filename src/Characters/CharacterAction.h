#pragma once
// One action of a character's queue (see PeopleParent): a wait, a wait for the current text, a walk,
// an animation played a number of times or a parameter set for the butler. A value: copies carry
// their message lists and parameters.
#include <deque>
#include <string>

#include "Characters/ActionMessage.h"
#include "Core/App/VariableSet.h"
#include "math/IPoint.h"

struct CharacterAction
{
    enum Kind {
        ActionWait = 0,
        ActionWaitForText = 1,
        ActionWalk = 2,
        ActionRun = 3,
        ActionSlowWalk = 4,
        ActionFastWalk = 5,
        ActionPlayAnimation = 6,
        ActionParameterSet = 8,
    };

    int kind = ActionWait;
    bool mirrored = false;
    bool reversed = false;
    // Facing to take (waits at start, walks at arrival); -1 keeps the current one.
    int direction = -1;
    std::string animation;
    int count = 1;
    std::deque<ActionMessage> duringMessages;
    std::deque<ActionMessage> startMessages;
    std::deque<ActionMessage> endMessages;
    float speed = 1.0f;
    // Waits: seconds left; animations: count / timeScale once started.
    float time = 1.0f;
    float timeScale = 1.0f;
    bool started = false;
    IPoint target = IPoint(-500, -500);
    // The wait ends only when released (ReleaseCurrentAction) or 99 s after its start.
    bool untilReleased = false;
    VariableSet parameters;

    bool IsWalk() const { return kind >= ActionWalk && kind <= ActionFastWalk; }
    bool IsStay() const { return kind == ActionWait || kind == ActionWaitForText || kind == ActionPlayAnimation; }
};
