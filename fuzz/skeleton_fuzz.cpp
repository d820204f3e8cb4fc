// Skeleton descriptions: read, then played (at once and blended) through every animation, with the
// bones' messages, and drawn, as a customer's figure would be.
#include "Anim/Skeletal/Bone.h"
#include "Anim/Skeletal/SkeletalAnimation.h"
#include "Anim/Skeletal/Skeleton.h"
#include "Core/App/EffectObserver.h"
#include "Core/App/Message.h"
#include "Effects/EffectsLibrary.h"
#include "FuzzSupport.h"
#include "Render/Recording/RecordingDevice.h"
#include "Xml/ReadOnlyDocument.h"

#include <string>
#include <vector>

namespace {

// An effect that particle items can name ("Spark"); others are logged as unknown.
void loadEffectOnce()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    fuzz::writeFile("fx.xml", "<Effects version='2'><Effect name='Spark'>"
                              "<ParticleSystem numOfParticles='4'/></Effect></Effects>");
    EffectsLibrary::Load("fx.xml", "Common");
}

void sendMessages(Skeleton& skeleton)
{
    const char* const publishers[] = {"Change Rotation Point", "Change Bone's Texture", "Start Programmable Animation",
                                      "Program Change Bone's Texture", "End Programmable Animation"};
    const std::vector<DrawOrderEntry>& order = skeleton.getDrawOrder();
    for (std::size_t i = 0; i < order.size() && i < 8; ++i)
        for (const char* publisher : publishers)
        {
            Message message(publisher, order[i].boneName);
            message.getVariables().setPoint("shift", IPoint(1, -1));
            message.getVariables().setString("textureName", order[i].boneName);
            skeleton.getRoot()->AcceptMessage(message);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    loadEffectOnce();
    // A device of its own, emptied after each input: the records would otherwise pile up.
    static Render::RecordingDevice device;
    Render::RenderDeviceInterface* const saved = Render::device;
    Render::device = &device;
    {
        Xml::ReadOnlyDocument document;
        if (document.parse(std::string(reinterpret_cast<const char*>(data), size), "figure.xml"))
        {
            Skeleton skeleton(document.root(), 1);
            std::vector<std::string> names;
            for (const auto& entry : skeleton.getAnimations())
                if (names.size() < 8)
                    names.push_back(entry.first);
            for (const std::string& name : names)
            {
                skeleton.PlayOnce(name);
                skeleton.Update(0.1f);
                skeleton.Play(names.front());
                skeleton.Update(0.2f);
                skeleton.Update(0.2f);
                skeleton.Draw();
            }
            if (skeleton.getRoot())
                sendMessages(skeleton);
            skeleton.Update(0.3f);
            skeleton.Draw();
        }
    }
    // The finished items' effects go now, not at the end of the run.
    Core::effectObserver.Update(0.0f);
    device.clearCalls();
    Render::device = saved;
    return 0;
}
