#pragma once
// One phrase of a dialogue tree and the options that lead on from it.
#include <string>
#include <vector>

#include "Characters/DialogOption.h"

struct DialogVertex
{
    int numVertex = 0;
    std::string textId;
    std::vector<DialogOption> options;
    // The dialogue ends once this phrase has been spoken.
    bool lastPhrase = false;
};
