/*
 * Passes messages to two widgets of the "Shop" layer through one shared lookup, which runs anew on
 * each call and keeps no pointer.
 */
#include "Characters/ShopLink.h"

#include <string>

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace {

bool sendToShopWidget(const char* widgetName, const Message& message)
{
    Layer* layer = Core::GUIManager::hasLayer("Shop") ? Core::GUIManager::getLayer("Shop") : nullptr;
    GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr;
    if (!widget) {
        logOnce(std::string("No widget \"") + widgetName + "\" in the layer \"Shop\": the message \""
                + message.getPublisher() + "\" is dropped");
        // False means that the layer or the widget was not there; true says only that the message
        // was handed over, not what the widget did with it.
        return false;
    }
    widget->AcceptMessage(message);
    return true;
}

} // namespace

bool SendToShop(const Message& message) { return sendToShopWidget("Shop", message); }

bool SendToDialogList(const Message& message) { return sendToShopWidget("DialogList", message); }
