#pragma once
// A panel button that can be switched off: it then shows its "disable" picture and ignores the
// mouse. The design panel's scroll buttons are of this kind. It never enters a name-to-button map.
#include "Shell/HandButtons/HandButtonWithBlick.h"

#include <string>

class EyeButton : public HandButtonWithBlick
{
public:
    // Texture ids; a picture the resource manager cannot load leaves the button without size.
    EyeButton(GUI::Widget* parent, const std::string& name, int x, int y, const std::string& normal,
              const std::string& active, const std::string& pressedPicture, const std::string& disable);

    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point, bool* handled) override;
    void MouseUp(const IPoint& point) override;
    // The plain button's update: the sparkle is not animated.
    void Update(float dt) override;

    void Disable();
    void Enable();
    bool isEnabled() const { return enabled; }

private:
    Render::Texture* disableTexture = nullptr;
    bool enabled = true;
};
