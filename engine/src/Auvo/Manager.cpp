/*
 * Turns declared samples into playing sounds. A play looks up its sample by id, builds an OpenAL
 * source in the way the sample's mode asks for, and stores a sound record under a fresh handle, by
 * which later calls find it again. The sample table, the map of playing sounds and the count of
 * instances per id are shared state, so the operations that use them take a Guard first; they can
 * call each other because that lock is recursive. Fades and track changes are only noted down
 * here, and the periodic update carries them out. Every sound leaves through finishSound, which
 * keeps the counts and the track handle in step with the map.
 */
#include "Auvo/Manager.h"
#include "Auvo/ManagerGuard.h"

#include "Core/Files/FileStream.h"
#include "Core/Util/Log.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace Auvo {

namespace {

// Handles of every manager of the process come from here: 1, 2, 3..., never reused.
std::atomic<int> nextHandle{1};

// Clamping t keeps a fade that has run past its end at the target: from 1 to 0, t = 0.25 gives
// 0.75 and t = 1.3 gives 0.
float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

void logUndecodable(const std::string& path) { logError("cannot load \"" + path + "\""); }

} // namespace

Manager& Manager::Instance()
{
    // Built on the first call, which C++ makes safe against two threads arriving at once, and
    // destroyed at program exit.
    static Manager manager;
    return manager;
}

Manager::Manager() = default;

Manager::~Manager()
{
    // Stop has to come first: ReleaseAll closes the device without emptying the map of playing
    // sounds, so their sources must be gone by then.
    Stop();
    ReleaseAll();
}

// Gate for operations that need OpenAL. ReleaseAll sets released for good, so from then on this is
// false whatever the device says. The failure is logged once per manager, since plays and volume
// changes would otherwise repeat the line endlessly.
bool Manager::deviceUsable()
{
    if (!released && AudioDeviceOpenAL::IsDeviceOk())
        return true;
    if (!noDeviceLogged)
    {
        Core::Log::instance().write("AudioDevice is not ok");
        noDeviceLogged = true;
    }
    return false;
}

// --- Samples -------------------------------------------------------------------------------------

Manager::SampleRecord* Manager::findSampleLinear(const std::string& id)
{
    for (SampleRecord& sample : samples)
        if (sample.id == id)
            return &sample;
    return nullptr;
}

// Sorts only when samples were added since the last lookup, so a long run of AddSample calls costs
// one sort. The sort moves records to other places, so a SampleRecord pointer must not be kept
// across a later lookup.
Manager::SampleRecord* Manager::findSample(const std::string& id)
{
    if (needsSort)
    {
        // The sort is stable so that of two samples with the same id the one added first stays in
        // front. lower_bound then finds that one, the same that findSampleLinear returns.
        std::stable_sort(samples.begin(), samples.end(),
                         [](const SampleRecord& a, const SampleRecord& b) { return a.id < b.id; });
        needsSort = false;
    }
    auto at = std::lower_bound(samples.begin(), samples.end(), id,
                               [](const SampleRecord& sample, const std::string& key) { return sample.id < key; });
    return at != samples.end() && at->id == id ? &*at : nullptr;
}

// Collects the 16-bit sound of a whole file in pcm by decoding block after block. True means only
// that decoding ran to the end of the file; pcm may still be empty, which the callers check for
// themselves.
bool Manager::decodeWholeFile(Core::FileStream& stream, AudioFormat& format, std::vector<unsigned char>& pcm)
{
    std::unique_ptr<OggDecoder> decoder = OggDecoder::Create(true, false);
    if (!decoder->Open(&stream) || !decoder->HasAudio())
        return false;
    format = decoder->GetAudioFormat();
    pcm.clear();
    try
    {
        while (!decoder->IsEOF())
        {
            decoder->Decode();
            std::size_t size = 0;
            // A decode step may yield no block; the loop then simply goes on to the next one.
            if (const unsigned char* block = decoder->GetAudio(size))
                pcm.insert(pcm.end(), block, block + size);
        }
    }
    catch (const std::bad_alloc&)
    {
        // Running out of memory on a long file fails this one sound instead of ending the program,
        // and the partial data is dropped so that nobody plays half a file.
        logError("Can't load sound file. Out of mem?");
        pcm = {};
        return false;
    }
    return true;
}

