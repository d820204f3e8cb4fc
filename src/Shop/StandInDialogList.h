#pragma once
// The shop layer's dialogue list until the dialogue windows arrive ("StandInDialogList" in layer
// files, the widget "DialogList" of the layer "Shop"): it shows nothing and logs the messages it
// gets, such as the developer's "SwitchMode" from the hall.
#include "GUI/Widget.h"

class StandInDialogList : public GUI::Widget
{
public:
    StandInDialogList(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element) {}

    void AcceptMessage(const Message& message) override;
};
