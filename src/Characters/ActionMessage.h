#pragma once
// A message riding on a queued character action. The delay counts only in an action's during list:
// it is the gap, in seconds, after the previous during message (the first one's from the start).
#include "Core/App/Message.h"

struct ActionMessage
{
    Message message;
    float delay = 0.0f;
};
