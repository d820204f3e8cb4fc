#pragma once
// The background sounds of a scene, from a line-based list. Until the sound sets arrive this is a
// stand-in that only logs what it is asked to do.
#include <string>

class AmbientSoundSet
{
public:
    void Load(const std::string& file);
    void UploadSamples() {}
    void ReleaseSamples() {}
    void StartAll();
    void Update(float dt) {}
    void StopAll();
    // The sounds bound to a purchase start when it is bought; a sample stops by its name.
    void StartForPurchase(const std::string& purchase);
    void Stop(const std::string& sample);

private:
    std::string file;
};
