/*
 * Exposes C++ classes and functions to Lua. Registration fills a per-state Registry with class
 * descriptions and overload sets, and installs Lua closures that point into it; a call reaches
 * dispatch, which runs the first overload that fits the arguments. C++ objects travel through Lua
 * as userdata boxes that record their class and how their lifetime is tied to the C++ side, and
 * the argument readers unpack them again. A base class must be registered before its derived
 * classes, and a class before its members. The functions at the end read the registered tables
 * back as plain descriptions.
 */
#include "Lua/Binding.h"
#include "Lua/BindingCatalogue.h"

#include "Core/Util/Log.h"

#include <cstdio>
#include <algorithm>
#include <exception>
#include <typeindex>
#include <unordered_map>

namespace Lua {

namespace {
// A count rather than a flag, so that a nested collection does not end the state of the outer one.
int finalizerDepth = 0;
}

bool inFinalizer()
{
    return finalizerDepth > 0;
}

namespace detail {

namespace {

constexpr std::uint32_t kBoxMagic = 0x51444C42;

// Lives inside memory that Lua allocates and frees: pushObject builds it with placement new and
// collectObject runs its destructor, which Lua would not do by itself.
struct ObjectBox
{
    // Tells a box from other userdata of the same size; collectObject clears it so that boxAt
    // refuses a finished box.
    std::uint32_t magic = kBoxMagic;
    // Decides which of owner and weak counts; an Unmanaged box relies on neither.
    Link link = Link::Owned;
    const ClassInfo* cls = nullptr;
    void* object = nullptr;        // the object as cls's C++ type
    std::shared_ptr<void> owner;   // Link::Owned
    std::weak_ptr<void> weak;      // Link::WeakShared and Link::WeakToken
};

// All overloads of one name; `first` is the stack index of the first argument (2 for constructors,
// which Lua calls with the class table first).
struct OverloadSet
{
    std::string name;
    int first = 1;
    // Tried in the order of registration, so a narrower overload must be added before a broader
    // one that also accepts its arguments.
    std::vector<Overload> overloads;
};

struct Property
{
    Overload getter;
    std::optional<Overload> setter;
};

} // namespace

// Boxes, derived classes and Lua closures keep raw pointers to a ClassInfo or to its overload
// sets. Both must keep their address while the state lives, which is why the maps hold them
// through unique_ptr.
struct ClassInfo
{
    std::string name;
    const std::type_info* type = nullptr;
    const ClassInfo* base = nullptr;
    // One step up the base chain. The pointer has to be converted, because a base part can lie at
    // another address than the whole object.
    UpcastFn toBase = nullptr;
    // Both refs are handles from luaL_ref: the first table holds the metamethods, the second the
    // ordinary methods that indexObject searches.
    int metatableRef = LUA_NOREF;
    int methodsRef = LUA_NOREF;
    std::unordered_map<std::string, std::unique_ptr<OverloadSet>> methods; // metamethods included
    std::unordered_map<std::string, Property> properties;
    OverloadSet constructors;
};

namespace {

// Everything registered on one Lua state; deleted with the state.
struct Registry
{
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes;
    std::unordered_map<std::string, std::unique_ptr<OverloadSet>> functions;

