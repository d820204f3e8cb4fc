#pragma once
// The editor's list of every scene object: ten rows of index, objectId, name and type. A click on
// a row selects its object, the wheel over the list moves the selection, and the list scrolls to
// keep the selected object in view.
#include "Core/App/Message.h"
#include "math/IPoint.h"
#include "math/IRect.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ISpyField;
class ISpyItem;

// Where the list stands on screen.
extern const IRect objectListRect;

class EditorObjectList
{
public:
    static constexpr int kRows = 10;

    EditorObjectList();

    void attach(std::vector<std::unique_ptr<ISpyItem>>* objects, ISpyField* owner)
    {
        items = objects;
        field = owner;
    }
    // Screen points; true when the press fell on the list.
    bool MouseDown(const IPoint& point);
    void Wheel(int steps);
    // "CaretUp" and "CaretDown" scroll by one row.
    void AcceptMessage(const Message& message);
    // Every frame from the field's update: the list follows the selection.
    void scrollToSelection();
    void Draw();

    int getFirst() const { return first; }
    // The text of an object's row: "index. objectId name (type)".
    static std::string rowText(int index, ISpyItem& item);

private:
    int count() const { return items ? static_cast<int>(items->size()) : 0; }

    int first = 0;
    ISpyField* field = nullptr;
    std::vector<std::unique_ptr<ISpyItem>>* items = nullptr;
    std::array<IRect, kRows> rowRects;
};
