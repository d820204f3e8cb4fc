/*
 * Shows the entries and answers a click with a message to the parent named by "Init", then asks
 * for its layer to be closed.
 */
#include "Editors/Combobox.h"

#include "Core/App/MessageManagerImpl.h"
#include "Editors/EditorDrawing.h"
#include "Editors/MessageValues.h"

Combobox::Combobox(const std::string& name, const TiXmlElement* element)
    : DropList(name, element, "Select from list:", false)
{
    // The list keeps a pointer to entries, so this one call is enough for entries added later.
    list.setItems(entries);
}

void Combobox::AcceptMessage(const Message& message)
{
    // takeEntries must run first for every message, as it also stores "AddItem" entries.
    if (takeEntries(message) && message.is("Init"))
        command = messageText(message, "command");
}

bool Combobox::MouseDown(const IPoint& point)
{
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
    {
        if (!list.isRowAt(point, i))
            continue;
        if (GUI::Widget* parent = getParentWidget())
        {
            Message choice("OnSelectInCombobox", command);
            choice.getVariables().setString("value", entries[static_cast<std::size_t>(i)]);
            parent->AcceptMessage(choice);
        }
        // Posted even when the parent is gone, so a choice closes the list in either case.
        Core::MessageManagerImpl::putMessage(Message("PopLayer"));
        break;
    }
    return false;
}

void Combobox::Draw()
{
    darkenScreen();
    list.Draw();
}
