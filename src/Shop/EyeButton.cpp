/*
 * Lets a hand button be switched off and on. The mouse handlers test one flag, which Disable and
 * Enable set together with the picture shown, and a completed click goes out as messages under the
 * button's name.
 */
#include "Shop/EyeButton.h"

#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"

namespace {

Render::Texture* eyePicture(const std::string& id)
{
    // An empty id gives null without asking the resource manager.
    return id.empty() ? nullptr : Core::ResourceManagerImpl::instance().getTexture(id, true);
}

} // namespace

EyeButton::EyeButton(GUI::Widget* parent, const std::string& name, int x, int y, const std::string& normal,
                     const std::string& active, const std::string& pressedPicture, const std::string& disable)
    : HandButtonWithBlick(name, parent, x, y, eyePicture(normal), eyePicture(active), eyePicture(pressedPicture),
                          nullptr),
      disableTexture(eyePicture(disable))
{
}

bool EyeButton::MouseDown(const IPoint& point)
{
    return enabled && HandButtonSimple::MouseDown(point);
}

void EyeButton::MouseMove(const IPoint& point, bool* handled)
{
    if (enabled)
        HandButtonSimple::MouseMove(point, handled);
}

void EyeButton::MouseUp(const IPoint&)
{
    if (!enabled || !visible)
        return;
    // Only a release over the button after a press on it counts as a click; "press" goes out
    // before "up".
    if (hovered && pressed) {
        Core::MessageManagerImpl::putMessage(Message(name, "press"));
        Core::MessageManagerImpl::putMessage(Message(name, "up"));
    }
    pressed = false;
}

void EyeButton::Update(float dt)
{
    HandButtonSimple::Update(dt);
}

void EyeButton::Disable()
{
    show(disableTexture);
    enabled = false;
}

void EyeButton::Enable()
{
    show(normalTexture);
    enabled = true;
}
