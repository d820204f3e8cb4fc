/*
 * Edits a vector of strings owned by someone else, showing each string as an AttributeRow. items
 * points to the vector, and rebuildRows brings count, selection and rows back in line with it
 * after a change. A mouse press picks the selected row, and keys then go to that row and are
 * stored in the vector at once. Button cells turn keys and clicks into commands, which
 * AcceptMessage carries out. The owner hears of activation, insertion and deletion.
 */
#include "Editors/EditList.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Parse.h"
#include "Editors/EditorDrawing.h"
#include "GUI/Widget.h"
#include "Platform/KeyCodes.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"

#include <rapidxml.hpp>

#include <algorithm>

// The buttons shared by editable lists. setItems copies them, so loading new ones does not change
// a list already set up.
std::vector<EditorCell> editListCells;

namespace {

// Every list gets a name of its own, even when titles repeat.
int listCounter = 0;

// Special keys arrive negated.
enum ListKeys
{
    ListKeyEnter = -Platform::VirtualKey::Return,
    ListKeyUp = -Platform::VirtualKey::Up,
    ListKeyDown = -Platform::VirtualKey::Down,
};

} // namespace

std::vector<EditorCell> readCells(rapidxml::xml_node<char>* element)
{
    std::vector<EditorCell> read;
    if (!element)
        return read;
    for (auto* cell = element->first_node("cell"); cell; cell = cell->next_sibling("cell"))
        read.emplace_back(cell);
    return read;
}

void loadEditListCells(rapidxml::xml_node<char>* settingsRoot)
{
    editListCells = readCells(settingsRoot ? settingsRoot->first_node("EditList") : nullptr);
}

// Stops at the first cell that answers with a command, so the cells after it do not see the
// message.
Message firstCommand(std::vector<EditorCell>& cells, const Message& message)
{
    for (EditorCell& cell : cells)
    {
        Message answer = cell.AcceptMessage(message);
        if (isCommand(answer))
            return answer;
    }
    return Message();
}

// Unlike firstCommand, passes the release to every cell even after one has answered, and returns
// the first command.
Message firstReleaseCommand(std::vector<EditorCell>& cells, const IPoint& point)
{
    Message command;
    for (EditorCell& cell : cells)
    {
        const Message answer = cell.MouseUp(point);
        if (isCommand(answer) && !isCommand(command))
            command = answer;
    }
    return command;
}

// The scroll is in units, not rows. With five 20-unit rows it stays between 0 and 80, so the last
// row remains in reach: from 70, one step down stops at 80 instead of 100. No rows give 0.
int paneScrollAfterWheel(int scroll, int steps, int rows)
{
    constexpr int kWheelStep = 30;
    return std::max(0, std::min(scroll - kWheelStep * steps, rows * EditList::kRowHeight - EditList::kRowHeight));
}

EditList::EditList(const std::string& title, const IPoint& position, const Color& colour, GUI::Widget* owner,
                   int visibleRows, int width, bool editable)
    : width(width), visibleRows(visibleRows), owner(owner), title(title),
      name(title + std::to_string(++listCounter)), position(position), colour(colour), editable(editable)
{
}

// Keeps a pointer, so the vector must outlive the list or be replaced by another call. Whoever
// changes it directly has to call rebuildRows.
void EditList::setItems(std::vector<std::string>& vector)
{
    cells = editable ? editListCells : std::vector<EditorCell>();
    items = &vector;
    count = static_cast<int>(vector.size());
    rebuildRows();
}

void EditList::setCells(const std::vector<EditorCell>& list)
{
    if (editable)
        cells = list;
}

void EditList::setPosition(const IPoint& point)
{
    position = point;
    rebuildRows();
}

// For three items, 7 becomes 2 and −1 becomes 0; only an empty list gives −1.
int EditList::clampIndex(int index) const
{
    return count <= 0 ? -1 : std::clamp(index, 0, count - 1);
}

int EditList::getActiveIndex() const
{
    return active ? clampIndex(selected) : -1;
}

