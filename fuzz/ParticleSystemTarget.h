#pragma once
// Particle system records, XML and binary, for the targets of each version: the input is read both
// ways (as a "ParticleSystem" element and as a binary record), then each system that took its
// record is reset, run and drawn.
#include "FuzzSupport.h"
#include "Core/Files/BinaryReader.h"
#include "Effects/AbstractParticleSystem.h"
#include "Xml/TinyXml.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

inline void runParticleSystem(AbstractParticleSystem& system)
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

template <class System>
void readParticleSystem(const std::uint8_t* data, std::size_t size)
{
    setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    document.Parse(text.c_str());
    if (const TiXmlElement* root = document.RootElement()) {
        System system;
        system.group = "Common";
        if (system.LoadXml(root))
            runParticleSystem(system);
    }
    BinaryReader reader;
    reader.setData(std::vector<std::uint8_t>(data, data + size));
    System binary;
    binary.group = "Common";
    if (binary.LoadBinary(reader))
        runParticleSystem(binary);
}

} // namespace fuzz
