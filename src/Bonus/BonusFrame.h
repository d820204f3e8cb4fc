#pragma once
// The frame the bonus screens draw over their content: five panel pictures at image size along the
// logical screen's edges and the back button's base, then the wide-screen side bars. Also their
// developer line with the program's memory.
#include <functional>
#include <string>

namespace Render {
class Texture;
}

class BonusFrame
{
public:
    // Loads the five panels with bilinear filtering.
    BonusFrame();

    // between: what a screen adds over the four panels and under the back button's base.
    void Draw(const std::function<void()>& between = nullptr) const;

private:
    Render::Texture* left = nullptr;
    Render::Texture* right = nullptr;
    Render::Texture* top = nullptr;
    Render::Texture* bottom = nullptr;
    Render::Texture* backBase = nullptr;
};

// "Used memory: <MB> <KKK>K" at (20, 20) in the font (nothing when it is not loaded).
void DrawBonusMemoryLine(const std::string& font);
