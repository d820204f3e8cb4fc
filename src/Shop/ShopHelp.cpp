// Help mode: the help button's overlay dims the estate around the highlighted slots (the
// spotlight of the shop's drawing) and the shop and the hall freeze under it until it closes.
// The overlay itself is the help layer's; the shop only keeps the mode and tells the hall.
#include "Shop/Shop.h"

void Shop::addHelpRows(MessageTable& table)
{
    table["HelpMode"] = {nullptr, [](Shop& shop, const Message&) { shop.startHelpMode(); }};
    table["EndHelpMode"] = {nullptr, [](Shop& shop, const Message& m) { shop.endHelpMode(m); }};
}

void Shop::startHelpMode()
{
    idleTime = 0.0f;
    helpMode = true;
    hall().AcceptMessage(Message("HelpMode"));
    // The letter's call for a click would show through the dimmed estate.
    letter.StopNeedClick();
}

void Shop::endHelpMode(const Message& message)
{
    helpMode = false;
    hall().AcceptMessage(message);
}
