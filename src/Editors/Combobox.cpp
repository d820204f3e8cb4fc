#include "Editors/Combobox.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Editors/EditorDrawing.h"
#include "Editors/MessageValues.h"

Combobox::Combobox(const std::string& name, const TiXmlElement* element)
    : GUI::Widget(name, element),
      list("Select from list:", IPoint(20, 540), Color(130, 130, 130), this, 10, 200, false)
{
    list.setItems(entries);
}

void Combobox::AcceptMessage(const Message& message)
{
    if (message.is("AddItem"))
    {
        entries.push_back(message.getData());
        list.rebuildRows();
    }
    else if (message.is("Init"))
    {
        entries.clear();
        list.rebuildRows();
        init = message;
        command = messageText(message, "command");
        list.setPosition(Core::InputState::getMousePos());
    }
}

bool Combobox::MouseDown(const IPoint& point)
{
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
    {
        if (!list.isRowAt(point, i))
            continue;
        if (GUI::Widget* parent = messageWidget(init, "parent"))
        {
            Message choice("OnSelectInCombobox", command);
            choice.getVariables().setString("value", entries[static_cast<std::size_t>(i)]);
            parent->AcceptMessage(choice);
        }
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
