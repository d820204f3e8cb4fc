/*
 * Reads phrase packs from XML and picks phrases from them by weight. Reading fills a phrase's
 * current and base weight from one attribute. A pick tests the conditions against the hall, then
 * draws a point on the summed weights of the phrases that passed. It changes weights and last text
 * in the pack itself, so later picks depend on earlier ones only if the same pack is passed again.
 */
#include "Characters/PhrasePack.h"

#include <algorithm>
#include <cstdio>

#include "Characters/PersParent.h"
#include "math/Random.h"
#include <rapidxml.hpp>

namespace {

const char* phraseAttribute(const rapidxml::xml_node<char>& element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = element.first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

// A missing attribute and text that does not start with a number both give the fallback; "2.5s"
// still reads as 2.5.
float phraseFloat(const rapidxml::xml_node<char>& element, const char* name, float fallback)
{
    const char* value = phraseAttribute(element, name);
    float read = fallback;
    if (value && std::sscanf(value, "%f", &read) != 1)
        read = fallback;
    return read;
}

int phraseInt(const rapidxml::xml_node<char>& element, const char* name)
{
    const char* value = phraseAttribute(element, name);
    int read = 0;
    if (value && std::sscanf(value, "%d", &read) != 1)
        read = 0;
    return read;
}

PurchaseCondition readCondition(const rapidxml::xml_node<char>& element)
{
    PurchaseCondition condition;
    const char* id = phraseAttribute(element, "id");
    condition.purchaseKind = PersParent::GetPurchaseType(id ? id : "", true);
    condition.iteration = phraseInt(element, "iteration");
    const char* sign = phraseAttribute(element, "sign");
    // A missing sign, or one other than "==", asks for the purchase not to be in that iteration.
    condition.equal = sign && std::string(sign) == "==";
    return condition;
}

float uniformDraw() { return static_cast<float>(math::rand()) / 32768.0f; }

} // namespace

bool ConditionsHold(const std::vector<PurchaseCondition>& conditions)
{
    for (const PurchaseCondition& condition : conditions) {
        const bool same = PersParent::GetHallPurchaseState(condition.purchaseKind) == condition.iteration;
        // With iteration 1 and equal false, state 2 passes and state 1 fails the whole list. An
        // empty list holds.
        if (same != condition.equal)
            return false;
    }
    return true;
}

PhrasePack ReadPhrasePack(const rapidxml::xml_node<char>& element)
{
    PhrasePack pack;
    for (auto* child = element.first_node("Phrase"); child; child = child->next_sibling("Phrase")) {
        Phrase phrase;
        const char* textId = phraseAttribute(*child, "textId");
        phrase.textId = textId ? textId : "";
        phrase.probability = phrase.baseProbability = phraseFloat(*child, "probability", 0.0f);
        phrase.timeOnScreen = phraseFloat(*child, "timeOnScreen", 8.0f);
        phrase.onSelectMul = phraseFloat(*child, "onSelectMul", 0.1f);
        phrase.pause = phraseFloat(*child, "pause", 0.0f);
        for (auto* condition = child->first_node("Purchase"); condition;
             condition = condition->next_sibling("Purchase"))
            phrase.conditions.push_back(readCondition(*condition));
        pack.phrases.push_back(std::move(phrase));
    }
    return pack;
}

bool PickPhrase(PhrasePack& pack, std::string& textId, float& pause)
{
    float sum = 0.0f;
    for (Phrase& phrase : pack.phrases) {
        phrase.eligible = ConditionsHold(phrase.conditions);
        if (phrase.eligible)
            sum += phrase.probability;
    }
    const float x = uniformDraw() * sum;
    float start = 0.0f;
    const Phrase* picked = nullptr;
    for (Phrase& phrase : pack.phrases) {
        if (!phrase.eligible)
            continue;
        // Weights 2 and 3 span 0 to 2 and 2 to 5: x = 2.5 takes the second, which drops to 0.3 at
        // a multiplier of 0.1. A weight of 0 has an empty span and cannot be drawn.
        if (start <= x && x < start + phrase.probability) {
            // A weight of 1 or less stays: such a phrase may come every other time.
            if (phrase.probability > 1.0f)
                phrase.probability *= phrase.onSelectMul;
            picked = &phrase;
            break;
        }
        // The spans must add up to the sum drawn from, so start moves on by the old weight before
        // that weight recovers.
        start += phrase.probability;
        phrase.probability = std::min(phrase.probability + 0.1f * phrase.baseProbability, phrase.baseProbability);
    }
    textId.clear();
    if (!picked)
        return false;
    // The pause and the changed weights stand even when the text proves a repeat and the call
    // returns false.
    pause = picked->pause;
    if (!pack.lastTextId.empty() && pack.lastTextId == picked->textId)
        return false;
    textId = picked->textId;
    pack.lastTextId = textId;
    return true;
}
