// Movie scene and clip files. The input is a scene file, optionally followed by "\n--\n" and a clip
// file. The scene is read into a scene of its own (its Lua may not run for ever: a count hook
// stops it), reset and run, looped, drawn. Then a widget plays the clip, whose scenes may name
// "s.xml" (a small scene without Lua) or anything else; the input's scene is gone by then.
#include "FuzzSupport.h"
#include "Anim/MoviePlayerResourceManager.h"
#include "Anim/MoviePlayerScene.h"
#include "Anim/MoviePlayerWidget.h"
#include "Core/App/MessageManagerImpl.h"
#include "Render/Images/PngWriter.h"

#include <lua.hpp>

#include <cstdio>
#include <filesystem>

#include <memory>
#include <string>
#include <vector>

namespace {

void stopLongScripts(lua_State* L, lua_Debug*) { luaL_error(L, "script runs too long"); }

void prepare()
{
    std::filesystem::create_directories("clips");
    // A 64 x 32 sheet of 16-pixel frames and two pictures of a numbered sequence.
    std::vector<std::uint8_t> pixels(64u * 32u * 4u, 0x80);
    Render::writePng("sheet.png", pixels, 64, 32, true);
    Render::writePng("f1.png", pixels, 16, 16, true);
    Render::writePng("f2.png", pixels, 16, 16, true);
    fuzz::writeFile("s.xml", "<movie duration='0.5' frameCount='11'><Resources>"
                             "<texture id='t' path='f1.png'/></Resources><objects>"
                             "<picture id='p' resId='t'><triggers><trigger t='5' command='hide'/></triggers>"
                             "<x><key t='0' value='1'/><key t='10' value='9' linear='true'/></x></picture>"
                             "</objects></movie>");
}

void runScene(const std::string& text)
{
    fuzz::writeFile("in.xml", text);
    MoviePlayerScene scene(std::make_shared<MoviePlayer::ResourceManager>());
    if (lua_State* L = scene.getLuaState())
        lua_sethook(L, stopLongScripts, LUA_MASKCOUNT, 100000);
    scene.Load("in.xml");
    scene.setOffset(FPoint(10.0f, 20.0f));
    scene.Reset();
    scene.setPaused(false);
    scene.setLooped(true);
    for (float step : {0.0f, 0.1f, 0.3f, 1.0f, 7.0f, -1.0f}) {
        scene.Update(step);
        scene.Draw(0.0f, step > 0.5f ? 2.0f : 1.0f);
    }
    FPoint at;
    scene.ObjectPosition("p", at);
    scene.setLooped(false);
    scene.Update(1e9f);
    scene.Update(0.1f);
    scene.Release();
    // The clip below plays its scenes without a hook: it gets no scripts from the input.
    std::remove("in.xml");
}

void runClip(const std::string& text)
{
    fuzz::writeFile("clips/c.xml", text);
    GUI::MoviePlayerWidget widget("movie", nullptr);
    widget.AcceptMessage(Message("SetToPauseOnFinish", 1));
    widget.AcceptMessage(Message("Play", "c"));
    for (int i = 0; i < 8; ++i) {
        widget.Update(0.2f);
        widget.Draw();
    }
    widget.QueryState(Message("GetObjPosition", "p"));
    widget.AcceptMessage(Message("PlayFromScene", "looped", 1));
    widget.Update(0.3f);
    widget.AcceptMessage(Message("SkipScene"));
    widget.Update(10.0f);
    widget.Draw();
    widget.AcceptMessage(Message("Play", "c"));
    widget.Update(0.1f);
    Core::MessageManagerImpl::ClearAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static const bool ready = [] {
        prepare();
        return true;
    }();
    (void)ready;
    const auto [scene, clip] = fuzz::splitInput(data, size);
    runScene(scene);
    if (!clip.empty())
        runClip(clip);
    return 0;
}
