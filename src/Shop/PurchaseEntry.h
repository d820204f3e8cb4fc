#pragma once
// One purchase of the catalogue: its variants in file order, where its icon row and tool tip sit,
// the text id of its title, the tool tips' placement word, the divisor of an icon's level and the
// width the tool-tip text is laid out to (0: its own width).
#include "Shop/PurchaseIcon.h"
#include "math/IPoint.h"

#include <string>
#include <vector>

struct PurchaseEntry
{
    std::vector<PurchaseIcon> icons;
    IPoint iconsPos;
    IPoint toolTipPos;
    std::string name;
    std::string stateToolTip;
    int numObjects = 1;
    int widthText = 0;
};
