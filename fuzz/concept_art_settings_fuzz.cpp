// "ConceptArt_Settings.xml", the gallery's pages: the input is the file, read on "FirstTimeLoad";
// the gallery then pages, zooms a picture and is drawn at each step.
#include "FuzzSupport.h"

#include "Bonus/ConceptArt.h"
#include "Core/App/Message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(ConceptArt::kSettingsFile, data, size);
    ConceptArt gallery("ConceptArt", nullptr);
    gallery.AcceptMessage(Message("FirstTimeLoad"));
    for (const char* command : {"CA_Right", "CA_Left"}) {
        gallery.AcceptMessage(Message(command));
        for (int frame = 0; frame < 12; ++frame) {
            gallery.Update(0.1f);
            gallery.Draw();
        }
    }
    for (const IPoint& at : {IPoint(200, 300), IPoint(372, 21), IPoint(-5, 700)}) {
        gallery.MouseMove(at);
        gallery.MouseDown(at);
        gallery.MouseUp(at);
        gallery.Update(0.2f);
        gallery.Draw();
    }
    return 0;
}
