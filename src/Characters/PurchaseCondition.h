#pragma once
// A condition of a phrase or a purchase talk on the current hall: a purchase shown in a given
// variant (equal) or not in it.
struct PurchaseCondition
{
    int purchaseKind = 20;
    bool equal = false;
    int iteration = 0;
};
