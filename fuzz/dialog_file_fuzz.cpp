// A dialogue file ("DialogWindowBeforeISpy.xml", "DialogWindowQuest.xml", "PhoneDialog.xml") read
// as the dialogue container reads it, then every dialogue of its name list played: started,
// clicked through and left to run out, with windows in the layers "Left" and "Right" and none in
// any other layer.
#include "FuzzSupport.h"

#include "Characters/DialogContainer.h"
#include "Core/Screens/GUIManager.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"

namespace {

// A window that takes everything the container sends and does nothing with it.
class QuietDialogWindow : public GUI::Widget
{
public:
    using GUI::Widget::Widget;
    void AcceptMessage(const Message&) override {}
};

void setUpWindows()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GUI::WidgetFactory::RegisterWidgetType("FuzzDialogWindow", GUI::WidgetFactory::creatorOf<QuietDialogWindow>());
    fuzz::writeFile("windows.xml", "<Layers><Layer name='Left'><Controls><FuzzDialogWindow name='DialogWindow'/>"
                                   "</Controls></Layer><Layer name='Right'><Controls>"
                                   "<FuzzDialogWindow name='DialogWindow'/></Controls></Layer></Layers>");
    Core::GUIManager::LoadLayers("windows.xml");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    setUpWindows();
    fuzz::writeFile("Dialogs.xml", data, size);
    GUI::Widget owner("Hall");
    DialogContainer container(&owner);
    container.Load("Dialogs.xml");
    for (const std::string& name : container.getNames()) {
        container.HasDialog(name);
        container.StartDialog(name, "", 300);
        for (int frame = 0; frame < 12; ++frame) {
            container.Update(0.3f);
            container.MouseMove(IPoint(frame, frame));
            container.MouseDown(IPoint(frame, frame));
            container.Draw();
        }
        container.ResetDialog();
        container.Update(2.0f);
    }
    container.StartDialog("", "", -5);
    container.Update(1.0f);
    return 0;
}
