#pragma once
// A shadow in the scene (type "Shade"): it draws no picture of its own (its effects still show)
// and carries the link to the object it shades, with which it fades when that object is found.
#include "SceneObjects/ISpyItem.h"

class ISpyShade : public ISpyItem
{
public:
    using ISpyItem::ISpyItem;

    void DrawPicture() override {}
};
