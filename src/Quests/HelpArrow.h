#pragma once
// An arrow of a help step, drawn in the step's frame from the middle of one side of its window.
// A straight arrow ("lenght1"; directions "up", "down", "left", "right") runs that far away from the
// window, tail at the window and head at the far end. An elbow arrow ("lenght2", which wins over
// "lenght1"; directions "right-down", "right-up", "left-down", "left-up") leaves the window sideways
// for "lenght1", bends and runs "lenght2" down or up to its head. The pieces are the pictures
// "#HelpArrow1" (shaft), 2 (elbow), 3 (head) and 4 (tail).
#include <rapidxml.hpp>

#include <array>
#include <string>

namespace Render {
class Texture;
}

class HelpArrow
{
public:
    enum Kind { None = -1, Elbow = 1, Straight = 2 };
    enum Piece { Shaft, Bend, Head, Tail };

    HelpArrow() = default;
    // An "arrow" element ("direction", "lenght1", "lenght2", "xOffset", "yOffset"; the attribute
    // names are spelled so in the files).
    explicit HelpArrow(const rapidxml::xml_node<char>* element);

    // In the step's frame: the window is (0, 0, width, height). An arrow of no kind or of a direction
    // its kind does not know draws nothing.
    void Draw(int width, int height) const;

    std::string direction;
    float length1 = 0.0f;
    float length2 = 0.0f;
    int kind = None;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    std::array<Render::Texture*, 4> pieces {};

private:
    void drawStraight(int width, int height) const;
    void drawElbow(int width, int height) const;
};