// Succeeds only with at least one byte of sound, so callers can pass pcm on without testing its
// size. The stream is needed only while decoding and closes on return.
bool Manager::decodePath(const std::string& path, bool wholeFile, AudioFormat& format, std::vector<unsigned char>& pcm)
{
    Core::FileStream stream(path, wholeFile);
    return stream.isOpen() && decodeWholeFile(stream, format, pcm) && !pcm.empty();
}

// Declares a sample and, if it belongs to no group, loads its data at once. Ids are not checked
// for duplicates: a second sample with the same id is stored, but lookups keep finding the first.
bool Manager::AddSample(const std::string& id, const std::string& path, int mode, int mix, float volumeFactor,
                        const std::string& group, int volumeMode, float pan, bool pausable)
{
    Guard guard(*this);
    if (!deviceUsable())
        return false;
    SampleRecord sample;
    sample.id = id;
    sample.path = path;
    sample.mode = mode;
    sample.mix = mix;
    sample.volumeFactor = volumeFactor;
    sample.group = group;
    sample.volumeMode = volumeMode;
    sample.pan = pan;
    sample.pausable = pausable;
    // Samples in a group wait for UploadGroup or UploadSample, so that a group's memory is used
    // only while it is wanted. Played before that, they are loaded by createSource.
    if (mode == Cache && group.empty())
    {
        AudioFormat format;
        std::vector<unsigned char> pcm;
        if (!decodePath(path, false, format, pcm))
        {
            // The sample is dropped: without this line later plays would say only "Sample not found".
            logUndecodable(path);
            return false;
        }
        sample.buffer = AudioDeviceOpenAL::CreateBuffer(format.channels, format.sampleRate, 16, pcm.data(), pcm.size());
        if (!sample.buffer)
        {
            logUndecodable(path);
            return false;
        }
    }
    // A file that cannot be opened doesn't reject the sample here; createSource tests isOpen, so
    // the failure shows up at play.
    if (mode == MemoryFile && group.empty())
        sample.fileInMemory = std::make_unique<Core::FileStream>(path, true);
    samples.push_back(std::move(sample));
    // The new record sits at the end, out of order, so the binary search must sort before it can
    // be used again.
    needsSort = true;
    return true;
}

// Loads what the sample's mode keeps ready. Each branch first checks that the data is absent, so a
// repeated upload does no work; DecodeAtPlay samples match no branch, as they keep nothing.
void Manager::uploadOne(SampleRecord& sample)
{
    if (sample.mode == Cache && !sample.buffer)
    {
        AudioFormat format;
        std::vector<unsigned char> pcm;
        if (!decodePath(sample.path, false, format, pcm))
            logUndecodable(sample.path);
        else
            sample.buffer = AudioDeviceOpenAL::CreateBuffer(format.channels, format.sampleRate, 16, pcm.data(), pcm.size());
    }
    else if (sample.mode == Stream && !sample.preparedDecoder)
    {
        std::unique_ptr<OggDecoder> decoder = OggDecoder::Create(true, false);
        if (!decoder->Open(sample.path) || !decoder->HasAudio())
            return;
        while (!decoder->IsEOF() && !decoder->Decode())
        {
        }
        // The next play takes this decoder away with it, so it speeds up one play only; later ones
        // open the file themselves until the sample is uploaded again.
        sample.preparedDecoder = std::move(decoder);
    }
    else if (sample.mode == MemoryFile && !sample.fileInMemory)
        sample.fileInMemory = std::make_unique<Core::FileStream>(sample.path, true);
}

void Manager::releaseOne(SampleRecord& sample)
{
    if (sample.mode == Cache && sample.buffer)
    {
        AudioDeviceOpenAL::DeleteBuffer(sample.buffer);
        // Zero marks the data as absent: uploadOne will load it again, and until then createSource
        // decodes the file at every play.
        sample.buffer = 0;
    }
    else if (sample.mode == MemoryFile)
        sample.fileInMemory.reset();
}

void Manager::UploadSample(const std::string& id)
{
    Guard guard(*this);
    SampleRecord* sample = findSampleLinear(id);
    if (!sample)
    {
        logError("Sound resource with id " + id + " not found.");
        return;
    }
    if (deviceUsable())
        uploadOne(*sample);
}

