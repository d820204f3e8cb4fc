#pragma once
// What the two editor drop lists share: the entries, the list showing them, and the "Init" that
// names the widget to answer. "Init" empties the entries and opens the list at the mouse;
// "AddItem" appends an entry.
#include "Editors/EditList.h"
#include "GUI/Widget.h"

#include <string>
#include <vector>

class DropList : public GUI::Widget
{
public:
    const std::vector<std::string>& getEntries() const { return entries; }
    EditList& getList() { return list; }

protected:
    DropList(const std::string& name, const TiXmlElement* element, const std::string& title, bool editable);

    // True when the message was "Init" or "AddItem".
    bool takeEntries(const Message& message);
    // The widget "Init" named; null without one, or when it is gone.
    GUI::Widget* getParentWidget() const;

    std::vector<std::string> entries;
    EditList list;

private:
    // Held as the message, whose variables hold the parent weakly.
    Message init;
};
