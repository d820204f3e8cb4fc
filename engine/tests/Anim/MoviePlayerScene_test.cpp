/*
 * Plays whole movie scenes from XML files and checks drawing order, triggers, looping, the end of
 * a scene and its Lua scripts. A test builds the file text, start loads and unpauses the scene,
 * and Update moves it on by fixed steps. Results are read back from the scene's objects, from
 * globals in its Lua state, from the calls recorded by the device and from the log. The resource
 * manager is shared between the fixture and the scenes it makes.
 */
#include "Anim/MoviePlayerScene.h"

#include "Anim/MoviePlayerObject.h"
#include "Anim/MoviePlayerResourceManager.h"
#include "Lua/ScriptLimits.h"
#include "Support/MovieTestSupport.h"
#include "Support/TextureTestSupport.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace movietest;

class MoviePlayerSceneTest : public MovieFixture
{
protected:
    // A scene from file text, reset and running.
    std::unique_ptr<MoviePlayerScene> start(const std::string& text)
    {
        // The order matters: the file must exist before Load, Reset works on what was loaded, and
        // the scene is unpaused last so that the Updates of the test move it.
        filetest::writeFile("scene.xml", text);
        auto made = std::make_unique<MoviePlayerScene>(resources);
        made->Load("scene.xml");
        made->Reset();
        made->setPaused(false);
        return made;
    }

    // Returns null for an unknown id. The pointer stays owned by the scene and must not be used
    // once the scene has ended, because its object list is emptied then; a Reset keeps the
    // objects.
    MoviePlayerObject* find(MoviePlayerScene& scene, const std::string& id)
    {
        for (const auto& object : scene.getObjects())
            if (object->getId() == id)
                return object.get();
        return nullptr;
    }

    // Runs the scene in steps of 0.01 s until its time reaches t (exactly, when t is its end).
    void runTo(MoviePlayerScene& scene, float t)
    {
        // Summed float steps may fall just short of t, so a target inside the scene has a slack of
        // 1e-4, which avoids one step too many. The end needs no slack, as the scene holds its
        // time at exactly the duration. The isActive check keeps the loop from running forever on
        // a scene that has stopped.
        const bool toEnd = t >= scene.getDuration();
        while (scene.isActive() && (toEnd ? scene.getTime() < scene.getDuration() : scene.getTime() < t - 1e-4f))
            scene.Update(0.01f);
    }

    std::string luaString(MoviePlayerScene& scene, const std::string& chunk)
    {
        lua_State* L = scene.getLuaState();
        // The prefix turns an expression such as "order" into a chunk that leaves its value on the
        // stack. If the chunk fails, the check is reported and the error message is returned as
        // the text.
        EXPECT_EQ(luaL_dostring(L, ("return " + chunk).c_str()), 0);
        const char* text = lua_tostring(L, -1);
        // The text is copied before the stack is cleared, since Lua may free the string once it is
        // off the stack. A nil value has no text and becomes "nil".
        std::string result = text ? text : "nil";
        lua_settop(L, 0);
        return result;
    }

    std::shared_ptr<MoviePlayer::ResourceManager> resources = std::make_shared<MoviePlayer::ResourceManager>();
};

TEST_F(MoviePlayerSceneTest, FirstObjectDrawsUnderneathAndScriptsRunFromTheLast)
{
    texturetest::writeSolidPicture("a.png", 4, 4, 0xFF0000);
    texturetest::writeSolidPicture("b.png", 4, 4, 0x00FF00);
    auto scene = start(sceneFile(1.0f,
                             object("picture", "id='a' resId='A' luaFunction='Mark'")
                                 + object("picture", "id='b' resId='B' luaFunction='Mark'"),
                             "<texture id='A' path='a.png'/><texture id='B' path='b.png'/>",
                             "bindedLua='order = \"\" function Init() end function Mark(o, p) order = order .. o.id end'"));
    ASSERT_TRUE(scene->isScriptEnabled());
    scene->Update(0.1f);
    // Mark appends the id of its object, so "ba" means that b, second in the file, ran before a.
    EXPECT_EQ(luaString(*scene, "order"), "ba");

    // Drops the calls made so far, so that only the binds of this Draw are compared.
    device.clearCalls();
    scene->Draw(0.0f, 1.0f);
    std::vector<std::string> bound;
    for (const Render::RecordedCall& call : device.calls())
        if (call.name == "BindTexture")
            bound.push_back(call.args.at(0));
    EXPECT_EQ(bound, (std::vector<std::string> {"a.png", "b.png"}));
}

