// "Help_GUI.xml", the help overlay's steps and darkening: the input is the file, read on the first
// "Init" of the window of the layer "Shop"; the overlay is then shown, clicked, hidden and drawn.
#include "FuzzSupport.h"

#include "Core/App/MessageManagerImpl.h"
#include "Quests/HelpWindow.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(HelpWindow::kSettingsFile, data, size);
    HelpWindow window("Help", nullptr);
    window.setLayerName("Shop");
    window.AcceptMessage(Message("Init"));
    for (int frame = 0; frame < 8; ++frame) {
        window.Update(0.05f);
        window.Draw();
    }
    window.MouseDown(IPoint(400, 300));
    window.AcceptMessage(Message("Hide"));
    for (int frame = 0; frame < 8; ++frame) {
        window.Update(0.05f);
        window.Draw();
    }
    Core::MessageManagerImpl::ClearAll();
    return 0;
}
