#include "Estate/AmbientSoundSet.h"

#include "Core/Util/Log.h"

void AmbientSoundSet::Load(const std::string& name)
{
    file = name;
    logMessage("Ambient sounds: " + (name.empty() ? std::string("none") : name));
}

void AmbientSoundSet::StartAll()
{
    if (!file.empty())
        logMessage("Ambient sounds started: " + file);
}

void AmbientSoundSet::StopAll()
{
    if (!file.empty())
        logMessage("Ambient sounds stopped: " + file);
}