TEST_F(MoviePlayerSceneTest, TriggersFireEveryPassButFrameZeroOnlyInTheFirst)
{
    // "first" hides at frame 0 and shows at 50; "window" hides between frames 20 and 40.
    auto scene = start(sceneFile(1.0f,
                             object("picture", "id='first'", trigger(0, "hide") + trigger(50, "show"))
                                 + object("picture", "id='window'", trigger(20, "hide") + trigger(40, "show"))));
    // Without looping, the step past the end would stop the scene and destroy the two objects held
    // here.
    scene->setLooped(true);
    MoviePlayerObject* first = find(*scene, "first");
    MoviePlayerObject* window = find(*scene, "window");
    ASSERT_TRUE(first && window);

    scene->Update(0.01f);
    EXPECT_FALSE(first->isVisible());
    runTo(*scene, 0.3f);
    EXPECT_FALSE(window->isVisible());
    runTo(*scene, 0.6f);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(window->isVisible());

    // This stops exactly at 1.0, still in the first pass; the next step is the one that wraps to
    // the start.
    runTo(*scene, 1.0f);
    scene->Update(0.01f);   // the second pass
    ASSERT_LT(scene->getTime(), 0.1f);
    // Frame 50 showed the object in the first pass, so it can only be hidden here if the trigger
    // of frame 0 ran again.
    EXPECT_TRUE(first->isVisible()) << "frame 0 fired again";
    runTo(*scene, 0.3f);
    EXPECT_FALSE(window->isVisible()) << "frame 20 did not fire in the second pass";
    runTo(*scene, 0.5f);
    EXPECT_TRUE(window->isVisible());

    // A reset arms frame 0 again.
    scene->Reset();
    scene->Update(0.01f);
    EXPECT_FALSE(first->isVisible());
}

TEST_F(MoviePlayerSceneTest, ANonLoopedSceneStopsWhenUpdatedPastItsEnd)
{
    auto scene = start(sceneFile(0.5f, object("picture", "id='p'")));
    runTo(*scene, 0.5f);
    EXPECT_TRUE(scene->isActive());
    // The exact comparison holds because the step that reaches the end is cut to the duration. The
    // scene is still active there, so its last frame can be drawn; only the next step ends it.
    EXPECT_EQ(scene->getTime(), scene->getDuration());
    scene->Update(0.01f);
    EXPECT_FALSE(scene->isActive());
    EXPECT_TRUE(scene->getObjects().empty());
}

TEST_F(MoviePlayerSceneTest, ScriptsGetOnlyTheSafeLibraries)
{
    auto scene = start(sceneFile(1.0f, "", "", "bindedLua='function Init() end'"));
    for (const char* name : {"io", "os", "package", "require", "dofile", "loadfile", "debug"})
        EXPECT_EQ(luaString(*scene, "type(" + std::string(name) + ")"), "nil") << name;
    // These must be present, which shows that the nils above do not come from a state without any
    // libraries.
    for (const char* name : {"string", "math", "table", "pairs"})
        EXPECT_NE(luaString(*scene, "type(" + std::string(name) + ")"), "nil") << name;
}

