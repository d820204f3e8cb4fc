/*
 * Passes script messages to the shop widget, looking it up afresh for each one, so a shop loaded
 * or removed between calls is noticed.
 */
#include "Shell/ScriptInterface/ShopQuery.h"

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "GUI/Widget.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace ScriptInterface {

namespace {

// A missing layer and a layer without the widget both end as null, which the two callers must
// check.
GUI::Widget* shopWidget()
{
    Layer* layer = Core::GUIManager::hasLayer("Shop") ? Core::GUIManager::getLayer("Shop") : nullptr;
    GUI::Widget* widget = layer ? layer->getWidget("Shop") : nullptr;
    if (!widget)
        logOnce("The shop is not loaded: its questions read as 0 and messages to it are dropped");
    return widget;
}

} // namespace

Message askShop(const Message& question)
{
    GUI::Widget* shop = shopWidget();
    return shop ? shop->QueryState(question) : Message();
}

void tellShop(const Message& message)
{
    if (GUI::Widget* shop = shopWidget())
        shop->AcceptMessage(message);
}

} // namespace ScriptInterface
