#pragma once
// One variant of a purchase in the catalogue: its picture, the text id of its tool tip, where the
// tool tip's pointer sits along its side, and its prices (already multiplied by "priceMul").
#include <string>

namespace Render {
class Texture;
}

struct PurchaseIcon
{
    Render::Texture* texture = nullptr;
    std::string text;
    float posTriangle = 0.0f;
    int price = 0;
    int designPrice = 0;
};
