/*
 * Drives a colour, and optionally the top layer's scale, from one progress value that Update
 * raises from 0 to 1. The constructor only reads the parameters and the start colour; once
 * progress reaches 1, IsFinished does the stack work and calls the end handler. The widget and the
 * stack can both go in between, so paint checks the widget's life link and the stack steps check
 * hold first.
 */
#include "Shell/Transitions/Fader.h"

#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "GUI/Widget.h"

#include <algorithm>

Fader::Fader(VariableSet& parameters) : IController("Fader varset")
{
    Transitions::requireKey(parameters, "Widget", "Fader");
    Transitions::requireKey(parameters, "To", "Fader");
    targetColor = parameters.getColor("To");
    widget = parameters.getWidget("Widget");
    if (widget)
        widgetLife = widget->lifeLink();
    else
        Core::Log::instance().error("ERROR", "Fader: no widget to fade; only the layer changes");
    layerName = Transitions::optionalString(parameters, "Layer");
    hasLayer = !layerName.empty();
    popLayer = parameters.findName("PopLayer") && parameters.getBool("PopLayer");
    endHandler = Transitions::optionalString(parameters, "EndHandler");
    hasEndHandler = !endHandler.empty();
    scaled = Transitions::optionalString(parameters, "FaderType") == "Scaled";
    timeScale = Transitions::optionalTimeScale(parameters, "Fader");
    if (widget)
        startColor = widget->getColor();
}

void Fader::paint(const Color& colour)
{
    if (!widget || widgetLife.expired())
        return;
    widget->setColor(colour);
    for (const auto& child : widget->getChildren())
        child->setColor(colour);
}

void Fader::scaleTopLayer(float scale)
{
    // The layer the screen names as its main one: the top of the stack; nothing when it is empty.
    if (hold.lost())
        return;
    if (Layer* top = Core::screen->getTopLayer())
        top->setScale(scale);
}

void Fader::Update(float dt)
{
    elapsed += timeScale * dt;
    if (elapsed < 1.0f)
    {
        if (scaled)
        {
            // Popping grows from 1.0 to 1.2, otherwise the layer shrinks from 1.2 to 1.0: at
            // elapsed 0.25 that is 1.05 or 1.15.
            const float scale = popLayer ? 1.0f + 0.2f * elapsed : 1.2f - 0.2f * elapsed;
            scaleTopLayer(std::clamp(scale, 1.0f, 1.2f));
        }
        paint(math::lerpColor(startColor, targetColor, elapsed));
        return;
    }
    if (scaled)
        scaleTopLayer(1.0f);
    paint(targetColor);
}

bool Fader::IsFinished()
{
    if (elapsed < 1.0f)
        return false;
    if (!Core::screen->getStack().empty() && !hold.lost())
    {
        // The scale must be reset before the pop, while the zoomed layer is still on top;
        // afterwards the call would reach the layer below.
        scaleTopLayer(1.0f);
        if (popLayer)
        {
            if (hasLayer)
                Core::screen->RemoveLayer(layerName);
            else
                Core::screen->popLayer();
        }
    }
    if (hasEndHandler)
        Transitions::callHandler(endHandler);
    // The handler's script may have removed the widget, which paint finds out from the life link.
    paint(targetColor);
    Transitions::moveMouseToCurrent();
    return true;
}
