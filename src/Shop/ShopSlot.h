#pragma once
// PLACEHOLDER until the purchase slot lands (its own branch replaces this file whole): the
// constructor the shop calls and what the shop's tests read.
class MoneyCounter;
class PurchaseCatalogue;
namespace Render {
class Texture;
}

class ShopSlot
{
public:
    ShopSlot(const PurchaseCatalogue&, MoneyCounter&, Render::Texture*, Render::Texture*, int x, int y, int index,
             bool)
        : x(x), y(y), index(index)
    {
    }
    bool IsAvailable() const { return available; }
    int GetX() const { return x; }
    int GetY() const { return y; }
    int GetIndex() const { return index; }

private:
    int x = 0;
    int y = 0;
    int index = 0;
    bool available = true;
};
