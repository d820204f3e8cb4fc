/*
 * Passes the letter's sounds on to the sound manager; the handle from StartLoop is what FadeOut
 * later needs.
 */
#include "Shop/LetterSound.h"

#include "Auvo/Manager.h"

void ManagerLetterSound::PlayOnce(const std::string& id)
{
    Auvo::Manager::Instance().PlaySample(id, false);
}

int ManagerLetterSound::StartLoop(const std::string& id, float seconds)
{
    Auvo::Manager& sound = Auvo::Manager::Instance();
    const int handle = sound.Play(id, true, 0.0f, false, 1.0f);
    // Without a loop there is no handle to fade.
    if (handle != -1)
        sound.FadeSample(handle, seconds, 1.0f);
    return handle;
}

void ManagerLetterSound::FadeOut(int handle, float seconds)
{
    Auvo::Manager::Instance().FadeSample(handle, seconds, 0.0f);
}