void Manager::ReleaseSample(const std::string& id)
{
    Guard guard(*this);
    SampleRecord* sample = findSampleLinear(id);
    if (!sample)
    {
        logError("Sound resource with id " + id + " not found.");
        return;
    }
    // No device check is needed, because ReleaseAll has already set every buffer to 0 and there is
    // nothing left to delete.
    releaseOne(*sample);
}

void Manager::UploadGroup(const std::string& group)
{
    Guard guard(*this);
    if (!deviceUsable())
        return;
    // The comparison is exact, so an empty group name selects all samples that were declared
    // without a group.
    for (SampleRecord& sample : samples)
        if (sample.group == group)
            uploadOne(sample);
}

void Manager::ReleaseGroup(const std::string& group)
{
    Guard guard(*this);
    for (SampleRecord& sample : samples)
        if (sample.group == group)
            releaseOne(sample);
}

std::size_t Manager::GetSampleCount()
{
    Guard guard(*this);
    return samples.size();
}

std::size_t Manager::GetPlayingCount()
{
    Guard guard(*this);
    // Counts paused sounds too, and sounds that have played out but have not yet been collected by
    // an update.
    return playing.size();
}

// --- Playing -------------------------------------------------------------------------------------

std::unique_ptr<AudioDeviceOpenAL> Manager::sourceFromPcm(const AudioFormat& format,
                                                          const std::vector<unsigned char>& pcm, float pitch, bool loop)
{
    if (format.channels < 1 || format.channels > 2)
        return nullptr; // OpenAL takes mono and stereo only
    // Pitch works by declaring another sample rate, which changes the length as well: 44100 Hz at
    // pitch 1.5 is played as 66150 Hz and lasts two thirds of the time. A pitch of 0 or below
    // gives no usable rate and is refused below.
    const int frequency = static_cast<int>(format.sampleRate * pitch);
    if (frequency <= 0)
        return nullptr;
    return AudioDeviceOpenAL::CreateQueuedSource(format.channels, frequency, 16, pcm.data(), pcm.size(), loop);
}

// Returns null on any failure, and Play then drops the half-filled sound record. Pitch matters
// only on the paths that decode the whole file here; streams and uploaded buffers play at their
// own rate.
std::unique_ptr<AudioDeviceOpenAL> Manager::createSource(SampleRecord& sample, SoundRecord& sound, float pitch)
{
    AudioFormat format;
    std::vector<unsigned char> pcm;
    switch (sample.mode)
    {
    case Stream: {
        // Moving leaves the sample without a decoder, so two sounds of one stream never read
        // through the same one.
        std::unique_ptr<OggDecoder> decoder = std::move(sample.preparedDecoder);
        if (!decoder)
        {
            decoder = OggDecoder::Create(true, false);
            if (!decoder->Open(sample.path))
                return nullptr;
        }
        format = decoder->GetAudioFormat();
        if (format.channels < 1 || format.channels > 2)
            return nullptr;
        // Streams loop by reopening their file in the update, not by their source.
        std::unique_ptr<AudioDeviceOpenAL> source =
            AudioDeviceOpenAL::CreateQueuedSource(format.channels, format.sampleRate, 16, nullptr, 0, false);
        // The source starts with an empty queue. The sound keeps the decoder because the updates
        // draw the blocks from it, so a stream is first heard after the next update.
        if (source)
            sound.decoders.push_back(std::move(decoder));
        return source;
    }
    case Cache:
        // All instances of an uploaded sample share its one buffer, so a play neither decodes nor
        // copies the sound.
        if (sample.buffer)
            return AudioDeviceOpenAL::CreateStaticSource(sample.buffer, sound.loop);
        if (!decodePath(sample.path, false, format, pcm))
            return nullptr;
        return sourceFromPcm(format, pcm, pitch, sound.loop);
    case MemoryFile:
        if (sample.fileInMemory)
            sample.fileInMemory->rewind();
        else
            sample.fileInMemory = std::make_unique<Core::FileStream>(sample.path, true);
        if (!sample.fileInMemory->isOpen() || !decodeWholeFile(*sample.fileInMemory, format, pcm) || pcm.empty())
            return nullptr;
        return sourceFromPcm(format, pcm, pitch, sound.loop);
    default:
        if (!decodePath(sample.path, false, format, pcm))
            return nullptr;
        return sourceFromPcm(format, pcm, pitch, sound.loop);
    }
}

