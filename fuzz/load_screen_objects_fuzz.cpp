// The loading screen's description ("LoadScreen_Objects.xml": the flask and the decoration
// objects), read by the loading-screen widget, which then updates and draws it.
#include "FuzzSupport.h"
#include "Shell/LoadScreen/LoadScreenWidget.h"
#include "Core/App/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(LoadScreenWidget::kObjectsFile, data, size);
    LoadScreenWidget widget("LoadScreen", nullptr);
    widget.Update(0.1f);
    widget.Draw();
    // Finished and full: every object moves and draws.
    widget.AcceptMessage(Message("LoadingFinished"));
    widget.Update(0.3f);
    widget.Update(1.2f);
    widget.Draw();
    return 0;
}
