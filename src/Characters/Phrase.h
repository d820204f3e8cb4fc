#pragma once
// One phrase of a phrase pack: its text and its weight, which drops when picked and recovers as
// other phrases are picked, up to the weight from the file.
#include <string>
#include <vector>

#include "Characters/PurchaseCondition.h"

struct Phrase
{
    // All must hold for the phrase to be picked.
    std::vector<PurchaseCondition> conditions;
    std::string textId;
    float probability = 0.0f;
    float baseProbability = 0.0f;
    float onSelectMul = 0.1f;
    // Scratch flag of a pick.
    bool eligible = false;
    // Kept from the file; nothing reads it.
    float timeOnScreen = 8.0f;
    float pause = 0.0f;
};
