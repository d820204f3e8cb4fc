#pragma once
// A set of pictures, each with its own offset, of which one is shown, or two while the owner
// blends from the current one to the next. The owner moves the indices and the two alphas
// (0..255); this class only draws what they say.
#include "math/IPoint.h"

#include <vector>

namespace Render {
class Texture;
}

class TextureSwitcher
{
public:
    // At rest (current = target): the current picture as it is. Otherwise the current picture at
    // alpha currentAlpha, then the next one at nextAlpha. Missing pictures and indices are skipped.
    void Draw(const IPoint& at) const;

    std::vector<Render::Texture*> textures;
    std::vector<IPoint> offsets;
    int current = 0;
    int next = 0;
    int target = 0;
    int currentAlpha = 255;
    int nextAlpha = 0;

private:
    Render::Texture* textureAt(int index) const;
    IPoint offsetAt(int index) const;
};
