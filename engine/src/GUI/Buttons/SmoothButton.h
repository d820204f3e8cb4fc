#pragma once
// The engine's standard push button ("Button" in layer files): four state pictures (normal, active
// = hovered, pressed, deactive), an optional label, hover and click sounds, cross-fades between
// its looks. Sends Message(name, "down") on a press and Message(name, "press") on a release over
// it, at most one "press" per second of game time. Scripts send it "Active" (integer > 0 enables),
// "Disable" and "Enable". Never dragged.
#include "GUI/Buttons/ButtonXml.h"
#include "GUI/Buttons/SmoothTexture.h"
#include "GUI/Widget.h"

#include <memory>

namespace GUI {

class SmoothButton : public Widget
{
public:
    SmoothButton(const std::string& name, const TiXmlElement* element);

    bool HitTest(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool isEnabled() const { return enabled; }
    const SmoothTexture& getSmooth() const { return *smooth; }
    const IPoint& getTextPosition() const { return textPosition; }
    int getOrientation() const { return orientation; }
    const ButtonPictures& getPictures() const { return pictures; }

private:
    void readElement(const TiXmlElement* child);
    // The picture with the label (or with the pressed label), in text form when there is a label.
    void show(::Render::Texture* picture, TText& label);

    float clickTimer = 0.0f;
    IPoint textPosition;
    TText textPressed;
    int orientation = 0;
    ButtonPictures pictures;
    std::unique_ptr<SmoothTexture> smooth;
    bool enabled = true;
    bool useSound = true;
};

} // namespace GUI