TEST_F(MoviePlayerSceneTest, ScriptsMoveObjectsAndAFailingOneIsSwitchedOffUntilReset)
{
    auto scene = start(sceneFile(1.0f,
                             object("picture", "id='moved' luaFunction='Move'",
                                    "", {{"x", "<x><key t='0' value='10'/></x>"}})
                                 + object("picture", "id='broken' luaFunction='Broken'"),
                             "", "bindedLua='calls = 0 function Init() end function Move(o, p) o.x = 100 o.y = p end "
                                 "function Broken(o, p) calls = calls + 1 error(\"no\") end'"));
    scene->setOffset(FPoint(5.0f, 0.0f));  // played by a widget at x = 5
    scene->Update(0.5f);
    FPoint at;
    ASSERT_TRUE(scene->ObjectPosition("moved", at));
    EXPECT_FLOAT_EQ(at.x, 115.0f);  // track 10 + script 100 + widget 5
    // The script sets y to its second argument, the progress: 0.5 s of a 1 s scene. No y track is
    // given and the widget's y is 0, so nothing is added.
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    EXPECT_FALSE(scene->ObjectPosition("absent", at));

    MoviePlayerObject* broken = find(*scene, "broken");
    EXPECT_TRUE(broken->hasScriptFailed());
    scene->Update(0.1f);
    // Broken counts before it raises its error, so 1 means that the second Update did not call it
    // again.
    EXPECT_EQ(luaString(*scene, "calls"), "1");
    EXPECT_EQ(log.count("script Broken failed"), 1u);
    scene->Reset();
    scene->Update(0.1f);
    // A count of 2 shows both that Reset allows the script another call and that the Lua globals
    // keep their values across a Reset, as a fresh state would give 1.
    EXPECT_EQ(luaString(*scene, "calls"), "2");
}

TEST_F(MoviePlayerSceneTest, BrokenScriptsAndFilesLeaveAQuietScene)
{
    // The text is the content of the scene file; active, scripts and duration are what is expected
    // right after start, before the first Update.
    struct Case
    {
        const char* name;
        std::string text;
        bool active;
        bool scripts;
        float duration;
    };
    const Case cases[] = {
        {"syntax error", sceneFile(1.0f, "", "", "bindedLua='function ('"), true, false, 1.0f},
        {"no Init", sceneFile(1.0f, "", "", "bindedLua='x = 1'"), true, false, 1.0f},
        {"Init fails", sceneFile(1.0f, "", "", "bindedLua='function Init() error(1) end'"), true, false, 1.0f},
        // Ended past the instruction bound, as the main state's scripts are.
        {"Init never ends", sceneFile(1.0f, "", "", "bindedLua='function Init() while true do end end'"), true, false, 1.0f},
        // A precompiled chunk is refused before Lua sees it.
        {"precompiled", sceneFile(1.0f, "", "", "bindedLua='&#27;Lua&#81;'"), true, false, 1.0f},
        {"other root", "<film duration='3'/>", true, false, 0.0f},
        {"not XML", "<movie duration='3'", false, false, 0.0f},
    };
    // A low bound makes the endless Init end soon. It is not tied to one scene, so it is put back
    // after the loop for the tests that follow.
    Lua::SetInstructionBound(1);
    for (const Case& c : cases) {
        auto made = start(c.text);
        EXPECT_EQ(made->isActive(), c.active) << c.name;
        EXPECT_EQ(made->isScriptEnabled(), c.scripts) << c.name;
        EXPECT_EQ(made->getDuration(), c.duration) << c.name;
        // Nothing is checked after this step; it shows that even a scene that failed to load can
        // be updated.
        made->Update(0.1f);
    }
    Lua::SetInstructionBound(Lua::kDefaultMillionInstructions);
    // One message per faulty file: neither the Reset in start nor the Update afterwards reports it
    // again.
    EXPECT_EQ(log.count("precompiled"), 1u);
    EXPECT_EQ(log.count("script ended: it ran past its instruction bound"), 1u);
}

} // namespace
