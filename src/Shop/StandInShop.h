#pragma once
// The shop layer's widget until the shop arrives ("StandInShop" in layer files, the widget "Shop" of
// the layer "Shop"): it shows the player's cash, and its layer's button starts the next level (the
// layer's script). It takes the shop's messages that reach it today with a log line, so a maintainer
// sees who talks to the shop.
#include "GUI/Widget.h"

class StandInShop : public GUI::Widget
{
public:
    StandInShop(const std::string& name, const TiXmlElement* element);

    void Draw() override;
    void AcceptMessage(const Message& message) override;
    // "Cash": the player's cash as the data.
    Message QueryState(const Message& message) override;

    // The active player's local int "Cash".
    static int cash();
};
