#pragma once
// The editors' scrolling column of text items: a title over rows 20 units high, one editable row
// per string of a vector its owner keeps, a selection, and (when editable) the insert and delete
// cells. Not a widget: the owner calls it from its own handlers and gets "Activate" (the list's
// name), "OnInsertItem" and "OnDeleteItem" (the title, the item's index) through its own
// AcceptMessage. Every key typed into the selected row is written back to the owner's vector at
// once. Each message the list handles also goes to the message queue for the layer's script.
#include "Editors/AttributeRow.h"
#include "Editors/EditorCell.h"
#include "math/Color.h"

#include <string>
#include <vector>

namespace GUI {
class Widget;
}

// The cells every editable list starts with ("cell_insert", "cell_delete"), from "EditList" of
// "ISpySettings.xml".
extern std::vector<EditorCell> editListCells;
// Replaces editListCells with the "cell" children of the root's "EditList" element, so that a
// second reader never doubles them (a doubled hot key would insert or delete twice).
void loadEditListCells(rapidxml::xml_node<char>* settingsRoot);

// The cells of the "cell" children of the element (none for null).
std::vector<EditorCell> readCells(rapidxml::xml_node<char>* element);
// The first cell's "Command" answer to the message (a hot key runs one cell, once); an empty
// message when none answers.
Message firstCommand(std::vector<EditorCell>& cells, const Message& message);
// Every cell gets the release (so each drops its pressed look); the first "Command" answer, else
// an empty message.
Message firstReleaseCommand(std::vector<EditorCell>& cells, const IPoint& point);

// The scroll in units of an editor pane of rows after the wheel turned by steps: 30 units a step,
// from 0 to the height of all rows but the last.
int paneScrollAfterWheel(int scroll, int steps, int rows);

class EditList
{
public:
    static constexpr int kRowHeight = 20;

    EditList(const std::string& title, const IPoint& position, const Color& colour, GUI::Widget* owner,
             int visibleRows, int width, bool editable);

    void setItems(std::vector<std::string>& vector);
    void setCells(const std::vector<EditorCell>& list);
    void setPosition(const IPoint& point);
    void rebuildRows();

    int getCount() const { return count; }
    int getActiveIndex() const;
    bool isRowAt(const IPoint& point, int index) const;

    bool MouseDown(const IPoint& point);
    Message MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);
    void DoubleClick(const IPoint& point);
    void Wheel(int steps);
    void Update(float dt);
    void Draw();
    void AcceptMessage(const Message& message);

    const std::string& getName() const { return name; }
    const std::string& getTitle() const { return title; }
    const IPoint& getPosition() const { return position; }
    bool isActive() const { return active; }
    int getSelected() const { return selected; }
    int getScroll() const { return scroll; }
    std::vector<AttributeRow>& getRows() { return rows; }
    const std::vector<EditorCell>& getCells() const { return cells; }

private:
    IPoint scrolled(const IPoint& point) const { return IPoint(point.x, point.y - scroll * kRowHeight); }
    IPoint inColumn(const IPoint& point) const { return IPoint(point.x - position.x, point.y - position.y); }
    int clampIndex(int index) const;
    bool hasSelection() const { return selected >= 0 && selected < count; }
    void tellOwner(const std::string& publisher, const std::string& data, int index);
    bool keyPress(const Message& message);
    void insertItem();
    void deleteItem();
    void drawBackground();

    int width;
    bool active = false;
    int scroll = 0;
    int visibleRows;
    GUI::Widget* owner;
    std::string title;
    std::string name;
    IPoint position;
    std::vector<std::string>* items = nullptr;
    std::vector<AttributeRow> rows;
    Color colour;
    int count = 0;
    int selected = -1;
    std::vector<EditorCell> cells;
    IPoint lastMouse {-1, -1};
    bool editable;
};
