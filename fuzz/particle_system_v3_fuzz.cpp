// Version-3 particle system records, XML (with nested systems) and binary (see
// ParticleSystemTarget.h).
#include "ParticleSystemTarget.h"
#include "Effects/ParticleSystemVer3.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readParticleSystem<ParticleSystemVer3>(data, size);
    return 0;
}