// Returns -1 on every refusal. The instance count, the handle and the track are touched only after
// the source exists, so a failed play leaves no trace in them.
int Manager::Play(const std::string& id, bool loop, float volume, bool isTrack, float pitch)
{
    Guard guard(*this);
    if (!deviceUsable())
        return -1;
    if (stopping)
    {
        // A finish callback run by Stop would otherwise start a sound that outlives it.
        logError("Sample " + id + " not started: the sounds are being stopped");
        return -1;
    }
    SampleRecord* sample = findSample(id);
    if (!sample)
    {
        logError("Sample not found: " + id);
        return -1;
    }
    auto count = instanceCounts.find(id);
    // mix limits how many sounds of one id play together: with mix 2 a third play is refused,
    // without a log line, until finishSound lowers the count.
    if (count != instanceCounts.end() && count->second >= sample->mix)
        return -1;
    SoundRecord sound;
    sound.volume = volume;
    sound.loop = loop;
    sound.sampleId = id;
    sound.volumeFactor = sample->volumeFactor;
    sound.volumeMode = sample->volumeMode;
    sound.source = createSource(*sample, sound, pitch);
    if (!sound.source)
    {
        logError("Can't load sample: " + id);
        return -1;
    }
    ++instanceCounts[id];
    const int handle = nextHandle.fetch_add(1);
    // Must be set before applyGain below, which compares the handle with it to choose the music
    // volume for an Automatic sample.
    if (isTrack)
        trackHandle = handle;
    sound.pausable = sample->pausable;
    sound.source->RequestPlay();
    sound.source->SetPan(sample->pan);
    // References into a std::map stay valid when other entries come and go, so the gain can be set
    // on the stored record; the local one has been moved from.
    SoundRecord& stored = playing.emplace(handle, std::move(sound)).first->second;
    applyGain(handle, stored);
    return handle;
}

int Manager::PlaySample(const std::string& id, bool loop) { return Play(id, loop, 1.0f, false, 1.0f); }

bool Manager::PlayTrack(const std::string& id, bool loop, float volume)
{
    Guard guard(*this);
    // The old track is stopped before the new one is tried, so if that play fails there is no
    // music and trackHandle ends as -1.
    if (trackHandle > 0 && playing.count(trackHandle))
        StopSample(trackHandle);
    trackHandle = Play(id, loop, volume, true, 1.0f);
    return trackHandle > 0;
}

bool Manager::FadeInTrack(const std::string& id, float seconds, bool loop)
{
    Guard guard(*this);
    // Starts silent, and the updates raise the volume to 1. An earlier track is not stopped here;
    // it merely ceases to be the track.
    const int handle = Play(id, loop, 0.0f, true, 1.0f);
    if (handle < 0)
        return false;
    FadeSample(handle, seconds, 1.0f);
    return true;
}

bool Manager::FadeOutTrack(float seconds)
{
    Guard guard(*this);
    return trackHandle > 0 && FadeSample(trackHandle, seconds, 0.0f);
}

// With 4 seconds the current track fades for 2, and when the countdown of 2 runs out the update
// calls FadeInTrack with another 2, always looping. Without a current track the countdown runs all
// the same. A second call during the wait replaces the pending id and restarts the countdown.
void Manager::ChangeTrack(const std::string& id, float seconds)
{
    Guard guard(*this);
    const float half = seconds / 2.0f;
    FadeOutTrack(half);
    pendingTrack = id;
    changeTrackCountdown = half;
    changeTrackFadeIn = half;
}

bool Manager::FadeSample(int handle, float seconds, float target)
{
    Guard guard(*this);
    auto at = playing.find(handle);
    if (at == playing.end() || !deviceUsable())
        return false;
    // volume stays untouched as the starting point of the fade. When the time is up, the update
    // copies the target into it, and stops the sound if that is 0.05 or less.
    at->second.fadeTarget = target;
    at->second.fadeDuration = seconds;
    at->second.fadeElapsed = 0.0f;
    return true;
}

