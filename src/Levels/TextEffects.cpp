/*
 * Parses effect elements into sets of spline tracks and hands them out by number. One table drives
 * both the parsing and the neutral fallback, so a track added there is covered by both. Lookups
 * return references into the stored list, so a reference must not be kept across another load or
 * read.
 */
#include "Levels/TextEffects.h"

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Xml/ReadOnlyDocument.h"

#include <rapidxml.hpp>

namespace {

using TextEffectNode = rapidxml::xml_node<char>;

// Ties an element name to a TextEffect member and to the value that leaves a letter unchanged.
struct TextEffectTrack
{
    const char* name;
    SplinePath<float> TextEffect::*track;
    float neutral;
};

const TextEffectTrack kTextEffectTracks[] = {
    {"SizeX", &TextEffect::sizeX, 1.0f}, {"SizeY", &TextEffect::sizeY, 1.0f}, {"Alpha", &TextEffect::alpha, 1.0f},
    {"Kx", &TextEffect::kx, 1.0f},       {"Angle", &TextEffect::angle, 0.0f}, {"Dx", &TextEffect::dx, 0.0f},
    {"Dy", &TextEffect::dy, 0.0f},
};

// One key on each track makes it constant, for use when no effect was read.
TextEffect neutralTextEffect()
{
    TextEffect effect;
    for (const TextEffectTrack& track : kTextEffectTracks)
        (effect.*track.track).addKey(track.neutral);
    return effect;
}

// Key order in the document is the order along the track; number is used only in the log line.
TextEffect readTextEffect(TextEffectNode* element, std::size_t number)
{
    TextEffect effect;
    for (const TextEffectTrack& track : kTextEffectTracks)
    {
        SplinePath<float>& keys = effect.*track.track;
        for (TextEffectNode* key = element->first_node(track.name); key; key = key->next_sibling(track.name))
        {
            rapidxml::xml_attribute<char>* value = key->first_attribute("key");
            // A key element without its "key" attribute still counts as a key, with the value 0.
            keys.addKey(value ? ParseFloat(value->value()) : 0.0f);
        }
        if (keys.getKeys().empty())
        {
            logMessage(std::string(TextEffects::kFile) + ": effect " + std::to_string(number) + " has no " + track.name
                       + " keys; it holds " + (track.neutral == 0.0f ? "0" : "1"));
            keys.addKey(track.neutral);
        }
        // Gradients depend on the whole set of keys, so they are worked out once the last one is
        // in.
        keys.CalculateGradient(false);
    }
    return effect;
}

} // namespace

TextEffects::TextEffects() : neutral(neutralTextEffect()) {}

bool TextEffects::load(const std::string& fileName)
{
    // Cleared before the file is opened, so a failed load does not leave the previous effects in
    // place.
    effects.clear();
    Xml::ReadOnlyDocument document;
    TextEffectNode* root = document.load(fileName) ? document.root() : nullptr;
    if (!root)
    {
        logError("StatPanel", fileName + " is missing or unreadable: the letters appear without effects");
        return false;
    }
    read(root);
    return true;
}

void TextEffects::read(TextEffectNode* root)
{
    effects.clear();
    if (!root)
        return;
    // The size before the push plus one is the number of the effect being read, counted from 1.
    for (TextEffectNode* element = root->first_node("TextEffect"); element;
         element = element->next_sibling("TextEffect"))
        effects.push_back(readTextEffect(element, effects.size() + 1));
}

// With three effects, 3 gives the third, while 0 and 5 both give the first.
const TextEffect& TextEffects::numbered(int n) const
{
    if (effects.empty())
        return neutral;
    if (n > static_cast<int>(effects.size()))
        return effects.front();
    return effects[n <= 1 ? 0 : static_cast<std::size_t>(n - 1)];
}

// Only the upper end is tested: 0 and negative numbers pass, as numbered maps them to the first
// effect.
bool TextEffects::exists(int n, const std::string& user) const
{
    if (n <= static_cast<int>(effects.size()))
        return true;
    logMessage(std::string(kFile) + ": there is no effect " + std::to_string(n) + " for " + user
               + ", effect 1 is used");
    return false;
}
