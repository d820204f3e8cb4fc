/*
 * Keeps one OpenAL device and context in file-wide variables and builds buffers and source objects
 * on them. Creating a buffer or source opens the device on demand. A source object records play,
 * pause and stop as a request, and Update passes it to OpenAL, then unqueues played buffers and
 * deletes those the object made itself. Buffers that OpenAL refuses to delete wait in a shared
 * list for RetryDeferredDeletes. The device closes only through Shutdown, and only once the count
 * of live sources is back at 0.
 */
#include "Auvo/AudioDeviceOpenAL.h"

#include "Core/Util/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>

namespace Auvo {

namespace {

// The place every error line names: the file as the log readers know it.
constexpr const char* kErrorPlace = ".\\src\\Auvo\\AudioDeviceOpenAL";
// A macro, so that __LINE__ gives the line of the failing call and not that of a helper.
#define AL_CHECK() AudioDeviceOpenAL::CheckError(kErrorPlace, __LINE__)

ALCdevice* device = nullptr;
ALCcontext* context = nullptr;
int sourceCount = 0;
std::uint64_t bufferBytes = 0;
// Buffers whose deletion failed; their bytes stay in bufferBytes until a retry succeeds.
std::list<unsigned> deferredDeletes;
std::string deviceName;
int loopbackRate = 0;   // asked for by UseLoopback; the next Open follows it
// What the last Open chose. Kept apart from loopbackRate, which may change while a device is open.
bool loopbackOpen = false;
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
// The device list is printed once: a missing device is asked for again by every call.
bool devicesPrinted = false;

using Lock = std::lock_guard<std::recursive_mutex>;

// Any channel count other than 2 is labelled mono; the samples themselves are not converted.
int formatFor(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

std::string deviceList()
{
    // A list of names separated by NULs and ended by two.
    const ALCchar* names = alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT")
                               ? alcGetString(nullptr, ALC_DEVICE_SPECIFIER)
                               : nullptr;
    std::string list;
    // Each step skips a name and its NUL, and the empty name at the end stops the loop: "A", NUL,
    // "B", NUL, NUL gives "A, B".
    for (const ALCchar* name = names; name && *name; name += std::char_traits<char>::length(name) + 1)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

int bufferSize(unsigned buffer)
{
    // Starts at 0 so that a failed query takes nothing off the byte total.
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

// OpenAL Soft's loopback device: it mixes only when asked, at the rate and format given here.
// A failed open is tried again by every later call, but logged once.
ALCdevice* openLoopbackDevice()
{
    static bool failureLogged = false;
    auto fail = [](const char* why) {
        if (!failureLogged)
            logError("OpenAL", why);
        failureLogged = true;
        return static_cast<ALCdevice*>(nullptr);
    };
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return fail("No loopback device: the library lacks ALC_SOFT_loopback");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // The device is opened only when both functions were found, so an open loopback device implies
    // a usable renderSamples.
    ALCdevice* opened = open && renderSamples ? open(nullptr) : nullptr;
    return opened ? opened : fail("Can't open the loopback device");
}

} // namespace

// The mutex is recursive because locked methods call one another: QueueBuffer calls Update, which
// calls CheckError, and each takes the lock again.
std::recursive_mutex& AudioDeviceOpenAL::deviceLock()
{
    // Never deleted: the sound manager, a static object, still locks it while it is destroyed.
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

bool AudioDeviceOpenAL::CheckError(const char* file, int line)
{
    Lock guard(deviceLock());
    // Reading the error also clears it, so a check covers what happened since the previous one. An
    // unchecked call would have its error reported at a later, unrelated line.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return false;
    char text[256];
    std::snprintf(text, sizeof text, "OpenAL error 0x%04x at %s %d\n", static_cast<unsigned>(error), file, line);
    std::fputs(text, stderr);
    logError(text);
    return true;
}

void AudioDeviceOpenAL::SetDeviceName(const std::string& name)
{
    Lock guard(deviceLock());
    deviceName = name;
}

void AudioDeviceOpenAL::UseLoopback(int sampleRate)
{
    Lock guard(deviceLock());
    loopbackRate = sampleRate > 0 ? sampleRate : 0;
}

bool AudioDeviceOpenAL::IsLoopbackOpen()
{
    Lock guard(deviceLock());
    // loopbackOpen is set before the device is opened and survives a failure or Shutdown, so it
    // counts only together with device.
    return device && loopbackOpen;
}

bool AudioDeviceOpenAL::RenderLoopback(std::int16_t* out, int frames)
{
    if (frames <= 0)
        return true;
    Lock guard(deviceLock());
    if (!device || !loopbackOpen)
    {
        // Two values a frame: 100 frames clear 200 values, so the caller never gets stale samples.
        std::fill(out, out + 2 * static_cast<std::size_t>(frames), std::int16_t(0));
        return false;
    }
    renderSamples(device, out, frames);
    return true;
}

void AudioDeviceOpenAL::Open()
{
    Lock guard(deviceLock());
    if (device)
        return;
    if (!devicesPrinted)
    {
        std::printf("AL devices: %s\n", deviceList().c_str());
        const ALCchar* name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
        std::printf("AL default device: %s\n", name ? name : "");
        devicesPrinted = true;
    }
    // The choice is fixed here for the life of the device; a later UseLoopback changes only the
    // next Open.
    loopbackOpen = loopbackRate > 0;
    device = loopbackOpen ? openLoopbackDevice() : alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device)
        return;
    const ALCchar* extensions = alcGetString(device, ALC_EXTENSIONS);
    std::printf("AL extensions: %s\n", extensions ? extensions : "");
    std::fflush(stdout);
    // A context that is still current is detached and destroyed before the new one takes its
    // place.
    if (ALCcontext* current = alcGetCurrentContext())
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(current);
    }
    // A zero-terminated attribute list. A loopback device needs its format stated, and stereo
    // shorts are what RenderLoopback's two 16-bit values a frame rely on. A real device gets no
    // list.
    const ALCint loopbackFormat[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                     ALC_FREQUENCY, loopbackRate, 0};
    context = alcCreateContext(device, loopbackOpen ? loopbackFormat : nullptr);
    if (!context || !alcMakeContextCurrent(context))
    {
        logError("OpenAL", "Can't create a context on the audio device");
        // A failure undoes everything and leaves device null, so the next call to Open starts
        // afresh.
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        device = nullptr;
        context = nullptr;
        return;
    }
    // Replaces the -1 that Shutdown leaves, so that counting starts at 0 for the new device.
    sourceCount = 0;
    deferredDeletes.clear();
    AL_CHECK();
}

bool AudioDeviceOpenAL::IsDeviceOk()
{
    Open();
    Lock guard(deviceLock());
    return device != nullptr;
}

void AudioDeviceOpenAL::Shutdown()
{
    Lock guard(deviceLock());
    // Live source objects still hold names that belong to this context, so closing waits until the
    // last one is gone.
    if (!device || sourceCount != 0)
        return;
    // The last chance for waiting buffers, while the context is still current. After that the
    // order is fixed: detach the context, destroy it, then close its device.
    RetryDeferredDeletes(0.0f);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    sourceCount = -1;
    device = nullptr;
    context = nullptr;
    bufferBytes = 0;
    deferredDeletes.clear();
}

int AudioDeviceOpenAL::GetSourceCount()
{
    Lock guard(deviceLock());
    return sourceCount;
}

std::size_t AudioDeviceOpenAL::GetDeferredDeleteCount()
{
    Lock guard(deviceLock());
    return deferredDeletes.size();
}

std::uint64_t AudioDeviceOpenAL::GetBufferBytes()
{
    Lock guard(deviceLock());
    return bufferBytes;
}

// --- Buffers -------------------------------------------------------------------------------------

unsigned AudioDeviceOpenAL::CreateBuffer(int channels, int sampleRate, int bits, const void* pcm, std::size_t size)
{
    // Opens the device if needed, which makes the first buffer or source the latest moment for
    // SetDeviceName or UseLoopback to take effect.
    if (!IsDeviceOk())
        return 0;
    Lock guard(deviceLock());
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (AL_CHECK())
        return 0;
    alBufferData(buffer, formatFor(channels), pcm, static_cast<ALsizei>(size), sampleRate);
    if (AL_CHECK())
    {
        alDeleteBuffers(1, &buffer);
        AL_CHECK();
        return 0;
    }
    // Counted only after the upload succeeded, so the failure paths above have nothing to take
    // back.
    bufferBytes += size;
    return buffer;
}

void AudioDeviceOpenAL::deleteOrDefer(unsigned buffer)
{
    // The size must be read first, since the buffer's name is no longer valid once it is deleted.
    const int size = bufferSize(buffer);
    alDeleteBuffers(1, &buffer);
    // Reads the error directly instead of through AL_CHECK: a refusal is expected for a buffer
    // still in use and should not fill the log.
    if (alGetError() != AL_NO_ERROR)
        deferredDeletes.push_back(buffer);
    else
        bufferBytes -= std::min<std::uint64_t>(bufferBytes, static_cast<std::uint64_t>(size));
}

void AudioDeviceOpenAL::DeleteBuffer(unsigned buffer)
{
    Lock guard(deviceLock());
    if (!device || !alIsBuffer(buffer))
        return;
    deleteOrDefer(buffer);
}

void AudioDeviceOpenAL::RetryDeferredDeletes(float)
{
    Lock guard(deviceLock());
    if (!device)
        return;
    // The iterator moves on only past a buffer that is refused again; erase already returns the
    // next position.
    for (auto it = deferredDeletes.begin(); it != deferredDeletes.end();)
    {
        ALuint buffer = *it;
        const int size = bufferSize(buffer);
        alDeleteBuffers(1, &buffer);
        if (alGetError() == AL_NO_ERROR)
        {
            bufferBytes -= std::min<std::uint64_t>(bufferBytes, static_cast<std::uint64_t>(size));
            it = deferredDeletes.erase(it);
        }
        else
            ++it;
    }
}

// --- Source objects ------------------------------------------------------------------------------

std::unique_ptr<AudioDeviceOpenAL> AudioDeviceOpenAL::createSource()
{
    if (!IsDeviceOk())
        return nullptr;
    Lock guard(deviceLock());
    // Counted before the source exists and taken back on failure. From then on the object's
    // destructor does the counting down.
    ++sourceCount;
    ALuint name = 0;
    alGenSources(1, &name);
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) // AL_INVALID_VALUE or AL_OUT_OF_MEMORY: no source left
    {
        logError("OpenAL", "Can't create a sound source: out of memory or other resource");
        --sourceCount;
        return nullptr;
    }
    std::unique_ptr<AudioDeviceOpenAL> object(new AudioDeviceOpenAL);
    object->source = name;
    return object;
}

std::unique_ptr<AudioDeviceOpenAL> AudioDeviceOpenAL::CreateStaticSource(unsigned buffer, bool looping)
{
    std::unique_ptr<AudioDeviceOpenAL> object = createSource();
    if (!object)
        return nullptr;
    Lock guard(deviceLock());
    // Remembered so that Update can tell the caller's buffer from its own and never deletes it.
    object->staticBuffer = buffer;
    object->looping = looping;
    ALuint name = buffer;
    alSourceQueueBuffers(object->source, 1, &name);
    // A failed step ends the set-up early but still hands over the object; null means that no
    // source could be made.
    if (AL_CHECK())
        return object;
    alSourcei(object->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    if (AL_CHECK())
        return object;
    // A roll-off of 0 turns off attenuation by distance, so the position set by SetPan changes
    // direction and not loudness.
    alSourcef(object->source, AL_ROLLOFF_FACTOR, 0.0f);
    if (AL_CHECK())
        return object;
    alSourcef(object->source, AL_MAX_DISTANCE, 1.0f);
    AL_CHECK();
    return object;
}

std::unique_ptr<AudioDeviceOpenAL> AudioDeviceOpenAL::CreateQueuedSource(int channels, int frequency, int bits,
                                                                         const void* pcm, std::size_t size, bool looping)
{
    std::unique_ptr<AudioDeviceOpenAL> object = createSource();
    if (!object)
        return nullptr;
    Lock guard(deviceLock());
    // Format and rate must be stored before the QueueBuffer call below, which uses them for this
    // block and all later ones.
    object->format = formatFor(channels);
    object->frequency = frequency;
    object->looping = looping;
    alSourcei(object->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    if (AL_CHECK())
        return object;
    alSourcef(object->source, AL_ROLLOFF_FACTOR, 0.0f);
    if (AL_CHECK())
        return object;
    alSourcef(object->source, AL_MAX_DISTANCE, 1.0f);
    if (AL_CHECK())
        return object;
    if (pcm && size > 0)
        object->QueueBuffer(pcm, size);
    return object;
}

AudioDeviceOpenAL::~AudioDeviceOpenAL()
{
    Lock guard(deviceLock());
    Update(); // a pending stop is applied before the source goes
    if (device)
    {
        // Buffers still attached can't be deleted before the source is gone.
        alSourceStop(source);
        alDeleteSources(1, &source);
        AL_CHECK();
        // Holds only buffers made by QueueBuffer; a static buffer is left to its owner.
        for (unsigned buffer : queuedBuffers)
            deleteOrDefer(buffer);
    }
    queuedBuffers.clear();
    if (sourceCount > 0)
        --sourceCount;
}

void AudioDeviceOpenAL::Update()
{
    Lock guard(deviceLock());
    if (!device)
        return;
    if (requestedState != None)
    {
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        AL_CHECK();
        // Play is skipped for a source already playing, since alSourcePlay would start it again
        // from the beginning.
        if (requestedState == PlayState && state != AL_PLAYING)
            alSourcePlay(source);
        else if (requestedState == PauseState)
            alSourcePause(source);
        else if (requestedState == StopState)
            alSourceStop(source);
        AL_CHECK();
        // Kept after the request is cleared: PlayIfStarved and IsStopped use it to tell a source
        // that ran dry from one that was stopped on purpose.
        appliedState = requestedState;
        requestedState = None;
    }
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (AL_CHECK())
        return;
    // One played buffer stays queued: a source with nothing queued would count as stopped while
    // its stream is only between two blocks.
    if (processed > 1)
        --processed;
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // After a failed unqueue there is no buffer name to work with, and the static buffer
        // belongs to the caller.
        if (AL_CHECK() || buffer == staticBuffer)
            continue;
        deleteOrDefer(buffer);
        // The name is dropped here even if its deletion was deferred; otherwise the destructor
        // would try to delete it a second time.
        auto at = std::find(queuedBuffers.begin(), queuedBuffers.end(), buffer);
        if (at != queuedBuffers.end())
            queuedBuffers.erase(at);
    }
}

bool AudioDeviceOpenAL::QueueBuffer(const void* pcm, std::size_t size)
{
    Lock guard(deviceLock());
    if (!device)
        return true;
    // Frees played buffers before adding another, and applies any pending request first.
    Update();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (AL_CHECK())
        return true;
    alBufferData(buffer, format, pcm, static_cast<ALsizei>(size), frequency);
    if (AL_CHECK())
    {
        alDeleteBuffers(1, &buffer);
        AL_CHECK();
        return true;
    }
    bufferBytes += size;
    alSourceQueueBuffers(source, 1, &buffer);
    if (AL_CHECK())
    {
        // The bytes were already counted, so this goes through deleteOrDefer, which takes them off
        // again, unlike the plain delete above.
        deleteOrDefer(buffer);
        return true;
    }
    queuedBuffers.push_back(buffer);
    return false;
}

void AudioDeviceOpenAL::PlayIfStarved()
{
    Lock guard(deviceLock());
    // Looks at the applied state, so a source that was paused or stopped is not woken up.
    if (!device || appliedState != PlayState)
        return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(source);
    AL_CHECK();
}

bool AudioDeviceOpenAL::IsPlaying()
{
    // A pending request already counts: after RequestPlay this is true, and after RequestStop
    // false, even before Update has told OpenAL.
    if (requestedState != None)
        return requestedState == PlayState;
    Lock guard(deviceLock());
    if (!device)
        return false;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    AL_CHECK();
    return state == AL_PLAYING;
}

bool AudioDeviceOpenAL::IsStopped()
{
    Lock guard(deviceLock());
    if (!device)
        return true;
    ALint queued = 0, state = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    AL_CHECK();
    if (state == AL_PLAYING)
        return false;
    // Not playing is not enough: a paused or starved source with data still queued counts as
    // stopped only if a stop was requested or applied.
    return queued == 0 || requestedState == StopState || appliedState == StopState;
}

int AudioDeviceOpenAL::QueueLevel()
{
    Lock guard(deviceLock());
    if (!device)
        return 0;
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    AL_CHECK();
    // Integer division: 3 queued buffers give level 0, and 8 give 2.
    return queued / 4;
}

bool AudioDeviceOpenAL::SetGain(float value)
{
    Lock guard(deviceLock());
    // Stored even without a device, so GetGain returns the last value asked for.
    gain = value;
    if (!device)
        return true;
    alSourcef(source, AL_GAIN, value);
    return AL_CHECK();
}

void AudioDeviceOpenAL::SetPan(float pan)
{
    Lock guard(deviceLock());
    if (!device)
        return;
    // The point (0, 0, 1) turned about the y axis by pan x 90 degrees.
    const float angle = pan * 1.57079632679f;
    // The distance stays 1 for every pan: 0 gives (0, 0, 1), 1 gives about (1, 0, 0) and -1 about
    // (-1, 0, 0).
    const ALfloat position[3] = {std::sin(angle), 0.0f, std::cos(angle)};
    alSourcefv(source, AL_POSITION, position);
    AL_CHECK();
}

bool AudioDeviceOpenAL::DisableLooping()
{
    Lock guard(deviceLock());
    // Cleared before the device test, so IsLooping is false afterwards even when the call returns
    // true for failure.
    looping = false;
    if (!device)
        return true;
    alSourcei(source, AL_LOOPING, AL_FALSE);
    return AL_CHECK();
}

} // namespace Auvo
