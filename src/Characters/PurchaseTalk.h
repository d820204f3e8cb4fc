#pragma once
// One way of commenting a purchase: the steps the character plays, picked by weight among the talks
// of the requested type whose conditions hold.
#include <vector>

#include "Characters/PurchaseCondition.h"
#include "Characters/TalkAction.h"

struct PurchaseTalk
{
    std::vector<TalkAction> actions;
    // The purchase it is about (the first "Purchase" condition's); 20 matches none.
    int purchaseKind = 20;
    float weight = 0.0f;
    float baseWeight = 0.0f;
    int type = 6;
    std::vector<PurchaseCondition> conditions;
    bool eligible = false;
};
