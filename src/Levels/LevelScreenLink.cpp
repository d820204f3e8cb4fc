/*
 * Finds the widget that stands for the level screen and hands it messages.
 */
#include "Levels/LevelScreenLink.h"

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Levels/ISpyWidget.h"

GUI::Widget* levelScreenWidget()
{
    if (Core::GUIManager::hasLayer("ISpyField"))
        if (GUI::Widget* widget = Core::GUIManager::getLayer("ISpyField")->getWidget("ISpyField"))
            return widget;
    // This may be null, so callers test the result, as sendToLevelScreen does.
    return ISpyWidget::instance;
}

void sendToLevelScreen(const Message& message)
{
    if (GUI::Widget* screen = levelScreenWidget())
        screen->AcceptMessage(message);
}
