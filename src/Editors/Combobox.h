#pragma once
// The editors' modal drop list ("Combobox" in layer files). An editor sends "Init" (the variables
// "parent", the widget to answer, and "command") and one "AddItem" per entry, then pushes the
// layer; a click on an entry sends "OnSelectInCombobox" (data: the command, variable "value": the
// entry) to the parent and posts "PopLayer".
#include "Editors/DropList.h"

#include <string>

class Combobox : public DropList
{
public:
    Combobox(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override {}
    void MouseMove(const IPoint& point) override {}
    void MouseWheel(int steps) override { list.Wheel(steps); }
    void Draw() override;
    void AcceptMessage(const Message& message) override;

private:
    std::string command;
};
