// The layered animation's scene file ("mults.xml"): read as the widget reads it on its first
// "Upload" (the file through the XML loader, its first "LayerSet" into a layer set, the set's
// table published to Lua, then the scene script run), played, drawn, and every object shown,
// hidden and commanded, so that objects made from odd attributes and odd names are exercised too.
#include "XmlTarget.h"

#include "Anim/Layered/LayerSet.h"
#include "Anim/Layered/LayeredAnimation.h"
#include "Anim/Layered/LayeredAnimationPlayer.h"
#include "Core/App/ControllerManager.h"
#include "Core/App/Message.h"

namespace {

// The scene script: the three functions the engine calls, doing nothing.
const char* const kScript = R"(
function AnimationInit() end
function AnimationReset() end
function AnimationDo(dt) end
)";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpScripts([] {});
    static const bool scriptWritten = (fuzz::writeFile(GUI::LayeredAnimation::kScriptFile, kScript), true);
    (void)scriptWritten;
    fuzz::writeFile(GUI::LayeredAnimation::kSceneFile, data, size);
    {
        GUI::LayeredAnimation widget("mult", nullptr);
        widget.AcceptMessage(Message("Upload"));
        widget.AcceptMessage(Message("Play"));
        LayerSet* set = widget.getLayerSet();
        LayeredAnimationPlayer* player = widget.getPlayer();
        for (const char* command : {"Reset", "WrapH", "WrapV", "Additive", "Finish", "Alpha"}) {
            if (player)
                player->Update(0.4f);
            widget.Draw();
            for (const auto& layer : set->layers) {
                layer->isVisible = !layer->isVisible;
                for (const auto& object : layer->objects)
                    object->Command(command);
            }
        }
    }
    // The player leaves the controller manager with its widget.
    Core::controllerManager.flushPending();
    Core::controllerManager.Update(0.0f);
    return 0;
}
