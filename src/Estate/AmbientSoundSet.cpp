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

void AmbientSoundSet::StartForPurchase(const std::string& purchase)
{
    if (!file.empty())
        logMessage("Ambient sounds of the purchase started: " + purchase);
}

void AmbientSoundSet::Stop(const std::string& sample)
{
    if (!file.empty())
        logMessage("Ambient sound stopped: " + sample);
}
