// Version-2 particle system records, XML and binary (see ParticleSystemTarget.h).
#include "ParticleSystemTarget.h"
#include "Effects/ParticleSystemVer2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readParticleSystem<ParticleSystemVer2>(data, size);
    return 0;
}
