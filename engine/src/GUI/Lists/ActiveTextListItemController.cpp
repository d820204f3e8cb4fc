/*
 * Keeps one shared alpha value swinging between 0 and 255 for the text lists to read while
 * drawing. The first request creates the controller and hands it to the manager; its destructor
 * clears the shared pointer.
 */
#include "GUI/Lists/ActiveTextListItemController.h"

#include "Core/App/ControllerManager.h"
#include "math/MathUtils.h"

namespace GUI {

namespace {

ActiveTextListItemController* theGlow = nullptr;

} // namespace

ActiveTextListItemController::ActiveTextListItemController() : IController("ActiveTextListItemController") {}

ActiveTextListItemController::~ActiveTextListItemController()
{
    if (theGlow == this)
        theGlow = nullptr;
}

ActiveTextListItemController* ActiveTextListItemController::instance() { return theGlow; }

void ActiveTextListItemController::ensureCreated()
{
    if (theGlow)
        return;
    theGlow = new ActiveTextListItemController();
    Core::controllerManager.addController(theGlow);
}

void ActiveTextListItemController::Update(float dt)
{
    phase += dt * 1.4f;
    if (phase >= 1.0f)
    {
        // The excess carries into the other direction: 0.98 plus an update of 0.05 gives 1.05, so
        // the next half starts at 0.05.
        phase -= 1.0f;
        rising = !rising;
    }
    const float t = ease(phase, 0.3f, 0.3f);
    glowAlpha = rising ? math::lerp<int>(0, 255, t) : math::lerp<int>(255, 0, t);
}

} // namespace GUI
