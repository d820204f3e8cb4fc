/*
 * Combines an editable list with buttons of its own. The list edits entries in place, so save can
 * read them directly without collecting anything. Commands from the buttons, whether by key or by
 * mouse, go back into AcceptMessage and so take the same path as messages from outside.
 */
#include "Editors/ComboboxEditable.h"

#include "Core/App/MessageManagerImpl.h"
#include "Editors/EditorDrawing.h"
#include "Levels/ISpyWidget.h"
#include "Xml/ReadOnlyDocument.h"

namespace {
}

ComboboxEditable::ComboboxEditable(const std::string& name, const TiXmlElement* element)
    : DropList(name, element, "Edit this list:", true)
{
    readSettings();
}

void ComboboxEditable::readSettings()
{
    // The order counts: setItems copies the shared editListCells into the list, so they have to be
    // loaded before it, and setCells then replaces that copy with this widget's own set. Without
    // the settings file the list still works on its entries.
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(ISpyWidget::kSettingsFile) ? document.root() : nullptr;
    if (root)
        loadEditListCells(root);
    list.setItems(entries);
    rapidxml::xml_node<char>* own = root ? root->first_node("ComboboxEditable") : nullptr;
    if (!root)
        return;
    cells = readCells(own);
    list.setCells(readCells(own ? own->first_node("ItemEditor") : nullptr));
}

void ComboboxEditable::AcceptMessage(const Message& message)
{
    // The list acts first, so a "KeyPress" has already changed entries when the buttons see it.
    list.AcceptMessage(message);
    handle(message);
    Core::MessageManagerImpl::putMessage(message);
}

void ComboboxEditable::handle(const Message& message)
{
    if (message.is("KeyPress"))
    {
        const Message command = firstCommand(cells, message);
        if (isCommand(command))
            AcceptMessage(command);
    }
    else if (!takeEntries(message) && message.is("Save"))
        save();
}

void ComboboxEditable::save()
{
    GUI::Widget* parent = getParentWidget();
    if (!parent)
        return;
    // Entries "a", "" and "b" are sent as clear, add "a", add "b", end.
    parent->AcceptMessage(Message("NamesClear"));
    for (const std::string& entry : entries)
        if (!entry.empty())
            parent->AcceptMessage(Message("NamesAdd", entry));
    parent->AcceptMessage(Message("NamesEnd"));
}

bool ComboboxEditable::MouseDown(const IPoint& point)
{
    for (EditorCell& cell : cells)
        if (cell.MouseDown(point))
            return true;
    return list.MouseDown(point);
}

void ComboboxEditable::MouseUp(const IPoint& point)
{
    list.MouseUp(point);
    for (EditorCell& cell : cells)
    {
        const Message answer = cell.MouseUp(point);
        if (isCommand(answer))
        {
            // Returns after the first command, so one release triggers at most one button.
            AcceptMessage(answer);
            return;
        }
    }
}

void ComboboxEditable::Draw()
{
    darkenScreen();
    list.Draw();
    for (const EditorCell& cell : cells)
        cell.Draw();
}
