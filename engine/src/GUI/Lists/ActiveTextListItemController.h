#pragma once
// The pulsing glow over the current line of every text list: one process-wide controller, made
// when the first list is told "Set", that rises and falls forever (1/1.4 s each way). The
// controller manager owns it and keeps it until shut-down.
#include "Core/App/IController.h"

namespace GUI {

class ActiveTextListItemController : public IController
{
public:
    ActiveTextListItemController();
    ~ActiveTextListItemController() override;

    void Update(float dt) override;
    bool IsFinished() override { return false; }

    // 0..255.
    int getGlowAlpha() const { return glowAlpha; }

    // The one glow; null until a list made it (and again after the manager deleted it).
    static ActiveTextListItemController* instance();
    // Makes the glow and gives it to the controller manager, once.
    static void ensureCreated();

private:
    int glowAlpha = 0;
    float phase = 0.0f;
    bool rising = true;
};

} // namespace GUI
