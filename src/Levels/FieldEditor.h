#pragma once
// The field's edit mode as the field's messages reach it: the editor installs itself on the field;
// without one the editor's messages are ignored.
#include "Core/App/Message.h"

class FieldEditor
{
public:
    virtual ~FieldEditor() = default;
    // Every message while the field is in edit mode, before the field's own table.
    virtual void BeforeMessage(const Message& message) {}
    // The editor's rows of the table ("OnSelectInCombobox", "OnClickSelectRect", "InitGroupEditor",
    // "SaveGroups"); in play mode too.
    virtual void EditorMessage(const Message& message) {}
    // Home and End moved the selected object from one place of the object list to the other.
    virtual void ObjectsSwapped(std::size_t first, std::size_t second) {}
};