void EditList::rebuildRows()
{
    if (!items)
    {
        rows.clear();
        return;
    }
    // The count has to be refreshed before clampIndex, which relies on it.
    count = static_cast<int>(items->size());
    selected = clampIndex(selected);
    if (count == 0)
    {
        rows.clear();
        return;
    }
    // Resizing keeps the existing rows and with them their focus, though setValue drops
    // uncommitted text.
    rows.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        AttributeRow& row = rows[static_cast<std::size_t>(i)];
        row.setWidth(width);
        row.setValue((*items)[static_cast<std::size_t>(i)]);
        // Rows hang below position: in a list at y = 540 with 20-unit rows, the first is at 520
        // and the second at 500.
        row.setPosition(IPoint(position.x, position.y - kRowHeight * i - kRowHeight));
    }
}

bool EditList::isRowAt(const IPoint& point, int index) const
{
    const IPoint p = inColumn(scrolled(point));
    return p.x > 0 && p.x < width && -p.y / kRowHeight == index;
}

void EditList::tellOwner(const std::string& publisher, const std::string& data, int index)
{
    if (owner)
        owner->AcceptMessage(Message(publisher, data, index));
}

bool EditList::MouseDown(const IPoint& point)
{
    // Buttons come first, and a press on one leaves the selection and the active state as they
    // are.
    const IPoint p = scrolled(point);
    for (EditorCell& cell : cells)
        if (cell.MouseDown(inColumn(p)))
            return true;
    active = false;
    for (AttributeRow& row : rows)
        if (row.MouseDown(p))
            break;
    const IPoint q = inColumn(p);
    if (q.x < 1 || q.x >= width)
        return false;
    // The column's y runs downwards from 0 into negative values, so with 20-unit rows −45 gives 45
    // / 20 = row 2.
    selected = -q.y / kRowHeight;
    // Tested before clamping: a press below the last row does not activate the list, although the
    // last row becomes the selected one.
    if (hasSelection())
    {
        tellOwner("Activate", name, 0);
        active = true;
    }
    selected = clampIndex(selected);
    return true;
}

Message EditList::MouseUp(const IPoint& point)
{
    const IPoint p = scrolled(point);
    for (AttributeRow& row : rows)
        row.hitTest(p);
    for (EditorCell& cell : cells)
    {
        const Message answer = cell.MouseUp(inColumn(p));
        if (isCommand(answer))
        {
            // The list carries out the command itself and also returns it, so the caller can react
            // too. "No" stands for no command.
            AcceptMessage(answer);
            return answer;
        }
    }
    return Message("No");
}

void EditList::MouseMove(const IPoint& point)
{
    lastMouse = scrolled(point);
    if (hasSelection())
        rows[static_cast<std::size_t>(selected)].MouseMove(lastMouse);
}

void EditList::DoubleClick(const IPoint& point)
{
    if (hasSelection() && rows[static_cast<std::size_t>(selected)].hasFocus())
        rows[static_cast<std::size_t>(selected)].DoubleClick(scrolled(point));
}

// Takes the focus from every row but the selected one, which clears up after the keys move the
// selection.
void EditList::Update(float dt)
{
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    {
        if (i == selected)
            rows[static_cast<std::size_t>(i)].Update(dt);
        else
            rows[static_cast<std::size_t>(i)].setFocus(false);
    }
}

void EditList::Wheel(int steps)
{
    // Here scroll counts rows. With 10 of 25 visible it stays between 0 and 15, and positive steps
    // move towards the top.
    if (visibleRows >= count)
    {
        scroll = 0;
        return;
    }
    const IRect view(position.x, position.y - visibleRows * kRowHeight, width, visibleRows * kRowHeight);
    if (view.Contains(Core::InputState::getMousePos()))
        scroll = std::clamp(scroll - steps, 0, count - visibleRows);
}

