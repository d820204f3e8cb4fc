#pragma once
// One line of a skeleton's drawing order: the bone drawn there, and whether it is drawn at all.
// A bone may be listed more than once; it is then drawn each time.
#include <string>

struct DrawOrderEntry
{
    std::string boneName;
    bool draw = true;
};
