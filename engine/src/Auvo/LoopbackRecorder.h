#pragma once
// The sound of a run under a test clock: the sound manager plays into OpenAL Soft's loopback
// device, and each Advance moves the manager and the mix on by the same time and appends that
// time's sound to a WAV file. The recording then follows the game's time, not the wall clock's,
// however slow the machine.
//
// Made before the manager first opens the audio device (it decides which device that is), and used
// on one thread. Advance takes the manager's lock, then (alone) the device's: the order of
// AudioDeviceOpenAL.h.
#include "Auvo/WaveFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Auvo {

class Manager;

class LoopbackRecorder
{
public:
    static constexpr int kSampleRate = 44100; // 16-bit stereo

    // Opens the file; only when that works does the manager get the loopback device and leave its
    // updates to Advance (else the program keeps its real device and the failure is logged).
    LoopbackRecorder(Manager& manager, const std::string& path);
    bool IsRecording() const { return wave.IsOpen(); }

    // The manager's update of this many seconds, then as many seconds of the mix, written out.
    void Advance(double seconds);

private:
    Manager& manager;
    WaveFileWriter wave;
    double owedFrames = 0.0; // a step's fraction of a frame, carried into the next one
    std::vector<std::int16_t> block;
    bool failureLogged = false;
};

} // namespace Auvo