    const ClassInfo* find(const std::type_info& type) const
    {
        auto it = classes.find(type);
        return it == classes.end() ? nullptr : it->second.get();
    }
};

// Only its address matters: it is a key in the Lua registry that no other code can hit by
// accident.
char registryKey;

// The registry's __gc. Closures hold raw pointers into the registry, so it may only go when the
// state closes.
int deleteRegistry(lua_State* L)
{
    auto** slot = static_cast<Registry**>(lua_touserdata(L, 1));
    delete *slot;
    *slot = nullptr;
    return 0;
}

// Creates the registry at the first use on a state and leaves the Lua stack as it was.
Registry& registryOf(lua_State* L)
{
    lua_pushlightuserdata(L, &registryKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto** slot = static_cast<Registry**>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (slot && *slot)
        return **slot;

    // The userdata holds just a pointer; its __gc deletes the C++ object, and the entry in the Lua
    // registry keeps it from being collected earlier.
    slot = static_cast<Registry**>(lua_newuserdata(L, sizeof(Registry*)));
    *slot = new Registry;
    lua_newtable(L);
    lua_pushcfunction(L, &deleteRegistry);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushlightuserdata(L, &registryKey);
    // The key was pushed after the value, and lua_rawset wants the key below it.
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
    return **slot;
}

// Reports and returns instead of raising a Lua error, so the remaining registrations still run.
void registrationError(const std::string& text)
{
    std::fprintf(stderr, "Lua binding: %s\n", text.c_str());
    logError("Lua binding", text);
}

ObjectBox* boxAt(lua_State* L, int index)
{
    // The size is compared before the magic is read, so that the read stays inside userdata made
    // by other libraries.
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(ObjectBox))
        return nullptr;
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, index));
    return box->magic == kBoxMagic ? box : nullptr;
}

// An Owned box keeps its object alive itself. For an Unmanaged one nothing can be checked, so the
// C++ side must keep the object alive as long as Lua may use it.
bool isAlive(const ObjectBox& box)
{
    return box.link == Link::Owned || box.link == Link::Unmanaged || !box.weak.expired();
}

// The object as `type`, walking up the base chain; null when `type` is not among its classes.
void* upcast(const ObjectBox& box, const std::type_info& type)
{
    void* object = box.object;
    for (const ClassInfo* c = box.cls; c; c = c->base) {
        if (*c->type == type)
            return object;
        if (!c->base)
            break;
        // For an object boxed as C with bases B and then A, a request for A converts C to B and
        // then B to A.
        object = c->toBase(object);
    }
    return nullptr;
}

// Compares types without converting the object pointer, so it can also be asked about a destroyed
// object.
bool hasClass(const ObjectBox& box, const std::type_info& type)
{
    for (const ClassInfo* c = box.cls; c; c = c->base)
        if (*c->type == type)
            return true;
    return false;
}

// The address of the object's topmost base, a common value for boxes that name the same object by
// different classes of one chain.
void* rootObject(const ObjectBox& box)
{
    void* object = box.object;
    for (const ClassInfo* c = box.cls; c->base; c = c->base)
        object = c->toBase(object);
    return object;
}

std::string typeNameAt(lua_State* L, int index)
{
    if (const ObjectBox* box = boxAt(L, index))
        return box->cls->name;
    return luaL_typename(L, index);
}

[[noreturn]] void raise(lua_State* L, const std::string& text)
{
    // Level 1 is the caller of the running C function, so the message starts with the script's
    // position. An empty string is pushed when there is none, so two values are there to join.
    luaL_where(L, 1);
    lua_pushlstring(L, text.data(), text.size());
    lua_concat(L, 2);
    lua_error(L);
    std::terminate(); // lua_error does not return
}

[[noreturn]] void raiseDestroyed(lua_State* L, const ObjectBox& box)
{
    raise(L, "attempt to use a destroyed " + box.cls->name + " object");
}

// Runs one overload; a std::exception becomes a Lua error, raised once the catch block is over.
int invokeGuarded(lua_State* L, const Overload& overload, int first)
{
    // Holds a copy of the message, because the exception is gone after its catch block. Exceptions
    // not derived from std::exception pass through.
    std::string failure;
    try {
        return overload.invoke(L, overload, first);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    raise(L, failure);
}

// Scripts written for the original binding library look for its opening words; the candidates
// follow, then what the call passed.
[[noreturn]] void raiseNoMatch(lua_State* L, const OverloadSet& set)
{
    std::string text = "No matching overload found, candidates:";
    for (const Overload& o : set.overloads) {
        text += "\n  " + set.name + "(";
        o.describe(L, text);
        text += ")";
    }
    text += "\nno overload of '" + set.name + "' matches the arguments (";
    // Starts at the first real argument, so a constructor's class table is not listed; a call with
    // 3 and "a" ends in "(number, string)".
    for (int i = set.first; i <= lua_gettop(L); ++i)
        text += (i > set.first ? ", " : "") + typeNameAt(L, i);
    text += ")";
    raise(L, text);
}

int dispatch(lua_State* L)
{
    const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(1)));
    // A constructor called with two arguments has three values on the stack and first = 2, which
    // gives 3 - 2 + 1 = 2. For a method the object itself counts as an argument.
    const int count = lua_gettop(L) - set->first + 1;
    // A negative arity accepts any number of arguments and leaves the decision to matches.
    for (const Overload& o : set->overloads)
        if ((o.arity == count || o.arity < 0) && o.matches(L, set->first))
            return invokeGuarded(L, o, set->first);
    raiseNoMatch(L, *set);
}

