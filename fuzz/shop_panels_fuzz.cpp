// The shop's settings ("Shop_Settings.xml"): every root child read as a sliding panel and the
// element "Begunok" as the design slider, then each panel driven through its moves, mouse, update
// and drawing, and the slider dragged across its stops; then the whole shop made from the file (its
// dog buttons, logo place and sale flight too), read again, and run through its modes' panels, a
// few frames and its drawing.
#include "FuzzSupport.h"
#include "Core/App/Message.h"
#include "Shop/DesignSlider.h"
#include "Shop/Shop.h"
#include "Shop/ShopPanelSet.h"
#include "Xml/TinyXml.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    Xml::TiXmlDocument document;
    document.Parse(std::string(reinterpret_cast<const char*>(data), size).c_str());
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return 0;
    HandButtonWithBlick::Registry registry;
    const Message done("End move");
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        ShopPanelSet panel(nullptr, element, &registry, element->Value());
        for (const char* direction : {"inIfNeed", "out", "in", "out"}) {
            panel.Move(direction, &done, nullptr);
            for (int step = 0; step < 4; ++step) {
                panel.Update(0.3f);
                panel.Draw();
                bool handled = false;
                panel.MouseMove(IPoint(20 * step, 600 - 20 * step), &handled);
                panel.MouseDown(IPoint(20 * step, 600 - 20 * step));
                panel.MouseUp(IPoint(20 * step, 600 - 20 * step));
            }
        }
        panel.DrawTextures();
        panel.DrawButtons();
    }
    DesignSlider slider(root->FirstChildElement("Begunok"), nullptr, IPoint(77, -2), IPoint(495, 20), 16);
    slider.Draw();
    for (int x = 0; x < 700; x += 50) {
        slider.MouseMove(IPoint(x, 5), nullptr);
        slider.MouseDown(IPoint(x, 5));
        slider.MouseMove(IPoint(x + 30, 5), nullptr);
        slider.MouseUp(IPoint(x + 30, 5));
        slider.SetScrollProgress(0.5f, x % 100 == 0 ? 1 : -1);
        slider.SetStop(x / 50 - 2);
    }

    fuzz::writeFile("Shop_Settings.xml", data, size);
    Shop shop("Shop", nullptr);
    shop.LoadSettings();
    shop.HidePanelsNow();
    shop.SlidePanelsIn();
    shop.EnterModePanels();
    for (int frame = 0; frame < 6; ++frame) {
        shop.Update(0.25f);
        shop.Draw();
    }
    shop.SlidePanelsOut();
    shop.StartStoryMovie();
    shop.Draw();
    return 0;
}
