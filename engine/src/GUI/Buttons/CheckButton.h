#pragma once
// A two-state box with a label ("CheckBox" in layer files). Each press flips it and sends
// Message(name, "Change") followed by Message(name, "On" or "Off"). Scripts set it silently with
// "SetState" (data > 0 is on) or "Switch", and ask "GetState" ("1" or "0").
#include "GUI/Widget.h"

namespace GUI {

class CheckButton : public Widget
{
public:
    CheckButton(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    bool isChecked() const { return isOn; }

private:
    IPoint textOffset {50, 0};
    ::Render::Texture* offTexture = nullptr;
    ::Render::Texture* onTexture = nullptr;
    bool isOn = false;
};

} // namespace GUI
