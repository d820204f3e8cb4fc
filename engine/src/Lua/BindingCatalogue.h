#pragma once
// What a Lua state has bound through the binding layer (Lua/Binding.h), for tools that walk the whole
// script interface: the fuzz target of the script API reads from the state it runs on every global
// function, every class with its constructors, methods and properties, and the argument types of
// each overload.
#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Lua {

// One overload's argument types as error messages name them ("number", "boolean", "string", "any",
// a class name; "..." for a plain Lua function, which takes anything); a method's object comes first.
using BoundSignature = std::vector<std::string>;

struct BoundMethod
{
    std::string name; // metamethods ("__add") included
    std::vector<BoundSignature> overloads;
};

struct BoundProperty
{
    std::string name;
    BoundSignature setter; // empty when read-only
};

struct BoundClass
{
    std::string name;
    std::string base; // empty without one
    std::vector<BoundSignature> constructors;
    std::vector<BoundMethod> methods;       // sorted by name
    std::vector<BoundProperty> properties;  // sorted by name
};

// The overloads of the value at index when it is a function registered with def(); empty otherwise.
std::vector<BoundSignature> boundFunctionAt(lua_State* L, int index);
// The class whose global table is at index; nullopt for any other value.
std::optional<BoundClass> boundClassAt(lua_State* L, int index);
// Pushes the function bound as a method or metamethod of the named class (its own, not inherited),
// or nil.
void pushBoundMethod(lua_State* L, const std::string& className, const std::string& method);
// The class of the object at index (destroyed ones too); empty for any other value.
std::string boundClassNameAt(lua_State* L, int index);

} // namespace Lua
