#pragma once
// A decorative piece of the more-games panel: the extras screen's item interface, slot for slot.
#include "Bonus/ExtrasItem.h"

class KuvoBaseItem : public ExtrasItem
{
public:
    using ExtrasItem::ExtrasItem;
};
