#pragma once
// One shot of a movie clip, read from its own XML file: pictures, frame animations and particle
// effects whose tracks run over the scene's duration, with triggers and optional per-object Lua.
//
//   <movie duration="4" frameCount="101" width="800" height="600" bindedLua="function Init() end">
//     <Resources> ... </Resources>                (see MoviePlayerResourceManager.h)
//     <objects>
//       <picture id="sky" resId="sky" luaFunction="Sway">
//         <triggers><trigger t="50" command="hide"/></triggers>
//         <x><key t="0" value="0" linear="true"/><key t="100" value="50" linear="true"/></x>
//         <y>...</y> <centerX/> <centerY/> <xZoom/> <yZoom/> <alpha/> <red/> <green/> <blue/> <angle/>
//       </picture>
//       <animation ... pingpong="true"> ... <fps>...</fps></animation>
//       <effect ...> ... <emitterPosX/> <emitterPosY/></effect>
//     </objects>
//   </movie>
//
// The first object of the file is drawn at the bottom; scripts and updates run from the last.
//
// Each scene has a Lua state of its own, used on the main thread only, with the base, string, math
// and table libraries and without the base library's file functions: scene scripts move objects,
// they need neither files nor processes. Its class "Object" is MoviePlayerLuaObject.
#include "math/FPoint.h"

#include <list>
#include <memory>
#include <string>

class TiXmlElement;
class MoviePlayerObject;
struct lua_State;

namespace MoviePlayer {
class ResourceManager;
}

class MoviePlayerScene
{
public:
    explicit MoviePlayerScene(std::shared_ptr<MoviePlayer::ResourceManager> resources);
    ~MoviePlayerScene();
    MoviePlayerScene(const MoviePlayerScene&) = delete;
    MoviePlayerScene& operator=(const MoviePlayerScene&) = delete;

    // Reads the scene file; one that cannot be read leaves the scene inactive, of duration 0.
    void Load(const std::string& path);
    void LoadXml(const TiXmlElement* root);

    // Nothing while paused or inactive. At the end a looped scene starts again, another stops.
    void Update(float dt);
    // The objects at (-offset x, y0 - offset y), zoomed about the scene's centre when scale is not 1.
    void Draw(float y0, float scale);
    // Back to time 0, every object reset.
    void Reset();
    // Inactive, time 0, every object deleted.
    void Stop();
    // Every object deleted and the clip's resources let go.
    void Release();

    // The first object of that id: its track position plus its script's offset, less the scene
    // offset; false when no object has that id.
    bool ObjectPosition(const std::string& id, FPoint& position) const;

    float getDuration() const { return duration; }
    float getTime() const { return time; }
    float getProgress() const { return progress; }
    bool isLooped() const { return looped; }
    void setLooped(bool value) { looped = value; }
    bool isPaused() const { return paused; }
    void setPaused(bool value) { paused = value; }
    bool isActive() const { return active; }
    // Keeps the negated point as the offset; the scene draws at minus its offset, so the clip
    // gives the widget's position and the objects appear relative to the widget.
    void setOffset(const FPoint& point);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getFrameCount() const { return frameCount; }
    bool isScriptEnabled() const { return hasLua && !luaDisabled; }
    lua_State* getLuaState() const { return luaState; }
    const std::list<std::unique_ptr<MoviePlayerObject>>& getObjects() const { return objects; }

private:
    void openLua();
    void loadObjects(const TiXmlElement* list);
    void runBoundLua(const std::string& source);
    void deleteObjects();

    bool active = false;
    std::shared_ptr<MoviePlayer::ResourceManager> resources;
    std::list<std::unique_ptr<MoviePlayerObject>> objects;   // reverse file order
    float duration = 0.0f;
    float time = 0.0f;
    float progress = 0.0f;
    int offsetX = 0;
    int offsetY = 0;
    int width = 800;
    int height = 600;
    int frameCount = 0;
    bool paused = true;
    lua_State* luaState = nullptr;
    bool luaDisabled = true;
    bool hasLua = false;
    bool looped = false;
    std::string path;
};
