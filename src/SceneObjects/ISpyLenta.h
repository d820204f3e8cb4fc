#pragma once
// A ribbon (type "Lenta"): a cloth that is hit anywhere inside its picture's rectangle, its clear
// pixels included (a thin ribbon would otherwise be hard to click), its edges excluded.
#include "SceneObjects/ISpyPurchaseSetkaWithMoving.h"

class ISpyLenta : public ISpyPurchaseSetkaWithMoving
{
public:
    using ISpyPurchaseSetkaWithMoving::ISpyPurchaseSetkaWithMoving;

    bool HitTest(const IPoint& p) override;
};
