#pragma once
// The content of a movie scene: pictures, frame animations and particle effects. Each object owns
// an interpolator (its tracks and triggers) and may name a global function of the scene's Lua
// state that adjusts it every frame.
//
//   MoviePlayerObject          draw, update, commands from triggers ("show" / "hide" here)
//   ├─ MoviePlayerStaticObject    no update of its own (MoviePlayerPicture)
//   └─ MoviePlayerDynamicObject   advances with time; "start" / "stop" (MoviePlayerAnimation,
//                                 MoviePlayerEffect)
#include "Anim/MoviePlayerInterpolator.h"
#include "Anim/MoviePlayerLuaObject.h"

#include <memory>
#include <string>

class TiXmlElement;
struct lua_State;

class MoviePlayerObject
{
public:
    // Reads "id" and "luaFunction"; the kind's constructor makes the interpolator.
    explicit MoviePlayerObject(const TiXmlElement* element);
    // Visible again, script enabled again, triggers re-armed.
    virtual void Reset();
    virtual ~MoviePlayerObject();
    MoviePlayerObject(const MoviePlayerObject&) = delete;
    MoviePlayerObject& operator=(const MoviePlayerObject&) = delete;

    // The object's own picture at the origin of its transform.
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    // A kind's own trigger commands; false when the command is not its.
    virtual bool OnCommand(const Trigger& trigger) { return false; }

    // Every trigger comes here: "show" and "hide" for every kind, the rest to OnCommand.
    void Command(const Trigger& trigger);
    // Drawn with its tracks' transform, colour and alpha, moved by (x, y); nothing while hidden.
    void Render(float x, float y);
    // Calls the object's script function with the object and the progress; an error disables the
    // script until the next reset.
    void RunScript(lua_State* L, float progress);

    ObjectInterpolator& getInterpolator() { return *interpolator; }
    const std::string& getId() const { return id; }
    bool isVisible() const { return visible; }
    bool hasScriptFailed() const { return scriptFailed; }
    const MoviePlayerLuaObject& getScriptObject() const { return scriptObject; }

protected:
    std::unique_ptr<ObjectInterpolator> interpolator;
    bool visible = true;
    bool scriptFailed = false;
    std::string id;
    std::string scriptFunction;
    MoviePlayerLuaObject scriptObject;
};

class MoviePlayerStaticObject : public MoviePlayerObject
{
public:
    using MoviePlayerObject::MoviePlayerObject;
    void Update(float dt) override {}
};

class MoviePlayerDynamicObject : public MoviePlayerObject
{
public:
    using MoviePlayerObject::MoviePlayerObject;
    void Reset() override { MoviePlayerObject::Reset(); }
    void Update(float dt) override { Advance(dt); }
    // "start" and "stop"; anything else goes to BaseCommand.
    bool OnCommand(const Trigger& trigger) override;

    virtual void Advance(float dt) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool BaseCommand(const Trigger& trigger) { return false; }
};
