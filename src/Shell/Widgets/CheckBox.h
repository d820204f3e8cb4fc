#pragma once
// The game's check box ("CheckBoxGrendow" in layer files): a box with a tick and a caption from the
// text resources. Clicking it posts Message(name, "down"), and on the release over it flips the
// tick and posts Message(name, "press", 1 when now checked, else 0). Scripts set it with
// "SetState" (decimal > 0 checks) and "Switch", silently, and ask "GetState" ("1" or "0").
#include "GUI/Buttons/SmoothTexture.h"
#include "GUI/Widget.h"

#include <memory>

class CheckBox : public GUI::Widget
{
public:
    CheckBox(const std::string& name, const TiXmlElement* element);

    bool HitTest(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    bool isChecked() const { return checked; }
    bool isHovered() const { return hovered; }
    const GUI::SmoothTexture* getBoxSprite() const { return boxSprite.get(); }
    const GUI::SmoothTexture* getTickSprite() const { return tickSprite.get(); }

private:
    void readElement(const TiXmlElement* child);

    IPoint textPosition;
    bool checked = false;
    ::Render::Texture* tickNormal = nullptr;
    ::Render::Texture* tickActive = nullptr;
    ::Render::Texture* boxNormal = nullptr;
    ::Render::Texture* boxActive = nullptr;
    std::unique_ptr<GUI::SmoothTexture> tickSprite;
    std::unique_ptr<GUI::SmoothTexture> boxSprite;
    bool hovered = false;
};
