#pragma once
// The engine's small binding layer between C++ and Lua 5.1, in the registration style
//
//     Lua::module(L)[(
//         Lua::def("getPeriod", &getPeriod),
//         Lua::class_<IPoint>("IPoint")
//             .def(Lua::constructor<int, int>())
//             .property("x", &IPoint::x)
//             .def("__add", [](const IPoint& a, const IPoint& b) { return a + b; }),
//         Lua::class_<Button, Widget>("Button").def("Press", &Button::Press)
//     )];
//
// (The inner parentheses join the scopes with ","; C++20 deprecates a bare comma inside [].)
//
// How objects live on the Lua side: every object is one userdata "box" naming its class.
// - Values returned by value and objects made by constructors are owned by Lua (std::shared_ptr).
// - std::shared_ptr<T> results share ownership with C++ (the holder type is std::shared_ptr).
// - References (T&, T*) to objects C++ owns are not owned by Lua. When T derives from WeakLinked the
//   box keeps a weak link to it and a script that touches the object after C++ destroyed it gets a
//   Lua error instead of a crash; otherwise (singletons) the object must outlive the state.
// - pushWeak() exposes a shared object without keeping it alive.
//
// Calls: a name may have several overloads; the first whose arity and argument types match the
// Lua arguments runs, and when none matches the error lists the candidates. A std::exception
// thrown by a bound function becomes a Lua error (raised after the catch block has ended, so Lua's
// own unwinding is never caught). A plain lua_CFunction may be bound too; it takes any arguments.
//
// Names starting with "__" (for instance "__add", "__eq", "__tostring") become metamethods.
// Base classes must be registered before the classes derived from them.
#include <lua.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Lua {

// Base of C++-owned objects that scripts may hold by reference: the link expires with the object.
class WeakLinked
{
public:
    WeakLinked() : life(std::make_shared<char>()) {}
    WeakLinked(const WeakLinked&) : WeakLinked() {}
    WeakLinked& operator=(const WeakLinked&) { return *this; }
    std::weak_ptr<void> lifeLink() const { return life; }

private:
    std::shared_ptr<char> life;
};

// An argument that accepts any Lua value (including nil); it names a slot of the caller's stack.
struct Value
{
    lua_State* L = nullptr;
    int index = 0;

    int type() const { return lua_type(L, index); }
    bool isNil() const { return lua_isnoneornil(L, index); }
    void push() const { lua_pushvalue(L, index); }
};

struct no_bases {};

template <class... A>
struct constructor {};

namespace detail {

struct ClassInfo;
struct Overload;

using UpcastFn = void* (*)(void*);
using MatchFn = bool (*)(lua_State*, int first);
using InvokeFn = int (*)(lua_State*, const Overload&, int first);
using DescribeFn = void (*)(lua_State*, std::string& out);

// One bound C++ callable: how many Lua arguments it takes (-1: any), how to check and call it.
struct Overload
{
    int arity = 0;
    MatchFn matches = nullptr;
    InvokeFn invoke = nullptr;
    DescribeFn describe = nullptr; // appends the argument types, for error messages
    alignas(std::max_align_t) std::array<unsigned char, 32> target {}; // the function or member pointer