void Manager::Fade(float seconds, float target)
{
    Guard guard(*this);
    // FadeSample changes fields only and never erases an entry, so calling it inside this loop is
    // allowed.
    for (auto& [handle, sound] : playing)
        FadeSample(handle, seconds, target);
}

void Manager::FadeOutAllSample(float seconds)
{
    Guard guard(*this);
    for (auto& [handle, sound] : playing)
        if (handle != trackHandle)
            FadeSample(handle, seconds, 0.0f);
}

void Manager::finishSound(int handle, SoundRecord& sound)
{
    // The callback is queued, not called, because the lock is held here; the outermost Guard runs
    // it after unlocking.
    if (sound.finishCallback)
        pendingCallbacks.emplace_back(std::move(sound.finishCallback), sound.callbackData);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly.
    sound.finishCallback = nullptr;
    sound.source.reset();
    sound.decoders.clear();
    // Uses the id stored in the record, so callers must erase the record only after this call.
    auto count = instanceCounts.find(sound.sampleId);
    if (count != instanceCounts.end() && count->second > 0)
        --count->second;
    if (handle == trackHandle)
        trackHandle = -1;
}

bool Manager::StopSample(int handle)
{
    Guard guard(*this);
    auto at = playing.find(handle);
    if (at == playing.end())
        return false;
    // The source must be told to stop before finishSound destroys it.
    at->second.source->RequestStop();
    finishSound(handle, at->second);
    playing.erase(at);
    return true;
}

void Manager::Stop()
{
    {
        Guard guard(*this);
        stopping = true;
        trackHandle = -1;
        // StopSample erases the entry, which would invalidate an iterator held here, so each round
        // starts from the map's new beginning.
        while (!playing.empty())
            StopSample(playing.begin()->first);
    } // the finish callbacks run here, while plays are still refused
    Guard guard(*this);
    stopping = false;
}

void Manager::SetPause(bool pause)
{
    Guard guard(*this);
    // Repeating the same state does nothing, so a sound resumed singly during a general pause is
    // not paused again.
    if (pause == paused)
        return;
    paused = pause;
    if (!deviceUsable())
        return;
    for (auto& [handle, sound] : playing)
        if (sound.pausable)
        {
            if (pause)
                sound.source->RequestPause();
            else
                sound.source->RequestPlay();
        }
}

// Acts on one sound whether or not it is marked pausable; that mark counts only for SetPause. The
// source is asked first so that it gets a request only when its state has to change.
bool Manager::SetPauseSample(int handle, bool pause)
{
    Guard guard(*this);
    auto at = playing.find(handle);
    if (at == playing.end())
        return false;
    AudioDeviceOpenAL& source = *at->second.source;
    const bool isPlaying = source.IsPlaying();
    if (!isPlaying && !pause)
        source.RequestPlay();
    else if (isPlaying && pause)
        source.RequestPause();
    return true;
}

// --- Volumes -------------------------------------------------------------------------------------

void Manager::applyGain(int handle, SoundRecord& sound)
{
    // The gain is volume times the sample's factor times the category: 0.8 * 0.5 * 0.5 = 0.2. An
    // unknown volume mode leaves the category at 1.
    float category = 1.0f;
    switch (sound.volumeMode)
    {
    case Automatic: category = handle == trackHandle ? musicVolume : soundVolume; break;
    case SoundVolume: category = soundVolume; break;
    case MusicVolume: category = musicVolume; break;
    case AmbienceVolume: category = ambienceVolume; break;
    default: break;
    }
    float base = sound.volume * sound.volumeFactor;
    // Elapsed time is above 0 only while an update is moving a fade of non-zero length, so the
    // division is never by 0. Half a second into a 2 second fade from 1 to 0 gives 0.75.
    if (sound.fadeElapsed > 0.0f)
        base = lerpClamped(sound.volume, sound.fadeTarget, sound.fadeElapsed / sound.fadeDuration) * sound.volumeFactor;
    if (sound.source)
        sound.source->SetGain(base * category);
}

void Manager::applyAllGains()
{
    if (!deviceUsable())
        return;
    for (auto& [handle, sound] : playing)
        applyGain(handle, sound);
}

