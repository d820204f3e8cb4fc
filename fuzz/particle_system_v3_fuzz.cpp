// Version-3 particle system records, XML (with nested systems) and binary: the input is read both
// ways (as a "ParticleSystem" element and as a binary record), then the system is reset, run and
// drawn.
#include "FuzzSupport.h"
#include "Core/Files/BinaryReader.h"
#include "Effects/ParticleSystemVer3.h"
#include "Xml/TinyXml.h"

#include <string>
#include <vector>

namespace {

void run(ParticleSystemVer3& system)
{
    system.Reset();
    for (int i = 0; i < 5; ++i) {
        system.Update(0.3f);
        system.Draw();
        system.DrawBatched();
    }
    system.Finish();
    system.Update(100.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (const TiXmlElement* root = document.RootElement()) {
        ParticleSystemVer3 system;
        system.group = "Common";
        if (system.LoadXml(root))
            run(system);
    }
    BinaryReader reader;
    reader.setData(std::vector<std::uint8_t>(data, data + size));
    ParticleSystemVer3 binary;
    binary.group = "Common";
    if (binary.LoadBinary(reader))
        run(binary);
    return 0;
}
