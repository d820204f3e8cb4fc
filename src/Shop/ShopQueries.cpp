// What scripts and other widgets ask the shop: a purchase's price, the shop's state, whether a
// necessary letter waits, and the time spent on the estate.
#include "Shop/Shop.h"

#include "Core/Util/Parse.h"
#include "Shop/ShopSlot.h"
#include "math/CheckedMath.h"

#include <string>

Message Shop::QueryState(const Message& question)
{
    const std::string& asked = question.getPublisher();
    if (asked == "GetPrice") {
        // Slots count from 1 here; a number past the row (or no number) gets an empty answer.
        const int slot = math::saturatingSub(StringToInt(question.getData()), 1);
        if (slot < 0 || slot >= static_cast<int>(estateSlots.size()))
            return Message();
        return Message(std::to_string(estateSlots[static_cast<std::size_t>(slot)].GetPrice()));
    }
    if (asked == "GetState") {
        switch (mode) {
        case EstateMode:
            return Message(1);
        case DesignMode:
            return Message(2);
        case MainMenuMode:
            return Message(3);
        case QuestMode:
            return Message(4);
        default:
            return Message();
        }
    }
    if (asked == "IsLetter")
        return Message(letter.IsWaiting() && letter.IsNecessary() ? 1 : 0);
    if (asked == "GetGardenTime")
        return Message(mode == EstateMode || mode == EyeMode ? FloatToString(gardenTime) : std::string("0"));
    return Message();
}
