// The sound manager's periodic update, its thread and its final release.
#include "Auvo/Manager.h"
#include "Auvo/ManagerGuard.h"

#include "Core/Files/FileStream.h"

#include <chrono>

namespace Auvo {

namespace {

constexpr float kUpdatePeriod = 0.1f;
constexpr float kStopVolume = 0.05f;
constexpr int kMaxQueueLevel = 2; // refill while fewer than 12 buffers are queued

} // namespace

void Manager::StartUpdateThread()
{
    std::lock_guard<std::mutex> stopGuard(stopMutex);
    if (thread.joinable() || updateStopFlag || updatesByCaller)
        return;
    thread = std::thread(&Manager::updateThread, this);
}

void Manager::LeaveUpdatesToCaller()
{
    std::lock_guard<std::mutex> stopGuard(stopMutex);
    updatesByCaller = true;
}

void Manager::updateThread()
{
    const auto period = std::chrono::milliseconds(static_cast<int>(kUpdatePeriod * 1000.0f + 0.5f));
    std::unique_lock<std::mutex> stopGuard(stopMutex);
    while (!updateStopFlag)
    {
        stopGuard.unlock();
        Update(kUpdatePeriod);
        stopGuard.lock();
        // The wait ends early when the manager is released; it doesn't subtract the update's time.
        stopSignal.wait_for(stopGuard, period, [this] { return updateStopFlag; });
    }
}

void Manager::Update(float seconds)
{
    Guard guard(*this);
    accumulator += seconds;
    // The thread's period stands for the time a real device plays between two updates; a caller
    // that renders the sound itself steps in time with it, and each of its steps is a period.
    if (accumulator < kUpdatePeriod && !updatesByCaller)
        return;
    if (released || !AudioDeviceOpenAL::IsDeviceOk())
        return;
    const float total = accumulator;
    accumulator = 0.0f;
    runUpdate(total);
}

void Manager::refillStream(SoundRecord& sound, bool stopping)
{
    if (sound.decoders.empty() || stopping || sound.source->QueueLevel() > kMaxQueueLevel)
        return;
    OggDecoder& front = *sound.decoders.front();
    const unsigned char* block = nullptr;
    std::size_t size = 0;
    while (!block && !front.IsEOF())
    {
        front.Decode();
        block = front.GetAudio(size);
        if (size == 0)
            block = nullptr;
    }
    if (block)
    {
        sound.source->QueueBuffer(block, size);
        sound.source->PlayIfStarved();
    }
    if (!front.IsEOF())
        return;
    if (sound.loop && sound.decoders.size() == 1)
    {
        // The next pass starts with the file's beginning, queued right behind this one.
        std::unique_ptr<OggDecoder> next = OggDecoder::Create(true, false);
        if (next->Open(front.GetPath()) && next->HasAudio())
            sound.decoders.push_back(std::move(next));
    }
    sound.decoders.pop_front();
}

void Manager::runUpdate(float total)
{
    if (changeTrackCountdown > 0.0f)
    {
        changeTrackCountdown -= total;
        if (changeTrackCountdown <= 0.0f && !pendingTrack.empty())
            FadeInTrack(pendingTrack, changeTrackFadeIn, true);
    }
    for (auto& [handle, sound] : playing)
    {
        bool stopping = false;
        if (sound.fadeDuration != 0.0f)
        {
            sound.fadeElapsed += total;
            if (sound.fadeElapsed >= sound.fadeDuration)
            {
                sound.fadeDuration = 0.0f;
                sound.fadeElapsed = 0.0f;
                sound.volume = sound.fadeTarget;
                if (sound.volume <= kStopVolume)
                {
                    sound.source->RequestStop();
                    stopping = true;
                }
            }
            applyGain(handle, sound);
        }
        sound.source->Update();
        refillStream(sound, stopping);
    }
    for (auto at = playing.begin(); at != playing.end();)
    {
        if (at->second.source->IsStopped())
        {
            finishSound(at->first, at->second);
            at = playing.erase(at);
        }
        else
            ++at;
    }
    AudioDeviceOpenAL::RetryDeferredDeletes(total);
}

void Manager::ReleaseAll()
{
    {
        std::lock_guard<std::mutex> stopGuard(stopMutex);
        updateStopFlag = true;
    }
    stopSignal.notify_all();
    // Joined outside the manager's lock: the thread may be waiting for it.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
    else if (thread.joinable())
        thread.detach(); // released from a finish callback on the update thread itself
    Guard guard(*this);
    if (released)
        return;
    released = true;
    for (SampleRecord& sample : samples)
    {
        if (sample.buffer)
            AudioDeviceOpenAL::DeleteBuffer(sample.buffer);
        sample.buffer = 0;
        sample.preparedDecoder.reset();
        sample.fileInMemory.reset();
    }
    AudioDeviceOpenAL::Shutdown();
}

} // namespace Auvo
