/*
 * Plays one shot: builds a list of objects from XML, advances a clock, gives every object the same
 * progress from 0 to 1 and draws them. LoadXml loads the resources before the objects, which look
 * theirs up while being built, and runs the bound script last. The Lua state is made once and kept
 * across loads; when a script fails, the tracks go on without it. A new scene is paused, so its
 * clock stands still until setPaused(false). Stop deletes the objects, so playing again after it
 * needs another load.
 */
#include "Anim/MoviePlayerScene.h"

#include "Anim/MoviePlayerAnimation.h"
#include "Anim/MoviePlayerEffect.h"
#include "Anim/MoviePlayerLuaObject.h"
#include "Anim/MoviePlayerPicture.h"
#include "Anim/MoviePlayerResourceManager.h"
#include "Core/Util/Log.h"
#include "Lua/ScriptLimits.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"
#include "math/Vector3.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>

MoviePlayerScene::MoviePlayerScene(std::shared_ptr<MoviePlayer::ResourceManager> clipResources)
    : resources(std::move(clipResources))
{
    openLua();
}

MoviePlayerScene::~MoviePlayerScene()
{
    // Objects first: their script objects may still be referenced from the state.
    deleteObjects();
    if (luaState)
        Lua::CloseLimitedState(luaState);
}

void MoviePlayerScene::openLua()
{
    // Bounded as the main state is: a scene script's endless loop ends with an error.
    luaState = Lua::NewLimitedState();
    if (!luaState) {
        logError("Movie scene: no memory for its Lua state");
        return;
    }
    const std::pair<const char*, lua_CFunction> libraries[] = {
        {"", luaopen_base}, {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math}, {LUA_TABLIBNAME, luaopen_table}};
    for (const auto& [name, open] : libraries) {
        // The openers are called through the state, as Lua asks, and leave no results on the
        // stack.
        lua_pushcfunction(luaState, open);
        lua_pushstring(luaState, name);
        lua_call(luaState, 1, 0);
    }
    // The base library's way to files: scene scripts read nothing.
    for (const char* name : {"dofile", "loadfile"}) {
        lua_pushnil(luaState);
        lua_setglobal(luaState, name);
    }
    Lua::GuardCatchingFunctions(luaState);
    MoviePlayerLuaObject::Register(luaState);
}

void MoviePlayerScene::Load(const std::string& file)
{
    // Kept because the log lines and the script's chunk name use it to tell which file they mean.
    path = file;
    Xml::TiXmlDocument document;
    // The file layer logs a missing or broken file.
    if (document.LoadFile(file))
        LoadXml(document.RootElement());
}

void MoviePlayerScene::deleteObjects() { objects.clear(); }

void MoviePlayerScene::LoadXml(const TiXmlElement* root)
{
    time = 0.0f;
    progress = 0.0f;
    deleteObjects();
    // Scripts stay off until runBoundLua has got through both the chunk and Init; its early
    // returns leave this flag set.
    luaDisabled = true;
    hasLua = false;
    active = true;
    if (!root || root->ValueStr() != "movie") {
        logError("Movie scene " + path + ": the root element is not \"movie\"");
        return;
    }
    if (resources)
        resources->Load(root->FirstChildElement("Resources"));
    // Without a duration the scene keeps the duration, offset, size and frame count it already
    // had, and its objects are still loaded.
    if (Xml::hasAttribute(root, "duration")) {
        duration = Xml::getFloatAttribute(root, "duration");
        // Written as a negated comparison so that NaN, which fails every ordering test, is refused
        // as well; isfinite catches infinity.
        if (!(duration >= 0.0f) || !std::isfinite(duration)) {
            logError("Movie scene " + path + ": bad duration");
            duration = 0.0f;
        }
        offsetX = Xml::getIntAttribute(root, "x", 0);
        offsetY = Xml::getIntAttribute(root, "y", 0);
        width = Xml::getIntAttribute(root, "width", 800);
        height = Xml::getIntAttribute(root, "height", 600);
        frameCount = Xml::getIntAttribute(root, "frameCount", 0);
    } else {
        logError("Movie scene " + path + ": no duration");
    }
    // frameCount has to be read by now, as the objects receive it when they are built.
    loadObjects(root->FirstChildElement("objects"));
    const std::string source = Xml::getStringAttribute(root, "bindedLua");
    if (!source.empty())
        runBoundLua(source);
    // A step of zero seconds puts the objects at their starting progress if the scene is not
    // paused. An unpaused scene of duration 0 that is not looped stops right here.
    Update(0.0f);
}

void MoviePlayerScene::loadObjects(const TiXmlElement* list)
{
    if (!list) {
        logError("Movie scene " + path + ": no \"objects\"");
        return;
    }
    if (!resources)
        return;
    for (const TiXmlElement* item = list->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const std::string kind = item->ValueStr();
        std::unique_ptr<MoviePlayerObject> object;
        if (kind == "picture")
            object = std::make_unique<MoviePlayerPicture>(item, frameCount, *resources);
        else if (kind == "animation")
            object = std::make_unique<MoviePlayerAnimation>(item, frameCount, *resources);
        else if (kind == "effect")
            object = std::make_unique<MoviePlayerEffect>(item, frameCount, *resources);
        // A file listing sky, then bird, is kept as bird, sky. Update and ObjectPosition walk that
        // order and Draw walks it backwards, so inserting at the other end would change all three.
        if (object)
            objects.push_front(std::move(object));
    }
}

