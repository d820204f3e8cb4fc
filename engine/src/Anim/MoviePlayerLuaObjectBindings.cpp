/*
 * Publishes the adjustment object to a scene's Lua state, binding the numbers straight to their
 * members so that scripts can write them, and the id through a getter alone so that they cannot.
 */
#include "Anim/MoviePlayerLuaObject.h"

void MoviePlayerLuaObject::Register(lua_State* L)
{
    using Object = MoviePlayerLuaObject;
    Lua::module(L)[(Lua::class_<Object>("Object")
                        .property("x", &Object::x)
                        .property("y", &Object::y)
                        .property("xZoom", &Object::xZoom)
                        .property("yZoom", &Object::yZoom)
                        .property("angle", &Object::angle)
                        .property("id", [](const Object& object) { return object.getId(); }))];
}
