#pragma once
// The editor's list of every scene object, in which a click selects one. A stand-in until the list
// arrives: it takes no click, scrolls nothing and draws nothing.
#include "math/IPoint.h"

#include <memory>
#include <vector>

class ISpyField;
class ISpyItem;

class EditorObjectList
{
public:
    void attach(std::vector<std::unique_ptr<ISpyItem>>* objects, ISpyField* owner)
    {
        items = objects;
        field = owner;
    }
    bool MouseDown(const IPoint& point) { return false; }
    void Wheel(int steps) {}
    // Every frame from the field's update: the list follows the selection.
    void scrollToSelection() {}
    void Draw() {}

private:
    [[maybe_unused]] std::vector<std::unique_ptr<ISpyItem>>* items = nullptr;
    [[maybe_unused]] ISpyField* field = nullptr;
};
