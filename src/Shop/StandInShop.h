#pragma once
// The shop layer's widget until the shop arrives ("StandInShop" in layer files, the widget "Shop" of
// the layer "Shop"): it shows the player's cash, and its layer's button starts the next level (the
// layer's script). It takes the shop's messages that reach it today with a log line, so a maintainer
// sees who talks to the shop. "BackUpPanel" (seconds as data) brings the layer's purchase row back
// after that time, by the message "PurchaseRowBack" to the layer's script, unless the player's
// "QuestName" is set (a quest keeps the panel away).
#include "GUI/Widget.h"

class StandInShop : public GUI::Widget
{
public:
    StandInShop(const std::string& name, const TiXmlElement* element);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    // "Cash": the player's cash as the data.
    Message QueryState(const Message& message) override;

    // The active player's local int "Cash".
    static int cash();

private:
    float rowBackIn = 0.0f;
    bool rowAway = false;
};
