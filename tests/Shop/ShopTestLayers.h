#pragma once
// The screen the shop tests run on: the game's widget types, and a "Hall" layer under a "Shop" layer
// whose one widget "Shop" the tests make themselves. Further layers may be declared after them.
#include <string>

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "GUI/WidgetFactory.h"
#include "Shell/GameTypes.h"
#include "Support/FileTestSupport.h"

namespace shoptest {

inline void pushHallAndShopLayers(const std::string& moreLayers = "")
{
    GUI::WidgetFactory::clear();
    RegisterGameTypes();
    filetest::writeFile("layers.xml", "<Layers><Layer name='Hall'><Controls/></Layer>"
                                      "<Layer name='Shop'><Controls><Panel name='Shop'/></Controls></Layer>"
                                      + moreLayers + "</Layers>");
    Core::GUIManager::LoadLayers("layers.xml");
    Core::screen->Clear();
    Core::screen->pushLayer("Hall");
    Core::screen->pushLayer("Shop");
}

} // namespace shoptest
