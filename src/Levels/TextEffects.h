#pragma once
// The text effects of "TextEffect.xml": numbered (from 1, in document order) sets of seven key
// tracks over a letter's appearance. Read once per loading of the statistics sheet and handed to
// every letter, rather than parsed again for each one.
#include "math/SplinePath.h"

#include <string>
#include <vector>

namespace rapidxml {
template <class Ch> class xml_node;
}

// One effect: each track a spline over 0..1 with evenly spaced keys.
struct TextEffect
{
    SplinePath<float> angle; // degrees about z
    SplinePath<float> sizeX;
    SplinePath<float> sizeY;
    SplinePath<float> alpha; // clamped to 0..1 when used
    SplinePath<float> kx;    // squash: x scale × k, y scale ÷ k, k = (Kx − 1) × 0.5 + 1
    SplinePath<float> dx;
    SplinePath<float> dy;
};

class TextEffects
{
public:
    static constexpr const char* kFile = "TextEffect.xml";

    TextEffects();

    // Reads the file; a missing or broken file leaves no effects (logged).
    bool load(const std::string& fileName = kFile);
    // The "TextEffect" children of the root. A track without keys holds its neutral value (1 for
    // the sizes, Kx and alpha, 0 for the others), logged.
    void read(rapidxml::xml_node<char>* root);

    // Effect number n (1 or less gives the first); a number past the last gives the first.
    // Without any effect, neutral tracks.
    const TextEffect& numbered(int n) const;
    // False (and logged, naming who asked) when n is past the last effect.
    bool exists(int n, const std::string& user) const;
    std::size_t size() const { return effects.size(); }

private:
    std::vector<TextEffect> effects;
    TextEffect neutral;
};
