#pragma once
// The scripted dialogues of a screen. Until the dialogue windows arrive this is a stand-in: a
// started dialogue shows its name over the shade and ends on a click or after five seconds; then
// the end function runs and the owner gets "OnKillDialog", as the real container does.
#include "math/IPoint.h"

#include <string>

namespace GUI {
class Widget;
}

class DialogContainer
{
public:
    static constexpr float kShowSeconds = 5.0f;

    explicit DialogContainer(GUI::Widget* owner) : owner(owner) {}

    void Load(const std::string& file) {}
    void StartDialog(const std::string& name, const std::string& endFunction, int shadeAlpha);
    // Drops the end function and closes the dialogue without telling anyone.
    void ResetDialog();
    void Update(float dt);
    bool IsActive() const { return active; }
    void Draw();
    void MouseDown(const IPoint& point);
    void MouseMove(const IPoint& point) {}

    const std::string& getName() const { return name; }
    // Stand-in: no dialogue starts by itself (the phone rings first) and none has a walking text.
    bool IsStartSelf(const std::string&) const { return false; }
    std::string GetTextWalkPhone(const std::string&) const { return std::string(); }

private:
    GUI::Widget* owner;
    std::string name;
    std::string endFunction;
    int shadeAlpha = 0;
    float time = 0.0f;
    bool active = false;
    bool clicked = false;
};
