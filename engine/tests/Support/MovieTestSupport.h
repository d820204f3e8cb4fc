#pragma once
// Movie player tests: scene and clip files written as text into the test's working folder, a
// recording render device and a clean message queue.
#include "Core/App/MessageManagerImpl.h"
#include "Render/Images/GfxFileInfo.h"
#include "Render/Recording/RecordingDevice.h"
#include "Support/FileTestSupport.h"
#include "Support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace movietest {

// One channel element with a single key.
inline std::string channel(const std::string& name, float value)
{
    return "<" + name + "><key t='0' value='" + std::to_string(value) + "'/></" + name + ">";
}

// An object element ("picture", "animation", "effect") with every channel its kind reads: the
// neutral values unless given in `values` (a name mapped to the whole channel element's text).
inline std::string object(const std::string& kind, const std::string& attributes, const std::string& triggers = "",
                          const std::map<std::string, std::string>& values = {})
{
    std::map<std::string, float> neutral = {{"x", 0}, {"y", 0}, {"centerX", 0}, {"centerY", 0}, {"xZoom", 1},
                                            {"yZoom", 1}, {"alpha", 1}, {"red", 1}, {"green", 1}, {"blue", 1},
                                            {"angle", 0}};
    if (kind == "animation")
        neutral["fps"] = 10;
    if (kind == "effect") {
        neutral["emitterPosX"] = 0;
        neutral["emitterPosY"] = 0;
    }
    std::string text = "<" + kind + " " + attributes + "><triggers>" + triggers + "</triggers>";
    for (const auto& [name, value] : neutral) {
        const auto given = values.find(name);
        text += given != values.end() ? given->second : channel(name, value);
    }
    return text + "</" + kind + ">";
}

inline std::string trigger(int frame, const std::string& command)
{
    return "<trigger t='" + std::to_string(frame) + "' command='" + command + "'/>";
}

// A scene file's text.
inline std::string sceneFile(float duration, const std::string& objects = "", const std::string& resources = "",
                         const std::string& extra = "")
{
    return "<movie duration='" + std::to_string(duration) + "' frameCount='101' " + extra + "><Resources>" + resources
           + "</Resources><objects>" + objects + "</objects></movie>";
}

class MovieFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Render::clearImageInfoCache();
        savedDevice = Render::device;
        Render::device = &device;
        Core::MessageManagerImpl::ClearAll();
    }
    void TearDown() override
    {
        Core::MessageManagerImpl::ClearAll();
        Render::device = savedDevice;
    }

    filetest::TempWorkingFolder folder;
    filetest::LogCapture log {folder.path() / "log.htm"};
    Render::RecordingDevice device;
    Render::RenderDeviceInterface* savedDevice = nullptr;
};

} // namespace movietest
