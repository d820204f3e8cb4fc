#pragma once
// A decorative piece of a bonus screen, drawn in the order of its yBound. The base draws nothing;
// the operations are those the more-games panel's items share, so both screens hold one kind.
#include "math/IPoint.h"
#include "math/IRect.h"

#include <algorithm>
#include <memory>
#include <rapidxml.hpp>
#include <string>
#include <vector>

namespace GUI {
class Widget;
}

class ExtrasItem
{
public:
    // From an "Item" element: "x", "y", "yBound" (missing 0) and "type".
    ExtrasItem(GUI::Widget* owner, const rapidxml::xml_node<char>* element);
    virtual ~ExtrasItem() = default;
    ExtrasItem(const ExtrasItem&) = delete;
    ExtrasItem& operator=(const ExtrasItem&) = delete;

    virtual void Draw() {}
    virtual void Update(float) {}
    virtual void MouseMove(const IPoint&) {}
    // True when the item takes the press.
    virtual bool MouseDown(const IPoint&) { return false; }
    virtual void MouseUp(const IPoint&) {}
    virtual void SpareHook() {}
    virtual int DrawOrder() const { return yBound; }
    virtual std::string TypeName() const { return type; }
    virtual bool IsHovered() const { return false; }
    virtual IRect Bounds() const { return IRect(0, 0, 100, 100); }
    virtual void SpareHook2() {}

    int x = 0;
    int y = 0;
    int yBound = 0;
    GUI::Widget* owner = nullptr;
    std::string type;
};

// Draws a screen's items back to front by their draw order, sorted stably so that items of equal
// yBound keep their order in the file.
template <class Item>
void DrawItemsByDepth(std::vector<std::shared_ptr<Item>>& items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->DrawOrder() < b->DrawOrder(); });
    for (const auto& item : items)
        item->Draw();
}
