#pragma once
// What a movie object's per-frame script sees of it, as the class "Object" of the scene's own Lua
// state: an offset (x, y), a zoom factor (xZoom, yZoom) and an angle added to or multiplied into
// the object's tracks when it is drawn, and its id (read-only). Reset to (0, 0, 1, 1, 0) before
// every call, so a script states the whole adjustment each frame.
//
// Scripts get it by reference; a reference a script keeps in a global expires with the object.
#include "Lua/Binding.h"

#include <string>

struct lua_State;

class MoviePlayerLuaObject : public Lua::WeakLinked
{
public:
    void Reset(const std::string& objectId)
    {
        x = 0.0f;
        y = 0.0f;
        xZoom = 1.0f;
        yZoom = 1.0f;
        angle = 0.0f;
        id = objectId;
    }
    const std::string& getId() const { return id; }

    // The class "Object" in a scene's Lua state.
    static void Register(lua_State* L);

    float x = 0.0f;
    float y = 0.0f;
    float xZoom = 1.0f;
    float yZoom = 1.0f;
    float angle = 0.0f;
    std::string id;
};
