#pragma once
// The editors' modal drop list ("Combobox" in layer files). An editor sends "Init" (the variables
// "parent", the widget to answer, and "command") and one "AddItem" per entry, then pushes the
// layer; a click on an entry sends "OnSelectInCombobox" (data: the command, variable "value": the
// entry) to the parent and posts "PopLayer".
#include "Editors/EditList.h"
#include "GUI/Widget.h"

#include <string>
#include <vector>

class Combobox : public GUI::Widget
{
public:
    Combobox(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override {}
    void MouseMove(const IPoint& point) override {}
    void MouseWheel(int steps) override { list.Wheel(steps); }
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    const std::vector<std::string>& getEntries() const { return entries; }
    EditList& getList() { return list; }

private:
    // Held through the "Init" message's variables, so that a parent gone since reads as none.
    Message init;
    std::string command;
    std::vector<std::string> entries;
    EditList list;
};
