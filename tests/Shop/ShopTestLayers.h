#pragma once
// The screen the shop tests run on: the game's widget types, and a "Hall" layer under a "Shop" layer
// whose one widget "Shop" the tests make themselves (further layers may be declared after them);
// and the shop's own pictures at the sizes every shop test gives them.
#include <string>

#include "Core/Screens/GUIManager.h"
#include "Core/Screens/ScreenImpl.h"
#include "GUI/WidgetFactory.h"
#include "Shell/GameTypes.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"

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

// Every test of the process sees the same picture for an id: these sizes are the shop tests'.
inline void declareShopPictures()
{
    for (const char* id : {"LeftPanel", "RightPanel", "TopPanel", "BottomPanel", "CE_texture", "ShadowSlot",
                           "ShadowDesignSlot", "ShadowSlotTick", "SignMoney", "p8sale"})
        widgettest::declareTexture(id, 40, 40);
    // The tool tips' frame, as the other tool-tip tests declare it.
    widgettest::declareTexture("HintMarket", 120, 120);
    widgettest::declareTexture("Cell", 98, 78);
}

} // namespace shoptest
