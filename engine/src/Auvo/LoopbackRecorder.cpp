#include "Auvo/LoopbackRecorder.h"

#include "Auvo/AudioDeviceOpenAL.h"
#include "Auvo/Manager.h"
#include "Core/Util/Log.h"

#include <algorithm>
#include <cmath>

namespace Auvo {

namespace {

// A step longer than this (a stalled frame under wall time) is cut: the file stays of sane size.
constexpr double kLongestStep = 10.0;

} // namespace

LoopbackRecorder::LoopbackRecorder(Manager& manager, const std::string& path)
    : manager(manager), wave(path, 2, kSampleRate)
{
    if (!wave.IsOpen())
        return;
    AudioDeviceOpenAL::UseLoopback(kSampleRate);
    manager.LeaveUpdatesToCaller();
    logMessage("Sound recorded by frame time into " + path);
}

void LoopbackRecorder::Advance(double seconds)
{
    if (!wave.IsOpen() || !(seconds > 0.0))
        return;
    seconds = std::min(seconds, kLongestStep);
    manager.Update(static_cast<float>(seconds));
    owedFrames += seconds * kSampleRate;
    const double frames = std::floor(owedFrames);
    owedFrames -= frames;
    block.resize(2 * static_cast<std::size_t>(frames));
    // Before the device is open (or once it is closed) the time passes in silence.
    AudioDeviceOpenAL::RenderLoopback(block.data(), static_cast<int>(frames));
    if (!wave.Append(block.data(), block.size()) && !failureLogged)
    {
        failureLogged = true;
        logError("LoopbackRecorder", "The sound file takes no more sound");
    }
}

} // namespace Auvo
