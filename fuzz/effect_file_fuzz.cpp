// Effect files, XML and binary: the input is written as an XML effect file and as a binary one
// and loaded into the effects library both ways; every effect read is then started in a container,
// advanced by the effect observer and drawn, and the library is emptied for the next input.
#include "FuzzSupport.h"
#include "Core/App/EffectObserver.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "GUI/EffectsContainer.h"

#include <string>

namespace {

void runEffects(const std::string& name)
{
    EffectsContainer container;
    ParticleEffect* effect = container.AddEffect(name);
    for (int frame = 0; frame < 4; ++frame)
    {
        Core::effectObserver.Update(0.3f);
        container.Draw();
    }
    if (container.IsAlive(effect))
        effect->Finish();
    Core::effectObserver.Update(100.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("fx.xml", data, size);
    fuzz::writeFile("fx.pbi", data, size);
    EffectsLibrary::LoadXmlFile("fx.xml", "Common");
    EffectsLibrary::LoadBinaryFile("fx.pbi", "Common");
    // Names are not listed by the library: the seeds use these.
    for (const char* name : {"A", "B", "DemoFire", "DemoBubbles", "DemoBurst"})
        if (EffectsLibrary::Find(name))
            runEffects(name);
    EffectsLibrary::Clear();
    return 0;
}