    template <class F>
    void store(F f)
    {
        static_assert(sizeof(F) <= sizeof(target) && std::is_trivially_copyable_v<F>);
        std::memcpy(target.data(), &f, sizeof f);
    }
    template <class F>
    F load() const
    {
        F f;
        std::memcpy(&f, target.data(), sizeof f);
        return f;
    }
};

// ---- runtime, Binding.cpp ----

enum class Link : std::uint8_t { Owned, WeakShared, WeakToken, Unmanaged };

// Raises "attempt to use a destroyed ..." for an expired weak link.
void* objectAt(lua_State* L, int index, const std::type_info& type);
bool isObjectAt(lua_State* L, int index, const std::type_info& type);
// objectAt without errors: null for another value or a destroyed object.
void* tryObjectAt(lua_State* L, int index, const std::type_info& type);
// The shared owner of the object at index (aliasing the object's pointer as `type`); raises an error
// when the script holds a plain reference that cannot be shared.
std::shared_ptr<void> sharedAt(lua_State* L, int index, const std::type_info& type, void*& object);
// The shared owner, or empty when the value is not a shared `type` (or its owner is gone). No error.
std::shared_ptr<void> trySharedAt(lua_State* L, int index, const std::type_info& type, void*& object);

// A pointer with its static type and, for polymorphic classes, its most derived type: the box takes
// the most derived registered one, so that the derived class's members are reachable.
struct TypedPointer
{
    const std::type_info* type;
    void* object;
    const std::type_info* dynamicType;
    void* dynamicObject;
};

template <class B>
TypedPointer typedPointer(B* p)
{
    if constexpr (std::is_polymorphic_v<B>)
        return {&typeid(B), p, &typeid(*p), dynamic_cast<void*>(p)};
    else
        return {&typeid(B), p, nullptr, nullptr};
}

// For the reference links, a value at stack index 1 that is the same object is pushed again
// (a method returning *this keeps the script's box, and so its ownership).
void pushObject(lua_State* L, const TypedPointer& pointer, std::shared_ptr<void> owner, std::weak_ptr<void> weak,
                Link link);
std::string className(lua_State* L, const std::type_info& type);
[[noreturn]] void argumentError(lua_State* L, int index, const char* expected);

// The registration steps collected by a Scope and run by module(L)[...].
using Action = std::function<void(lua_State*)>;

void registerClass(lua_State* L, const char* name, const std::type_info& type, const std::type_info* base,
                   UpcastFn toBase);
void addMethod(lua_State* L, const std::type_info& type, const char* name, const Overload& overload);
void addConstructor(lua_State* L, const std::type_info& type, const Overload& overload);
void addProperty(lua_State* L, const std::type_info& type, const char* name, const Overload& getter,
                 const Overload* setter);
void addFunction(lua_State* L, const char* name, const Overload& overload);

// ---- conversions between Lua values and C++ types ----

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
constexpr bool isBoundClass = std::is_class_v<T> && !std::is_same_v<T, std::string> && !std::is_same_v<T, Value>
                              && !IsSharedPtr<T>::value;

template <class T, class Enable = void>
struct Converter;

template <class T>
struct Converter<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
{
    static bool match(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T get(lua_State* L, int i)
    {
        const lua_Number n = lua_tonumber(L, i);
        if constexpr (std::is_integral_v<T>) {
            // Clamp first: converting an out-of-range double to an integer is undefined.
            if (!(n > lua_Number(std::numeric_limits<T>::min())))
                return std::numeric_limits<T>::min();
            if (!(n < lua_Number(std::numeric_limits<T>::max())))
                return std::numeric_limits<T>::max();
        }
        return static_cast<T>(n);
    }
    static void push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
    static void describe(lua_State*, std::string& out) { out += "number"; }
};

template <>
struct Converter<bool>
{
    static bool match(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    static bool get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
    static void push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static void describe(lua_State*, std::string& out) { out += "boolean"; }
};

template <>
struct Converter<std::string>
{
    static bool match(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static std::string get(lua_State* L, int i)
    {
        size_t length = 0;
        const char* text = lua_tolstring(L, i, &length);
        return std::string(text, length);
    }
    static void push(lua_State* L, const std::string& v) { lua_pushlstring(L, v.data(), v.size()); }
    static void describe(lua_State*, std::string& out) { out += "string"; }
};

template <>
struct Converter<const char*>
{
    static bool match(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static const char* get(lua_State* L, int i) { return lua_tostring(L, i); }
    static void push(lua_State* L, const char* v)
    {
        if (v)
            lua_pushstring(L, v);
        else
            lua_pushnil(L);
    }
    static void describe(lua_State*, std::string& out) { out += "string"; }
};

template <>
struct Converter<Value>
{
    static bool match(lua_State*, int) { return true; }
    static Value get(lua_State* L, int i) { return Value {L, i}; }
    static void describe(lua_State*, std::string& out) { out += "any"; }
};

// Bound classes by value or reference.
template <class T>
struct Converter<T, std::enable_if_t<isBoundClass<T>>>
{
    static bool match(lua_State* L, int i) { return isObjectAt(L, i, typeid(T)); }
    static T& get(lua_State* L, int i) { return *static_cast<T*>(objectAt(L, i, typeid(T))); }
    template <class V>
    static void push(lua_State* L, V&& v)
    {
        auto owned = std::make_shared<T>(std::forward<V>(v));
        T* object = owned.get();
        pushObject(L, {&typeid(T), object, nullptr, nullptr}, std::move(owned), {}, Link::Owned);
    }
    static void describe(lua_State* L, std::string& out) { out += className(L, typeid(T)); }
};

// Pointers to bound classes: nil is the null pointer.
template <class T>
struct Converter<T*, std::enable_if_t<isBoundClass<std::remove_cv_t<T>>>>
{
    static bool match(lua_State* L, int i) { return lua_isnil(L, i) || isObjectAt(L, i, typeid(Bare<T>)); }
    static T* get(lua_State* L, int i)
    {
        return lua_isnil(L, i) ? nullptr : static_cast<T*>(objectAt(L, i, typeid(Bare<T>)));
    }
    static void describe(lua_State* L, std::string& out) { out += className(L, typeid(Bare<T>)); }
};

template <class T>
struct Converter<std::shared_ptr<T>>
{
    static bool match(lua_State* L, int i) { return lua_isnil(L, i) || isObjectAt(L, i, typeid(Bare<T>)); }
    static std::shared_ptr<T> get(lua_State* L, int i)
    {
        if (lua_isnil(L, i))
            return {};
        void* object = nullptr;
        std::shared_ptr<void> owner = sharedAt(L, i, typeid(Bare<T>), object);
        return std::shared_ptr<T>(std::move(owner), static_cast<T*>(object));
    }
    static void push(lua_State* L, const std::shared_ptr<T>& v)
    {
        if (!v) {
            lua_pushnil(L);
            return;
        }
        using B = Bare<T>;
        pushObject(L, typedPointer(const_cast<B*>(v.get())), std::shared_ptr<void>(v), {}, Link::Owned);
    }
    static void describe(lua_State* L, std::string& out) { out += className(L, typeid(Bare<T>)); }
};

// The weak link a reference to T carries, if any.
template <class T>
void pushRef(lua_State* L, T* object)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    using B = std::remove_cv_t<T>;
    B* p = const_cast<B*>(object);
    std::weak_ptr<void> weak;
    Link link = Link::Unmanaged;
    if constexpr (std::is_base_of_v<WeakLinked, B>) {
        weak = static_cast<const WeakLinked*>(p)->lifeLink();
        link = Link::WeakToken;
    }
    pushObject(L, typedPointer(p), {}, std::move(weak), link);
}

// Pushes a function's result: values by value, class references by reference.
template <class R>
void pushResult(lua_State* L, R&& r)
{
    using B = Bare<R>;
    if constexpr (std::is_pointer_v<B> && isBoundClass<std::remove_cv_t<std::remove_pointer_t<B>>>)
        pushRef(L, r);
    else if constexpr (std::is_lvalue_reference_v<R> && isBoundClass<B>)
        pushRef(L, &r);
    else if constexpr (std::is_same_v<B, char*>)
        Converter<const char*>::push(L, r);
    else
        Converter<B>::push(L, std::forward<R>(r));
}

template <class A>
using ConverterOf = Converter<Bare<A>>;

template <class... A>
bool matchAll([[maybe_unused]] lua_State* L, int first)
{
    [[maybe_unused]] int i = first;
    return (ConverterOf<A>::match(L, i++) && ...);
}

template <class... A>
void describeAll([[maybe_unused]] lua_State* L, [[maybe_unused]] std::string& out)
{
    [[maybe_unused]] bool firstOne = true;
    ((out += firstOne ? "" : ", ", firstOne = false, ConverterOf<A>::describe(L, out)), ...);
}

template <class R, class F, class... A, std::size_t... I>
int callWith([[maybe_unused]] lua_State* L, F&& f, [[maybe_unused]] int first, std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<R>) {
        f(ConverterOf<A>::get(L, first + int(I))...);
        return 0;
    } else {
        pushResult<R>(L, f(ConverterOf<A>::get(L, first + int(I))...));
        return 1;
    }
}

// Free functions (and captureless lambdas, converted to function pointers).
template <class R, class... A>
Overload makeOverload(R (*fn)(A...))
{
    Overload o;
    o.arity = int(sizeof...(A));
    o.matches = &matchAll<A...>;
    o.describe = &describeAll<A...>;
    o.store(fn);
    o.invoke = [](lua_State* L, const Overload& self, int first) -> int {
        auto f = self.load<R (*)(A...)>();
        return callWith<R, decltype(f)&, A...>(L, f, first, std::index_sequence_for<A...> {});
    };
    return o;
}

inline Overload makeOverload(lua_CFunction fn)
{
    Overload o;
    o.arity = -1;
    o.matches = [](lua_State*, int) { return true; };
    o.describe = [](lua_State*, std::string& out) { out += "..."; };
    o.store(fn);
    o.invoke = [](lua_State* L, const Overload& self, int) { return self.load<lua_CFunction>()(L); };
    return o;
}

// Member functions: the object is the first Lua argument.
template <class C, class M, class R, class... A>
Overload makeMemberOverload(M method)
{
    Overload o;
    o.arity = 1 + int(sizeof...(A));
    o.matches = &matchAll<C&, A...>;
    o.describe = &describeAll<C&, A...>;
    o.store(method);
    o.invoke = [](lua_State* L, const Overload& self, int first) -> int {
        C& object = Converter<C>::get(L, first);
        auto call = [&](auto&&... args) -> decltype(auto) { return (object.*(self.load<M>()))(std::forward<decltype(args)>(args)...); };
        return callWith<R, decltype(call)&, A...>(L, call, first + 1, std::index_sequence_for<A...> {});
    };
    return o;
}

template <class C, class R, class... A>
Overload makeOverload(R (C::*m)(A...)) { return makeMemberOverload<C, decltype(m), R, A...>(m); }
template <class C, class R, class... A>
Overload makeOverload(R (C::*m)(A...) const) { return makeMemberOverload<C, decltype(m), R, A...>(m); }
template <class C, class R, class... A>
Overload makeOverload(R (C::*m)(A...) noexcept) { return makeMemberOverload<C, decltype(m), R, A...>(m); }
template <class C, class R, class... A>
Overload makeOverload(R (C::*m)(A...) const noexcept) { return makeMemberOverload<C, decltype(m), R, A...>(m); }

template <class F>
Overload makeCallableOverload(F f)
{
    if constexpr (std::is_member_function_pointer_v<F> || std::is_same_v<F, lua_CFunction>)
        return makeOverload(f);
    else
        return makeOverload(+f); // function pointers stay, captureless lambdas decay
}

template <class T, class... A, std::size_t... I>
std::shared_ptr<T> construct([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, std::index_sequence<I...>)
{
    return std::make_shared<T>(ConverterOf<A>::get(L, first + int(I))...);
}

template <class T, class... A>
Overload makeConstructor()
{
    Overload o;
    o.arity = int(sizeof...(A));
    o.matches = &matchAll<A...>;
    o.describe = &describeAll<A...>;
    o.invoke = [](lua_State* L, const Overload&, int first) -> int {
        std::shared_ptr<T> made = construct<T, A...>(L, first, std::index_sequence_for<A...> {});
        T* object = made.get();
        pushObject(L, {&typeid(T), object, nullptr, nullptr}, std::move(made), {}, Link::Owned);
        return 1;
    };
    return o;
}

// Data members: a read/write property (read-only for const members).
template <class C, class M>
Overload makeDataGetter(M C::*member)
{
    Overload o;
    o.arity = 1;
    o.matches = &matchAll<C&>;
    o.describe = &describeAll<C&>;
    o.store(member);
    o.invoke = [](lua_State* L, const Overload& self, int first) -> int {
        C& object = Converter<C>::get(L, first);
        if constexpr (isBoundClass<M>)
            Converter<M>::push(L, object.*(self.load<M C::*>())); // a copy: safe after the owner dies
        else
            pushResult<const M&>(L, object.*(self.load<M C::*>()));
        return 1;
    };
    return o;
}

template <class C, class M>
Overload makeDataSetter(M C::*member)
{
    Overload o;
    o.arity = 2;
    o.matches = &matchAll<C&, M>;
    o.describe = &describeAll<C&, M>;
    o.store(member);
    o.invoke = [](lua_State* L, const Overload& self, int first) -> int {
        C& object = Converter<C>::get(L, first);
        object.*(self.load<M C::*>()) = ConverterOf<M>::get(L, first + 1);
        return 0;
    };
    return o;
}

} // namespace detail

// A list of registration steps; scopes are joined with "," and run by module(L)[...].
class Scope
{
public:
    Scope() = default;
    explicit Scope(detail::Action action) { actions.push_back(std::move(action)); }