// False when the key ends the handling early (nothing selected or the list not active).
bool EditList::keyPress(const Message& message)
{
    // The buttons may use the key as a shortcut, and their command may empty the list; that is why
    // the selection is tested only afterwards.
    const Message command = firstCommand(cells, message);
    if (isCommand(command))
        AcceptMessage(command);
    if (!active || selected < 0)
    {
        active = false;
        return false;
    }
    const int key = StringToInt(message.getData());
    if (key == ListKeyDown || key == ListKeyEnter || key == ListKeyUp)
    {
        // Enter moves down like the Down key. The move comes before the row is fetched, so the key
        // and the commit go to the newly selected row.
        selected = clampIndex(selected + (key == ListKeyUp ? -1 : 1));
        rows[static_cast<std::size_t>(selected)].setFocus(true);
    }
    AttributeRow& row = rows[static_cast<std::size_t>(selected)];
    row.AcceptMessage(message);
    // Each key is committed and stored straight away, so leaving a row loses nothing typed. The
    // value must be stored before rebuildRows, which fills the rows from the vector.
    row.AcceptMessage(Message("Commit"));
    (*items)[static_cast<std::size_t>(selected)] = row.getValue();
    rebuildRows();
    return true;
}

void EditList::insertItem()
{
    if (!items)
        return;
    // The new item goes behind the selected one: with row 1 selected it becomes row 2. Without a
    // selection it is appended, which in an empty list means index 0.
    if (!hasSelection())
        selected = count - 1;
    selected += 1;
    items->insert(items->begin() + selected, std::string());
    rebuildRows();
    rows[static_cast<std::size_t>(selected)].setFocus(true);
    tellOwner("Activate", name, 0);
    tellOwner("OnInsertItem", title, selected);
}

void EditList::deleteItem()
{
    if (!items || !hasSelection())
        return;
    // The owner is told before the erase, while the index still names the item. Afterwards
    // rebuildRows clamps the selection: deleting the last of three selects row 1.
    tellOwner("OnDeleteItem", title, selected);
    items->erase(items->begin() + selected);
    rebuildRows();
}

void EditList::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress"))
    {
        if (!keyPress(message))
            return;
    }
    else if (message.is("Activate"))
        active = message.getData() == name;
    else if (message.is("Command", "cell_insert"))
        insertItem();
    else if (message.is("Command", "cell_delete"))
        deleteItem();
    else if (message.is("SetActive"))
        selected = clampIndex(message.getIntegerParam());
    // Scrolls just far enough to show the selected row at the bottom: with 10 visible rows,
    // selecting row 12 gives 3 and row 4 gives 0.
    if (selected < count)
        scroll = std::max(0, selected - visibleRows + 1);
    else
    {
        selected = -1;
        scroll = 0;
    }
    Core::MessageManagerImpl::putMessage(message);
}

void EditList::drawBackground()
{
    const IRect back(position.x - 1, position.y - visibleRows * kRowHeight - 1, width, visibleRows * kRowHeight + 2);
    Render::device->EnableTexturing(false);
    Render::BeginColor(colour);
    Render::DrawRect(back);
    // The additive frame brightens the list's own colour; alpha blending has to be set again for
    // what is drawn next.
    Render::device->SetBlendMode(Render::BLEND_ADD);
    Render::DrawFrame(back);
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::EndColor();
    Render::device->EnableTexturing(true);
}

void EditList::Draw()
{
    drawBackground();
    Render::BindFont("GardenTitle");
    Render::PrintStringXY(position.x + 3, position.y + Render::getFontHeight("GardenTitle") / 2, title, 1.0f, 0, true);
    Render::device->PushClipRect(
        IRect(position.x, position.y - visibleRows * kRowHeight, width, visibleRows * kRowHeight), true, true, true,
        true);
    {
        // Lifts the rows by whole row heights: a scroll of 3 moves them up 60 units when a row is
        // 20. The block ends this shift before the clip is removed and the buttons are drawn.
        Translated scrolledRows(IPoint(0, scroll * kRowHeight));
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        {
            // Filled before the row is drawn, so the text lies on top of the highlight.
            if (i == selected && active)
                fillRect(IRect(position.x - 1, position.y - selected * kRowHeight - 22, width + 2, 22),
                         Color(0, 0, 255));
            rows[static_cast<std::size_t>(i)].Draw();
        }
    }
    Render::device->PopClipRect();
    Translated toColumn(position);
    for (const EditorCell& cell : cells)
        cell.Draw();
}