// The closure refers to the set and does not copy it, so overloads added later are found by the
// same Lua function.
void pushDispatcher(lua_State* L, OverloadSet* set)
{
    lua_pushlightuserdata(L, set);
    lua_pushcclosure(L, &dispatch, 1);
}

// Searches from the derived class upwards, so a derived property hides a base one of the same
// name. The owner is written only when something is found.
const Property* findProperty(const ClassInfo* cls, const std::string& name, const ClassInfo** owner)
{
    for (const ClassInfo* c = cls; c; c = c->base) {
        auto it = c->properties.find(name);
        if (it != c->properties.end()) {
            *owner = c;
            return &it->second;
        }
    }
    return nullptr;
}

// __index: methods of the class and its bases, then properties.
int indexObject(lua_State* L)
{
    const ObjectBox* box = boxAt(L, 1);
    if (!box || lua_type(L, 2) != LUA_TSTRING)
        return 0;
    for (const ClassInfo* c = box->cls; c; c = c->base) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, c->methodsRef);
        lua_pushvalue(L, 2);
        lua_rawget(L, -2);
        if (!lua_isnil(L, -1))
            return 1;
        // Drops the nil and the methods table before the next base is tried.
        lua_pop(L, 2);
    }
    const ClassInfo* owner = nullptr;
    const Property* property = findProperty(box->cls, lua_tostring(L, 2), &owner);
    // Reading an unknown name gives nil, while writing one is an error in newIndexObject.
    if (!property)
        return 0;
    // Removes the key, so that the getter sees the object as its only argument.
    lua_settop(L, 1);
    return invokeGuarded(L, property->getter, 1);
}

// __newindex: only properties with a setter can be written.
int newIndexObject(lua_State* L)
{
    const ObjectBox* box = boxAt(L, 1);
    const std::string name = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "?";
    const ClassInfo* owner = nullptr;
    const Property* property = box ? findProperty(box->cls, name, &owner) : nullptr;
    if (!property)
        raise(L, "class '" + (box ? box->cls->name : std::string("?")) + "' has no property '" + name + "'");
    if (!property->setter)
        raise(L, "property '" + name + "' of class '" + owner->name + "' is read-only");
    // The stack held object, key, value; without the key the setter finds the object at 1 and the
    // value at 2, like a method with one argument.
    lua_remove(L, 2);
    if (!property->setter->matches(L, 1)) {
        std::string expected;
        property->setter->describe(L, expected);
        raise(L, "property '" + name + "' of class '" + owner->name + "' takes (" + expected + "), got "
                     + typeNameAt(L, 2));
    }
    return invokeGuarded(L, *property->setter, 1);
}

// Counts the finalizer depth around the destructor, so that C++ code run by it can ask
// inFinalizer.
int collectObject(lua_State* L)
{
    if (ObjectBox* box = boxAt(L, 1)) {
        ++finalizerDepth;
        box->~ObjectBox(); // may run the destructor of the last owner of a C++ object
        --finalizerDepth;
        box->magic = 0;
    }
    return 0;
}

// Uses only the stored name and pointer value, so a destroyed object can still be printed.
int objectToString(lua_State* L)
{
    const ObjectBox* box = boxAt(L, 1);
    char address[32];
    std::snprintf(address, sizeof address, "%p", box ? box->object : nullptr);
    lua_pushstring(L, ((box ? box->cls->name : std::string("?")) + ": " + address).c_str());
    return 1;
}

// Two boxes of one object are equal.
int objectEquals(lua_State* L)
{
    const ObjectBox* a = boxAt(L, 1);
    const ObjectBox* b = boxAt(L, 2);
    lua_pushboolean(L, a && b && rootObject(*a) == rootObject(*b));
    return 1;
}

// A function of its own, because boundClassAt recognises a class table by this address in __call.
// The upvalue that dispatch reads is still that of the running closure.
int constructObject(lua_State* L)
{
    return dispatch(L);
}

ClassInfo* classFor(lua_State* L, const std::type_info& type)
{
    return const_cast<ClassInfo*>(registryOf(L).find(type));
}

