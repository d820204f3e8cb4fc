// Scripts reach the program's sound manager as "Sound", and a "Sounds" section of a resource
// description declares its samples.
#include "Auvo/Manager.h"
#include "Auvo/ResourceHooks.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Support/FileTestSupport.h"
#include "Support/LuaTestSupport.h"
#include "Support/SoundTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the whole path from a resource description to script calls: the hooks turn its sample
// entries into manager samples, a Lua chunk plays them by id and leaves its results in globals,
// and the C++ side reads those back.
TEST(SoundScriptInterface, ScriptsPlayDescribedSamplesById)
{
    filetest::TempWorkingFolder folder;
    luatest::openHost();
    Auvo::Manager& sound = Auvo::Manager::Instance();
    // Must come before LoadResource, since the hooks are what pass the described sounds to this
    // manager.
    Auvo::connectResourceHooks(sound);
    soundtest::writeBytes("sounds/click.ogg", soundtest::toneOgg(880.0, 0.2));
    soundtest::writeBytes("sounds/music.ogg", soundtest::toneOgg(440.0, 1.0));
    filetest::writeFile("res.xml", R"(<Resources><Sounds group="Menu">
        <sample id="ButtonClick" path="sounds/click.ogg" mode="cache" mix="3" volumeMode="sound"/>
        <sample id="MenuMusic" path="sounds/music.ogg" mode="stream" group="" volumeMode="music" pausable="false"/>
        </Sounds></Resources>)");
    // The manager is a shared instance that may already hold samples, so only the increase of two
    // is checked.
    const std::size_t before = sound.GetSampleCount();

    // runChunk returns the error text; an empty string means the chunk ran through.
    ASSERT_EQ(luatest::runChunk("LoadResource('res.xml')"), "");
    EXPECT_EQ(sound.GetSampleCount(), before + 2);
    ASSERT_EQ(luatest::runChunk(R"(
        click = Sound:PlaySample("ButtonClick", false)
        second = Sound:PlaySample("ButtonClick", false)
        missing = Sound:PlaySample("NoSuchSound", false)
        track = Sound:PlayTrack("MenuMusic", true, 1.0)
        Sound:SetSoundVolume(50)
        Sound:SetMusicVolume(80)
        Sound:SetAmbienceVolume(20)
        faded = Sound:FadeSample(click, 0.5, 0.0)
        Sound:Fade(1.0, 0.8)
        Sound:FadeOutAllSample(1.0)
        paused = Sound:SetPauseSample(second, true)
        Sound:SetPause(true) Sound:SetPause(false)
        stopped = Sound:StopSample(second)
        Sound:ChangeTrack("MenuMusic", 2.0)
        outTrack = Sound:FadeOutTrack(1.0)
        inTrack = Sound:FadeInTrack("MenuMusic", 1.0, true)
        Sound:Stop()
    )"),
              "");
    const int click = std::stoi(luatest::globalString("click"));
    EXPECT_GT(click, 0);
    // Consecutive plays get consecutive handles: if click is 5, second must be "6".
    EXPECT_EQ(luatest::globalString("second"), std::to_string(click + 1));
    EXPECT_EQ(luatest::globalString("missing"), "-1");
    for (const char* name : {"track", "faded", "paused", "stopped", "outTrack", "inTrack"})
    {
        lua_getglobal(Lua::mainState, name);
        // A global that was never set is nil and fails here just like false.
        EXPECT_TRUE(lua_toboolean(Lua::mainState, -1)) << name;
        // Takes off the value lua_getglobal pushed, keeping the Lua stack level across the loop.
        lua_pop(Lua::mainState, 1);
    }
    EXPECT_FLOAT_EQ(sound.GetSoundVolume(), 50.0f);
    // The script's final Stop also ends the looping track.
    EXPECT_EQ(sound.GetPlayingCount(), 0u);
    // The resource manager is shared too, so the hooks are cleared to keep later loads from
    // reaching this test's connection.
    Core::ResourceManagerImpl::instance().setSoundHooks({});
}

} // namespace