    Scope& operator,(Scope other)
    {
        for (auto& action : other.actions)
            actions.push_back(std::move(action));
        return *this;
    }
    void run(lua_State* L) const
    {
        for (const auto& action : actions)
            action(L);
    }

protected:
    std::vector<detail::Action> actions;
};

// A global function; several def()s of one name are overloads.
template <class F>
Scope def(const char* name, F f)
{
    detail::Overload overload = detail::makeCallableOverload(f);
    std::string n = name;
    return Scope([n, overload](lua_State* L) { detail::addFunction(L, n.c_str(), overload); });
}

// A class; Base (or no_bases) is its one registered base, Holder must be std::shared_ptr<T>.
template <class T, class Base = no_bases, class Holder = std::shared_ptr<T>>
class class_ : public Scope
{
    static_assert(std::is_same_v<Holder, std::shared_ptr<T>>, "objects are held by std::shared_ptr");

public:
    explicit class_(const char* name)
    {
        std::string n = name;
        actions.push_back([n](lua_State* L) {
            if constexpr (std::is_same_v<Base, no_bases>)
                detail::registerClass(L, n.c_str(), typeid(T), nullptr, nullptr);
            else
                detail::registerClass(L, n.c_str(), typeid(T), &typeid(Base),
                                      [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); });
        });
    }