// "__add" qualifies, while "__" alone is too short.
bool isMetamethodName(const std::string& name)
{
    return name.size() > 2 && name[0] == '_' && name[1] == '_';
}

} // namespace

// ---- registration ----

void registerClass(lua_State* L, const char* name, const std::type_info& type, const std::type_info* base,
                   UpcastFn toBase)
{
    Registry& registry = registryOf(L);
    if (registry.find(type)) {
        registrationError(std::string("class '") + name + "' is registered twice; the first one stays");
        return;
    }
    const ClassInfo* baseInfo = base ? registry.find(*base) : nullptr;
    // Both the upward conversion and the copied operators need the base's finished entry, so it
    // cannot be filled in later.
    if (base && !baseInfo) {
        registrationError(std::string("the base class of '") + name + "' must be registered first");
        return;
    }

    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = &type;
    info->base = baseInfo;
    info->toBase = toBase;
    info->constructors.name = name;
    info->constructors.first = 2;

    lua_newtable(L); // the objects' metatable
    const luaL_Reg metamethods[] = {{"__index", &indexObject},   {"__newindex", &newIndexObject},
                                    {"__gc", &collectObject},    {"__tostring", &objectToString},
                                    {"__eq", &objectEquals},     {nullptr, nullptr}};
    for (const luaL_Reg* m = metamethods; m->name; ++m) {
        lua_pushcfunction(L, m->func);
        lua_setfield(L, -2, m->name);
    }
    // Lua looks operators up in the object's own metatable and not through __index, so they are
    // copied. The copy is made once: an operator added to the base after this point does not reach
    // the derived class.
    if (baseInfo) { // operators are inherited
        for (const auto& [methodName, set] : baseInfo->methods) {
            if (!isMetamethodName(methodName))
                continue;
            lua_rawgeti(L, LUA_REGISTRYINDEX, baseInfo->metatableRef);
            lua_getfield(L, -1, methodName.c_str());
            // The new metatable lies at -3 here, below the base's metatable and the operator,
            // which this call pops.
            lua_setfield(L, -3, methodName.c_str());
            lua_pop(L, 1);
        }
    }
    info->metatableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_newtable(L);
    info->methodsRef = luaL_ref(L, LUA_REGISTRYINDEX);

    // The global class table: calling it constructs an object.
    lua_newtable(L);
    lua_newtable(L);
    // Moving the unique_ptr into the map below does not move the ClassInfo, so this address stays
    // valid.
    lua_pushlightuserdata(L, &info->constructors);
    lua_pushcclosure(L, &constructObject, 1);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, -2);
    lua_setglobal(L, name);

    registry.classes.emplace(type, std::move(info));
}

void addMethod(lua_State* L, const std::type_info& type, const char* name, const Overload& overload)
{
    ClassInfo* cls = classFor(L, type);
    if (!cls) {
        registrationError(std::string("method '") + name + "' of an unregistered class");
        return;
    }
    std::unique_ptr<OverloadSet>& set = cls->methods[name];
    // The first overload of a name creates the set and installs its one Lua function; later ones
    // are only appended.
    if (!set) {
        set = std::make_unique<OverloadSet>();
        set->name = cls->name + ":" + name;
        const bool meta = isMetamethodName(name);
        if (meta)
            set->name = cls->name + "." + name;
        // Operators go where Lua itself looks for them, other methods where indexObject does.
        lua_rawgeti(L, LUA_REGISTRYINDEX, meta ? cls->metatableRef : cls->methodsRef);
        pushDispatcher(L, set.get());
        lua_setfield(L, -2, name);
        lua_pop(L, 1);
    }
    set->overloads.push_back(overload);
}

// Needs no work on Lua tables, since registerClass already made the class callable. A class
// without constructors answers a call with the no-match error.
void addConstructor(lua_State* L, const std::type_info& type, const Overload& overload)
{
    if (ClassInfo* cls = classFor(L, type))
        cls->constructors.overloads.push_back(overload);
    else
        registrationError("a constructor of an unregistered class");
}

void addProperty(lua_State* L, const std::type_info& type, const char* name, const Overload& getter,
                 const Overload* setter)
{
    ClassInfo* cls = classFor(L, type);
    if (!cls) {
        registrationError(std::string("property '") + name + "' of an unregistered class");
        return;
    }
    // A second registration of the name replaces the getter; when it brings no setter, an earlier
    // setter stays.
    Property& property = cls->properties[name];
    property.getter = getter;
    if (setter)
        property.setter = *setter;
}

