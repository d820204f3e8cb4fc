/*
 * Ties the entries to the list that shows them: each change of entries is followed by rebuildRows,
 * because the list does not notice changes by itself.
 */
#include "Editors/DropList.h"

#include "Core/App/InputState.h"
#include "Editors/MessageValues.h"

DropList::DropList(const std::string& name, const TiXmlElement* element, const std::string& title, bool editable)
    : GUI::Widget(name, element), list(title, IPoint(20, 540), Color(130, 130, 130), this, 10, 200, editable)
{
}

bool DropList::takeEntries(const Message& message)
{
    if (message.is("AddItem"))
    {
        entries.push_back(message.getData());
        list.rebuildRows();
        return true;
    }
    if (!message.is("Init"))
        return false;
    entries.clear();
    list.rebuildRows();
    // Kept whole so that getParentWidget can look the parent up afresh on each call.
    init = message;
    // Also rebuilds the rows, since their positions depend on the list's.
    list.setPosition(Core::InputState::getMousePos());
    return true;
}

GUI::Widget* DropList::getParentWidget() const
{
    return messageWidget(init, "parent");
}
