#pragma once
// A hall for the character tests: purchase states by kind number, and every message it is sent,
// by publisher.
#include <map>
#include <string>
#include <vector>

#include "Characters/CharacterHall.h"

class CharacterTestHall : public CharacterHall
{
public:
    int GetPurchaseState(int index) const override
    {
        const auto found = states.find(index);
        return found == states.end() ? 0 : found->second;
    }
    void AcceptMessage(const Message& message) override { received.push_back(message.getPublisher()); }

    std::map<int, int> states;
    std::vector<std::string> received;
};