void addFunction(lua_State* L, const char* name, const Overload& overload)
{
    std::unique_ptr<OverloadSet>& set = registryOf(L).functions[name];
    if (!set) {
        set = std::make_unique<OverloadSet>();
        set->name = name;
        pushDispatcher(L, set.get());
        lua_setglobal(L, name);
    }
    set->overloads.push_back(overload);
}

// ---- objects ----

void* objectAt(lua_State* L, int index, const std::type_info& type)
{
    const ObjectBox* box = boxAt(L, index);
    if (!box)
        argumentError(L, index, className(L, type).c_str());
    // Checked before upcast, so that no conversion is run on a pointer to a destroyed object.
    if (!isAlive(*box))
        raiseDestroyed(L, *box);
    void* object = upcast(*box, type);
    if (!object)
        argumentError(L, index, className(L, type).c_str());
    return object;
}

bool isObjectAt(lua_State* L, int index, const std::type_info& type)
{
    const ObjectBox* box = boxAt(L, index);
    return box && hasClass(*box, type); // a destroyed object still matches: using it raises the clear error
}

// Returns null where objectAt raises an error: no box, a destroyed object or another class.
void* tryObjectAt(lua_State* L, int index, const std::type_info& type)
{
    const ObjectBox* box = boxAt(L, index);
    return box && isAlive(*box) ? upcast(*box, type) : nullptr;
}

std::shared_ptr<void> trySharedAt(lua_State* L, int index, const std::type_info& type, void*& object)
{
    const ObjectBox* box = boxAt(L, index);
    if (!box || !hasClass(*box, type))
        return {};
    // Stays empty for WeakToken and Unmanaged boxes even while their object lives, because they
    // hold nothing that could share ownership. The object parameter is set only together with a
    // non-empty result.
    std::shared_ptr<void> owner;
    if (box->link == Link::Owned)
        owner = box->owner;
    else if (box->link == Link::WeakShared)
        owner = box->weak.lock();
    if (owner)
        object = upcast(*box, type);
    return owner;
}

std::shared_ptr<void> sharedAt(lua_State* L, int index, const std::type_info& type, void*& object)
{
    std::shared_ptr<void> owner = trySharedAt(L, index, type, object);
    if (owner)
        return owner;
    // Sharing failed, and the checks now find the reason for the message: wrong type, destroyed
    // object, or an object that cannot be shared.
    const ObjectBox* box = boxAt(L, index);
    if (!box || !hasClass(*box, type))
        argumentError(L, index, className(L, type).c_str());
    if (!isAlive(*box))
        raiseDestroyed(L, *box);
    raise(L, "a reference to a " + box->cls->name + " owned by the engine cannot be shared");
}

void pushObject(lua_State* L, const TypedPointer& pointer, std::shared_ptr<void> owner, std::weak_ptr<void> weak,
                Link link)
{
    Registry& registry = registryOf(L);
    const ClassInfo* cls = nullptr;
    void* object = nullptr;
    // The dynamic type is tried first, so a base pointer to a registered derived object offers the
    // derived methods in Lua. With an unregistered derived class the declared type is used.
    if (pointer.dynamicType && (cls = registry.find(*pointer.dynamicType)))
        object = pointer.dynamicObject;
    else if ((cls = registry.find(*pointer.type)))
        object = pointer.object;
    else
        raise(L, std::string("no class is registered for the C++ type ") + pointer.type->name());

    // A method that returns a reference to its own object gets the same userdata back. A new box
    // would not own the object, so a chained call could outlive the box that does.
    if (link == Link::WeakToken || link == Link::Unmanaged) {
        const ObjectBox* self = boxAt(L, 1);
        if (self && isAlive(*self) && upcast(*self, *pointer.type) == pointer.object) {
            lua_pushvalue(L, 1);
            return;
        }
    }

    auto* box = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
    new (box) ObjectBox;
    box->link = link;
    box->cls = cls;
    box->object = object;
    box->owner = std::move(owner);
    box->weak = std::move(weak);
    // The metatable comes last: it brings __gc, which must find a fully built box.
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatableRef);
    lua_setmetatable(L, -2);
}

