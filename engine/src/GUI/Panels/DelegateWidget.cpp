/*
 * Relays drawing and mouse events as messages to a widget found by layer and widget name. Draw and
 * the handlers without a result go through forward(), which tests the event's switch and then asks
 * reachableTarget() for the receiver. A press needs an answer, so MouseDown queries the target
 * directly.
 */
#include "GUI/Panels/DelegateWidget.h"

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Screens/ScreenImpl.h"
#include "Core/Util/Log.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

DelegateWidget::DelegateWidget(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    if (!element)
        return;
    targetLayer = Xml::getStringAttribute(element, "layer");
    targetWidget = Xml::getStringAttribute(element, "widget");
    messagePrefix = Xml::getStringAttribute(element, "messagePrefix");
    mouseDown = Xml::getBoolAttribute(element, "MouseDown", false);
    mouseUp = Xml::getBoolAttribute(element, "MouseUp", false);
    mouseMove = Xml::getBoolAttribute(element, "MouseMove", false);
    mouseDoubleClick = Xml::getBoolAttribute(element, "MouseDoubleClick", false);
    mouseWheel = Xml::getBoolAttribute(element, "MouseWheel", false);
}

Widget* DelegateWidget::reachableTarget()
{
    // Tested before the lookup, so an event during a transition does not use up the single search.
    if (Core::processScreen().isFading())
        return nullptr;
    if (!lookedUp)
    {
        // Set before the search, so a miss is logged once and not again on every Draw.
        lookedUp = true;
        if (Layer* layer = Core::GUIManager::getLayer(targetLayer))
            target = layer->getWidget(targetWidget);
        if (!target)
            logError("DelegateWidget", name + ": the widget " + targetWidget + " of the layer " + targetLayer +
                                           " does not exist; nothing is forwarded");
    }
    // The raw pointer is kept for all later events, so the target has to stay alive as long as
    // this widget receives any.
    return target;
}

void DelegateWidget::forward(bool enabled, const std::string& event, int parameter)
{
    if (!enabled)
        return;
    if (Widget* to = reachableTarget())
        to->AcceptMessage(Message(messagePrefix + event, parameter));
}

void DelegateWidget::Draw()
{
    forward(true, "Draw");
}

bool DelegateWidget::MouseDown(const IPoint& point)
{
    // With the switch off the target is not even asked, and the press stays free for others.
    if (!mouseDown)
        return false;
    Widget* to = reachableTarget();
    return to && to->QueryState(Message(messagePrefix + "MouseDown")).getPublisher() == "true";
}

void DelegateWidget::MouseUp(const IPoint& point) { forward(mouseUp, "MouseUp"); }
void DelegateWidget::MouseMove(const IPoint& point) { forward(mouseMove, "MouseMove"); }
void DelegateWidget::MouseDoubleClick(const IPoint& point) { forward(mouseDoubleClick, "MouseDoubleClick"); }
void DelegateWidget::MouseWheel(int steps) { forward(mouseWheel, "MouseWheel", steps); }

} // namespace GUI