namespace {

// A category volume as a gain factor: the percentage within 0 ... 100, not-a-number as 0.
float categoryGain(float percent)
{
    // Written as a negated comparison because every comparison with not-a-number is false, which
    // sends it here too.
    if (!(percent > 0.0f))
        return 0.0f;
    return percent >= 100.0f ? 1.0f : percent * 0.01f;
}

} // namespace

void Manager::SetMusicVolume(float percent)
{
    Guard guard(*this);
    // Stored even when there is no device; applyAllGains then just returns.
    musicVolume = categoryGain(percent);
    applyAllGains();
}

void Manager::SetSoundVolume(float percent)
{
    Guard guard(*this);
    soundVolume = categoryGain(percent);
    applyAllGains();
}

void Manager::SetAmbienceVolume(float percent)
{
    Guard guard(*this);
    ambienceVolume = categoryGain(percent);
    applyAllGains();
}

// Reads back the stored factor, so a volume set as 150 is returned as 100.
float Manager::GetSoundVolume() const { return soundVolume * 100.0f; }
float Manager::GetMusicVolume() const { return musicVolume * 100.0f; }
float Manager::GetAmbienceVolume() const { return ambienceVolume * 100.0f; }

bool Manager::SetSampleVolume(int handle, float volume)
{
    Guard guard(*this);
    auto at = playing.find(handle);
    if (at == playing.end() || !deviceUsable())
        return false;
    // During a fade this moves only its starting point; the fade still ends at its own target.
    at->second.volume = volume;
    applyGain(handle, at->second);
    return true;
}

bool Manager::SetTrackVolume(float volume)
{
    Guard guard(*this);
    return trackHandle > 0 && SetSampleVolume(trackHandle, volume);
}

// Includes the sample's own factor but not the category volume: 0.8 set on a sample with factor
// 0.5 reads back as 0.4. An unknown handle gives 0, the same as a silent sound.
float Manager::GetSampleVolume(int handle)
{
    Guard guard(*this);
    auto at = playing.find(handle);
    if (at == playing.end() || !deviceUsable())
        return 0.0f;
    const SoundRecord& sound = at->second;
    if (sound.fadeElapsed > 0.0f)
        return lerpClamped(sound.volume, sound.fadeTarget, sound.fadeElapsed / sound.fadeDuration) * sound.volumeFactor;
    return sound.volume * sound.volumeFactor;
}

bool Manager::SetSamplePan(int handle, float pan)
{
    Guard guard(*this);
    auto at = playing.find(handle);
    if (at == playing.end())
        return false;
    at->second.source->SetPan(pan);
    return true;
}

bool Manager::SetSampleFinishCallback(int handle, FinishCallback callback, void* userValue)
{
    Guard guard(*this);
    auto at = playing.find(handle);
    if (at == playing.end())
        return false;
    // Replaces an earlier callback, which will then not be called.
    at->second.finishCallback = std::move(callback);
    at->second.callbackData = userValue;
    // A looping source ends after its current pass so that the callback can come.
    if (at->second.source->IsLooping())
        at->second.source->DisableLooping();
    return true;
}

bool Manager::IsSamplePlaying(int handle)
{
    Guard guard(*this);
    // True for a paused sound as well; only collecting or stopping it removes the handle.
    return playing.count(handle) > 0;
}

bool Manager::IsSamplePaused(int handle)
{
    Guard guard(*this);
    auto at = playing.find(handle);
    // Rests on the source's state alone: a sound still in the map whose source is not playing
    // counts as paused, whatever the reason.
    return at != playing.end() && !at->second.source->IsPlaying();
}

int Manager::GetTrackHandle()
{
    Guard guard(*this);
    return trackHandle > 0 && playing.count(trackHandle) ? trackHandle : -1;
}

int Manager::GetMemoryUsageKB()
{
    Guard guard(*this);
    const std::uint64_t bytes = AudioDeviceOpenAL::GetBufferBytes() + 120 * samples.size() + 96 * playing.size();
    // Integer division rounds down, so anything below 1024 bytes is reported as 0.
    return static_cast<int>(bytes / 1024);
}

} // namespace Auvo