std::string className(lua_State* L, const std::type_info& type)
{
    const ClassInfo* cls = registryOf(L).find(type);
    return cls ? cls->name : std::string("unregistered C++ type");
}

// Gives, for example, "argument 2: number expected, got nil".
void argumentError(lua_State* L, int index, const char* expected)
{
    raise(L, "argument " + std::to_string(index) + ": " + expected + " expected, got " + typeNameAt(L, index));
}

} // namespace detail

// ---- what a state has bound ----

namespace {

using detail::ClassInfo;
using detail::Overload;
using detail::OverloadSet;

BoundSignature signatureOf(lua_State* L, const Overload& overload)
{
    std::string text;
    overload.describe(L, text);
    BoundSignature parameters;
    // Splits the described parameters at ", ": in "number, string" the comma is at 6, so the next
    // part starts at 8. An empty text means no parameters and skips the loop.
    for (std::size_t start = 0; !text.empty() && start <= text.size();) {
        const std::size_t comma = text.find(", ", start);
        parameters.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    return parameters;
}

std::vector<BoundSignature> signaturesOf(lua_State* L, const OverloadSet& set)
{
    std::vector<BoundSignature> all;
    for (const Overload& o : set.overloads)
        all.push_back(signatureOf(L, o));
    return all;
}

// A linear search, because the map is keyed by C++ type and not by Lua name.
const ClassInfo* classNamed(lua_State* L, const std::string& name)
{
    for (const auto& [type, info] : detail::registryOf(L).classes)
        if (info->name == name)
            return info.get();
    return nullptr;
}

} // namespace

std::vector<BoundSignature> boundFunctionAt(lua_State* L, int index)
{
    // Only closures made by pushDispatcher run dispatch, so the address identifies them and their
    // first upvalue is an overload set.
    if (lua_tocfunction(L, index) != &detail::dispatch || !lua_getupvalue(L, index, 1))
        return {};
    const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return set ? signaturesOf(L, *set) : std::vector<BoundSignature> {};
}

std::optional<BoundClass> boundClassAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TTABLE || !lua_getmetatable(L, index))
        return std::nullopt;
    lua_getfield(L, -1, "__call");
    const bool isClass = lua_tocfunction(L, -1) == &detail::constructObject && lua_getupvalue(L, -1, 1);
    const auto* constructors = isClass ? static_cast<const OverloadSet*>(lua_touserdata(L, -1)) : nullptr;
    // Three values are left for a class (metatable, __call, upvalue), two otherwise, as the
    // upvalue was then not pushed.
    lua_pop(L, isClass ? 3 : 2);
    const ClassInfo* info = constructors ? classNamed(L, constructors->name) : nullptr;
    if (!info)
        return std::nullopt;
    BoundClass bound;
    bound.name = info->name;
    bound.base = info->base ? info->base->name : std::string();
    bound.constructors = signaturesOf(L, info->constructors);
    for (const auto& [name, set] : info->methods)
        bound.methods.push_back({name, signaturesOf(L, *set)});
    // A read-only property is listed with an empty signature.
    for (const auto& [name, property] : info->properties)
        bound.properties.push_back({name, property.setter ? signatureOf(L, *property.setter) : BoundSignature {}});
    // The unordered maps have no fixed order; sorting makes the result repeatable.
    std::sort(bound.methods.begin(), bound.methods.end(), [](auto& a, auto& b) { return a.name < b.name; });
    std::sort(bound.properties.begin(), bound.properties.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return bound;
}

// Pushes exactly one value in either case, nil for an unknown class or method. Base classes are
// not searched.
void pushBoundMethod(lua_State* L, const std::string& className, const std::string& method)
{
    const ClassInfo* info = classNamed(L, className);
    if (!info || !info->methods.count(method)) {
        lua_pushnil(L);
        return;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, detail::isMetamethodName(method) ? info->metatableRef : info->methodsRef);
    lua_getfield(L, -1, method.c_str());
    lua_remove(L, -2);
}

// Gives the empty string for a value that is not a box; a destroyed object still has its class
// name.
std::string boundClassNameAt(lua_State* L, int index)
{
    const detail::ObjectBox* box = detail::boxAt(L, index);
    return box ? box->cls->name : std::string();
}

} // namespace Lua