void MoviePlayerScene::runBoundLua(const std::string& source)
{
    // hasLua tells that the scene names a script, luaDisabled whether it may run; Update needs
    // both to agree. The caller passes a source that is not empty, so its first character can be
    // read below.
    hasLua = true;
    if (!luaState)
        return;
    // Text only: a precompiled chunk is not checked by Lua 5.1 and could break the interpreter.
    if (source[0] == LUA_SIGNATURE[0]) {
        logError("Movie scene " + path + ": its script is precompiled; scripts switched off");
        return;
    }
    // The leading "=" makes Lua show the name as it stands in its messages.
    const std::string name = "=" + (path.empty() ? std::string("movie scene") : path);
    // Loading leaves either the compiled chunk or an error message on the stack; the chunk is run
    // just in the first case.
    if (luaL_loadbuffer(luaState, source.data(), source.size(), name.c_str()) != 0
        || Lua::RunProtected(luaState, 0, 0, 0) != 0) {
        logError("Movie scene " + path + ": script failed, scripts switched off: "
                 + std::string(lua_tostring(luaState, -1) ? lua_tostring(luaState, -1) : ""));
        lua_settop(luaState, 0);
        return;
    }
    // The chunk is expected to define Init. If the global is nil, calling it is a Lua error like
    // any other and the scripts stay off.
    lua_getglobal(luaState, "Init");
    if (Lua::RunProtected(luaState, 0, 0, 0) != 0) {
        logError("Movie scene " + path + ": Init failed, scripts switched off: "
                 + std::string(lua_tostring(luaState, -1) ? lua_tostring(luaState, -1) : ""));
        lua_settop(luaState, 0);
        return;
    }
    luaDisabled = false;
}

void MoviePlayerScene::Update(float dt)
{
    if (!active || paused)
        return;
    // Exact equality works because the clamp below yields duration itself once the end is reached.
    // With duration 4, time 3.9 and dt 0.2 the objects are still updated at progress 1, and the
    // next call starts again or stops.
    if (time == duration) {
        if (!looped) {
            Stop();
            return;
        }
        time = 0.0f;
        progress = 0.0f;
    }
    time = std::clamp(time + dt, 0.0f, duration);
    // A looped scene of duration 0 gets here too; it runs at progress 1 instead of dividing by
    // zero.
    progress = duration > 0.0f ? time / duration : 1.0f;
    const bool scripts = hasLua && !luaDisabled;
    for (const std::unique_ptr<MoviePlayerObject>& object : objects) {
        // The tracks get the new progress first, so the object's update and then its script work
        // from the current position.
        object->getInterpolator().SetProgress(progress);
        object->Update(dt);
        if (scripts)
            object->RunScript(luaState, progress);
    }
}

void MoviePlayerScene::Draw(float y0, float scale)
{
    Render::RenderDeviceInterface* device = Render::device;
    // paused is not tested, so a paused scene goes on showing its last state.
    if (!active || !device)
        return;
    const bool zoomed = scale != 1.0f;
    if (zoomed) {
        const float cx = static_cast<float>(width / 2);
        const float cy = static_cast<float>(height / 2);
        device->PushMatrix();
        // A point ends at centre + scale × (point − centre): with width 800 and scale 2, x 500
        // goes to 600 and x 400 stays.
        device->Translate(math::Vector3(cx, cy, 0.0f));
        device->Scale(scale, scale, 1.0f);
        device->Translate(math::Vector3(-cx, -cy, 0.0f));
    }
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->Render(static_cast<float>(-offsetX), y0 - static_cast<float>(offsetY));
    if (zoomed)
        device->PopMatrix();
}

void MoviePlayerScene::Reset()
{
    // This does not revive a stopped scene: active is left as it is and the objects are already
    // gone.
    time = 0.0f;
    progress = 0.0f;
    for (const std::unique_ptr<MoviePlayerObject>& object : objects)
        object->Reset();
}

void MoviePlayerScene::Stop()
{
    active = false;
    time = 0.0f;
    progress = 0.0f;
    deleteObjects();
}

void MoviePlayerScene::Release()
{
    // Objects go first: a picture holds a bare texture pointer, and this scene may be the
    // manager's last owner. A load after this builds no objects.
    deleteObjects();
    resources.reset();
}

void MoviePlayerScene::setOffset(const FPoint& point)
{
    // The file's x and y fill the same fields without a change of sign: x="30" shifts the objects
    // 30 to the left, while a point of 30 moves them 30 to the right. The later of the two wins.
    offsetX = -math::round(point.x);
    offsetY = -math::round(point.y);
}

bool MoviePlayerScene::ObjectPosition(const std::string& id, FPoint& position) const
{
    // The list is in reverse file order, so of several objects with one id the last in the file
    // answers. When none matches, position is left untouched.
    for (const std::unique_ptr<MoviePlayerObject>& object : objects) {
        if (object->getId() != id)
            continue;
        const FPoint track = object->getInterpolator().Position();
        const MoviePlayerLuaObject& script = object->getScriptObject();
        // Draw's y0 and zoom are not part of this position.
        position = FPoint(track.x + script.x - static_cast<float>(offsetX), track.y + script.y - static_cast<float>(offsetY));
        return true;
    }
    return false;
}
