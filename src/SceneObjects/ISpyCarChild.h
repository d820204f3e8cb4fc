#pragma once
// A loose part of a car (type "CarChild", its car as "parentID"): it turns about its pivot
// ("TranslationPointX", "TranslationPointY") by the parent's swing angle times "reaction" (1). The
// parent may be any object that keeps its swing there ("Car", "Moving2"). A part without its parent
// or pivot is logged and stays still.
#include "SceneObjects/ISpyPurchase.h"

class ISpyCarChild : public ISpyPurchase
{
public:
    ISpyCarChild(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;

    // The turn it is drawn with: the parent's swing angle times the reaction.
    float turn() const;

private:
    float reaction = 1.0f;
    FPoint pivot;
    bool follows = false;
};