    template <class... A>
    class_& def(constructor<A...>)
    {
        detail::Overload overload = detail::makeConstructor<T, A...>();
        actions.push_back([overload](lua_State* L) { detail::addConstructor(L, typeid(T), overload); });
        return *this;
    }

    // A member function, or a free function / captureless lambda whose first parameter is the object.
    template <class F>
    class_& def(const char* name, F f)
    {
        detail::Overload overload = detail::makeCallableOverload(f);
        std::string n = name;
        actions.push_back([n, overload](lua_State* L) { detail::addMethod(L, typeid(T), n.c_str(), overload); });
        return *this;
    }

    // A data member: read/write (read-only when const).
    template <class C, class M>
        requires(!std::is_function_v<M>)
    class_& property(const char* name, M C::*member)
    {
        detail::Overload getter = detail::makeDataGetter<C, M>(member);
        std::optional<detail::Overload> setter;
        if constexpr (!std::is_const_v<M>)
            setter = detail::makeDataSetter<C, M>(member);
        return addProperty(name, getter, setter);
    }

    // A property through a getter and, optionally, a setter (member functions or free functions).
    template <class G>
    class_& property(const char* name, G getter)
    {
        return addProperty(name, detail::makeCallableOverload(getter), std::nullopt);
    }
    template <class G, class S>
    class_& property(const char* name, G getter, S setter)
    {
        return addProperty(name, detail::makeCallableOverload(getter), detail::makeCallableOverload(setter));
    }

private:
    class_& addProperty(const char* name, detail::Overload getter, std::optional<detail::Overload> setter)
    {
        std::string n = name;
        actions.push_back([n, getter, setter](lua_State* L) {
            detail::addProperty(L, typeid(T), n.c_str(), getter, setter ? &*setter : nullptr);
        });
        return *this;
    }
};

// module(L)[(scope, scope, ...)] runs the registrations on L. (A function, so that the statement
// never reads as the declaration of an array named L.)
class Module
{
public:
    explicit Module(lua_State* state) : L(state) {}
    void operator[](const Scope& scope) const { scope.run(L); }

private:
    lua_State* L;
};

inline Module module(lua_State* L)
{
    return Module(L);
}

// ---- pushing and reading objects outside bound calls ----

// Pushes a value of a bound class, a number, a boolean or a string.
template <class T>
void push(lua_State* L, T&& value)
{
    detail::pushResult<T&&>(L, std::forward<T>(value));
}

// Pushes a reference to a C++-owned object (weakly linked when it derives from WeakLinked).
template <class T>
void pushReference(lua_State* L, T& object)
{
    detail::pushRef(L, &object);
}

// Pushes a part of a shared object (a member, say) that keeps the whole object alive while the
// script holds the part.
template <class T, class Owner>
void pushPart(lua_State* L, const std::shared_ptr<Owner>& owner, T& part)
{
    detail::pushObject(L, detail::typedPointer(&part), std::shared_ptr<void>(owner, &part), {},
                       detail::Link::Owned);
}

// Pushes a shared object without keeping it alive: once C++ drops it, using it is a Lua error.
template <class T>
void pushWeak(lua_State* L, const std::shared_ptr<T>& object)
{
    if (!object) {
        lua_pushnil(L);
        return;
    }
    detail::pushObject(L, detail::typedPointer(object.get()), {}, std::weak_ptr<void>(object),
                       detail::Link::WeakShared);
}

// The value at index is a T (or derived from T), possibly one C++ has destroyed since.
template <class T>
bool isObject(lua_State* L, int index)
{
    return detail::isObjectAt(L, index, typeid(T));
}

// The object at index as T, or null when the value is not one (nil, another type, a destroyed object).
template <class T>
T* toObject(lua_State* L, int index)
{
    return static_cast<T*>(detail::tryObjectAt(L, index, typeid(T)));
}

// The shared owner of the object at index; empty when it is not a shared T (or already gone).
template <class T>
std::shared_ptr<T> toShared(lua_State* L, int index)
{
    void* object = nullptr;
    std::shared_ptr<void> owner = detail::trySharedAt(L, index, typeid(T), object);
    if (!owner)
        return {};
    return std::shared_ptr<T>(std::move(owner), static_cast<T*>(object));
}

// True while a Lua object's finalizer (__gc) runs: code that would start a garbage collection
// (which Lua does not allow re-entering from a finalizer) checks it.
bool inFinalizer();

} // namespace Lua
