/*
 * Finds a widget by layer and name, asking for the layer only once it is known to exist.
 */
#include "Editors/EditorLayers.h"

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"

GUI::Widget* layerWidget(const std::string& layer, const std::string& widget)
{
    return Core::GUIManager::hasLayer(layer) ? Core::GUIManager::getLayer(layer)->getWidget(widget) : nullptr;
}
