#pragma once
// A weighted pack of phrases a character picks from without saying the same text twice running.
#include <string>
#include <vector>

#include "Characters/Phrase.h"

namespace rapidxml {
template <class Ch> class xml_node;
}

struct PhrasePack
{
    // The text picked last; empty at first.
    std::string lastTextId;
    std::vector<Phrase> phrases;
};

// Every condition holds in the current hall (no hall: every purchase is 0).
bool ConditionsHold(const std::vector<PurchaseCondition>& conditions);
// One "Pack" element: its "Phrase" children with their "Purchase" conditions.
PhrasePack ReadPhrasePack(const rapidxml::xml_node<char>& element);
// Picks a phrase by weight among those whose conditions hold. False with an empty id when nothing
// could be picked or the pick would repeat the last text.
bool PickPhrase(PhrasePack& pack, std::string& textId, float& pause);
