// The binding layer on a real interpreter of its own (opened and closed per test, so AddressSanitizer
// sees every box and registry freed).
#include "Lua/Binding.h"
#include "Lua/BindingCatalogue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A plain value class without the WeakLinked base, so a script gets copies of it or holds it
// through a shared or weak pointer.
struct Point
{
    int x = 0;
    int y = 0;
    Point() = default;
    Point(int px, int py) : x(px), y(py) {}
    // Returns itself by reference, which MethodReturningItselfKeepsTheScriptsObject relies on.
    Point& Add(const Point& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    int sum() const { return x + y; }
};

// The WeakLinked base lets a script's reference notice that the object is gone. The virtual
// functions make the real type known at run time, so a Circle passed as a Shape can be recognised.
struct Shape : Lua::WeakLinked
{
    virtual ~Shape() = default;
    virtual std::string kind() const { return "shape"; }
    int id = 7;
};

struct Circle : Shape
{
    float radius = 1;
    std::string kind() const override { return "circle"; }
    float diameter() const { return radius * 2; }
};

// An engine-owned object whose plain fields scripts read and write (the layered animation's layers
// and objects are exposed this way).
struct Sprite : Lua::WeakLinked
{
    bool visible = true;
    float angle = 0;
    Point tint;
};

// The three functions share the script name "pick" and differ in argument type or count; the text
// returned tells which one ran.
std::string pickInt(int n) { return "int " + std::to_string(n); }
std::string pickString(const std::string& s) { return "string " + s; }
std::string pickTwo(int a, int b) { return "two " + std::to_string(a + b); }
std::string kindOf(const Shape& s) { return s.kind(); }
float diameterOf(const Circle& c) { return c.diameter(); }
void throwFailure(const std::string& text) { throw std::runtime_error("failed: " + text); }

class LuaBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        // The inner parentheses turn the comma-separated definitions into one expression, so the
        // whole list reaches the index operator as a single argument.
        Lua::module(L)[(
            Lua::def("pick", &pickInt),
            Lua::def("pick", &pickString),
            Lua::def("pick", &pickTwo),
            Lua::def("kindOf", &kindOf),
            Lua::def("diameterOf", &diameterOf),
            Lua::def("throwFailure", &throwFailure),
            Lua::class_<Point>("Point")
                .def(Lua::constructor<>())
                .def(Lua::constructor<int, int>())
                .property("x", &Point::x)
                .property("y", &Point::y)
                .property("sum", &Point::sum)
                .def("Add", &Point::Add)
                .def("__add", [](const Point& a, const Point& b) { return Point(a.x + b.x, a.y + b.y); })
                .def("__sub", [](const Point& a, const Point& b) { return Point(a.x - b.x, a.y - b.y); })
                .def("__mul", [](const Point& a, float f) { return Point(int(a.x * f), int(a.y * f)); })
                .def("__div", [](const Point& a, float f) { return Point(int(a.x / f), int(a.y / f)); })
                .def("__eq", [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; })
                .def("__tostring", [](const Point& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }),
            Lua::class_<Shape>("Shape")
                .def("kind", &Shape::kind)
                .property("id", &Shape::id),
            Lua::class_<Sprite>("Sprite")
                .property("visible", &Sprite::visible)
                .property("angle", &Sprite::angle)
                .property("tint", &Sprite::tint),
            Lua::class_<Circle, Shape>("Circle")
                .def(Lua::constructor<>())
                .def("diameter", &Circle::diameter)
                .property("radius", &Circle::radius)
        )];
    }
    // Closing the state runs the finalizers of all remaining script objects, after the test's
    // local variables are already gone.
    void TearDown() override { lua_close(L); }

    // Runs a chunk; returns "" or the error text.
    std::string run(const std::string& code)
    {
        // A chunk that does not compile stops at the first call, one that fails while running at
        // the second. Either way exactly one error value is left on the stack, and it is popped
        // below.
        if (luaL_loadstring(L, code.c_str()) || lua_pcall(L, 0, 0, 0)) {
            // lua_tostring gives null for an error value that is neither string nor number. The
            // text is copied before the pop because its memory belongs to Lua.
            std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no text)";
            lua_pop(L, 1);
            return error;
        }
        return "";
    }
    std::string global(const char* name)
    {
        lua_getglobal(L, name);
        // Numbers and strings come back as text, while a boolean or an object gives "?". That is
        // why tests check booleans inside the script with assert or tostring.
        std::string text = lua_isnil(L, -1) ? "nil" : (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
        lua_pop(L, 1);
        return text;
    }

    lua_State* L = nullptr;
};

TEST_F(LuaBinding, OverloadsAreChosenByArityAndArgumentTypes)
{
    ASSERT_EQ(run("a = pick(3); b = pick('x'); c = pick(1, 2)"), "");
    EXPECT_EQ(global("a"), "int 3");
    EXPECT_EQ(global("b"), "string x");
    EXPECT_EQ(global("c"), "two 3");

    // A boolean fits neither number nor string, and the error lists every candidate with its
    // parameter types.
    const std::string error = run("pick(true)");
    EXPECT_NE(error.find("No matching overload found, candidates:"), std::string::npos) << error;
    EXPECT_NE(error.find("no overload of 'pick' matches the arguments (boolean)"), std::string::npos) << error;
    EXPECT_NE(error.find("pick(number)"), std::string::npos) << error;
    EXPECT_NE(error.find("pick(string)"), std::string::npos) << error;
    EXPECT_NE(error.find("pick(number, number)"), std::string::npos) << error;

    // Called with '.', the method gets just Point(1, 1) and lacks its second argument. The
    // signature in the message counts the object itself as the first parameter.
    const std::string methodError = run("Point(1, 2).Add(Point(1, 1))"); // '.' instead of ':'
    EXPECT_NE(methodError.find("Point:Add(Point, Point)"), std::string::npos) << methodError;
}

TEST_F(LuaBinding, ConstructorsAndProperties)
{
    // sum is computed on each read: x becomes 3 + 10 = 13, so it gives 13 + 4 = 17.
    ASSERT_EQ(run("p = Point(3, 4); p.x = p.x + 10; x = p.x; s = p.sum; q = Point(); qx = q.x"), "");
    EXPECT_EQ(global("x"), "13");
    EXPECT_EQ(global("s"), "17");
    EXPECT_EQ(global("qx"), "0");

    // sum is bound to a const method without a setter, which makes it read-only.
    EXPECT_NE(run("Point(1, 2).sum = 5").find("property 'sum' of class 'Point' is read-only"), std::string::npos);
    EXPECT_NE(run("Point(1, 2).x = 'text'").find("takes (Point, number), got string"), std::string::npos);
    EXPECT_NE(run("Point(1, 2).nothing = 1").find("class 'Point' has no property 'nothing'"), std::string::npos);
    // Reading an unknown name gives nil, as with a Lua table, while writing one is an error.
    ASSERT_EQ(run("missing = Point(1, 2).nothing"), "");
    EXPECT_EQ(global("missing"), "nil");
    EXPECT_NE(run("Point('a')").find("no overload of 'Point'"), std::string::npos);
}

TEST_F(LuaBinding, InheritanceAndCheckedCasts)
{
    // kind and id are registered on Shape and reached through Circle. kindOf takes a Shape
    // reference and still answers "circle" through the virtual call.
    ASSERT_EQ(run("c = Circle(); c.radius = 2; k = c:kind(); d = c:diameter(); id = c.id;"
                  "viaBase = kindOf(c); viaDerived = diameterOf(c)"),
              "");
    EXPECT_EQ(global("k"), "circle");
    EXPECT_EQ(global("d"), "4");
    EXPECT_EQ(global("id"), "7");
    EXPECT_EQ(global("viaBase"), "circle");
    EXPECT_EQ(global("viaDerived"), "4");

    // A plain Shape is not a Circle: the cast is refused with a clear message.
    Shape shape;
    // The script gets a reference to this local variable, not a copy.
    Lua::pushReference(L, shape);
    lua_setglobal(L, "shape");
    const std::string error = run("diameterOf(shape)");
    EXPECT_NE(error.find("no overload of 'diameterOf' matches the arguments (Shape)"), std::string::npos) << error;
    EXPECT_NE(run("Point(1, 1):Add(shape)").find("matches the arguments (Point, Shape)"), std::string::npos);

    // A Circle handed over as a Shape reference is seen as a Circle.
    Circle circle;
    // The static type is Shape, but diameter is found because the object's real type decides; the
    // default radius 1 gives 2.
    Lua::pushReference(L, static_cast<Shape&>(circle));
    lua_setglobal(L, "asShape");
    ASSERT_EQ(run("dd = asShape:diameter()"), "");
    EXPECT_EQ(global("dd"), "2");
    // Both objects are locals that die before TearDown closes the state, so the globals referring
    // to them are cleared first.
    lua_pushnil(L);
    lua_setglobal(L, "asShape");
    lua_pushnil(L);
    lua_setglobal(L, "shape");
}

TEST_F(LuaBinding, Operators)
{
    ASSERT_EQ(run("s = tostring(Point(1, 2) + Point(3, 4)); d = tostring(Point(5, 5) - Point(1, 2));"
                  "m = tostring(Point(1, 2) * 3); q = tostring(Point(6, 9) / 3);"
                  "e = Point(1, 2) == Point(1, 2); ne = Point(1, 2) == Point(2, 1)"),
              "");
    EXPECT_EQ(global("s"), "4,6");
    EXPECT_EQ(global("d"), "4,3");
    EXPECT_EQ(global("m"), "3,6");
    EXPECT_EQ(global("q"), "2,3");
    // The two equal points are separate objects, so true here comes from __eq and not from
    // identity.
    ASSERT_EQ(run("assert(e == true and ne == false)"), "");

    // Operators are inherited; a class without __tostring prints its name.
    ASSERT_EQ(run("t = tostring(Circle())"), "");
    // Searching backwards from position 0 tests for a prefix; what follows "Circle: " is left
    // open.
    EXPECT_EQ(global("t").rfind("Circle: ", 0), 0u) << global("t");
}

TEST_F(LuaBinding, MethodReturningItselfKeepsTheScriptsObject)
{
    // Add gives back the very object it was called on, so p and r are the same value. With p
    // cleared and garbage collected, r alone keeps it alive, and y still reads 2 + 20 = 22.
    ASSERT_EQ(run("p = Point(1, 2); r = p:Add(Point(10, 20)); same = rawequal(p, r); x = r.x; p = nil; "
                  "collectgarbage(); y = r.y"),
              "");
    EXPECT_EQ(global("x"), "11");
    EXPECT_EQ(global("y"), "22");
    ASSERT_EQ(run("assert(same)"), "");
}

TEST_F(LuaBinding, DestroyedEngineObjectIsALuaErrorNotACrash)
{
    auto circle = std::make_unique<Circle>();
    Lua::pushReference(L, *circle);
    lua_setglobal(L, "c");
    ASSERT_EQ(run("k = c:kind()"), "");
    EXPECT_EQ(global("k"), "circle");

    // The global c still exists in the script. A method call, a property read and passing it as an
    // argument must each find the object gone before touching it.
    circle.reset();
    EXPECT_NE(run("c:kind()").find("attempt to use a destroyed Circle object"), std::string::npos);
    EXPECT_NE(run("local r = c.radius").find("attempt to use a destroyed Circle object"), std::string::npos);
    EXPECT_NE(run("kindOf(c)").find("attempt to use a destroyed Circle object"), std::string::npos);

    // The same through a weak link to a shared object.
    auto shared = std::make_shared<Point>(1, 2);
    // Point has no WeakLinked base, so here the weak pointer does the check. Lua does not share
    // ownership, and resetting the one owner below destroys the point.
    Lua::pushWeak(L, shared);
    lua_setglobal(L, "w");
    ASSERT_EQ(run("wx = w.x"), "");
    EXPECT_EQ(global("wx"), "1");
    shared.reset();
    EXPECT_NE(run("local v = w.x").find("attempt to use a destroyed Point object"), std::string::npos);
}

TEST_F(LuaBinding, FieldPropertiesWriteThroughToAnEngineOwnedObject)
{
    auto sprite = std::make_unique<Sprite>();
    Lua::pushReference(L, *sprite);
    lua_setglobal(L, "s");
    // A value-class field reads as a copy: changing the copy leaves the object alone until the
    // script stores it back.
    ASSERT_EQ(run("s.visible = false; s.angle = 45.5; s.tint = Point(3, 4); t = s.tint; t.x = 99;"
                  "v = tostring(s.visible); a = s.angle"),
              "");
    EXPECT_FALSE(sprite->visible);
    // 45.5 has an exact float value, so it also comes back as the text "45.5" below.
    EXPECT_FLOAT_EQ(sprite->angle, 45.5f);
    // Still 3: the 99 went into the copy t, which was not stored back.
    EXPECT_EQ(sprite->tint.x, 3);
    EXPECT_EQ(sprite->tint.y, 4);
    EXPECT_EQ(global("v"), "false");
    EXPECT_EQ(global("a"), "45.5");
    // No truth-value conversion takes place: a boolean field refuses the number 1.
    EXPECT_NE(run("s.visible = 1").find("takes (Sprite, boolean), got number"), std::string::npos);
    EXPECT_NE(run("s.tint = 5").find("takes (Sprite, Point)"), std::string::npos);

    sprite.reset();
    EXPECT_NE(run("s.angle = 1").find("attempt to use a destroyed Sprite object"), std::string::npos);
    lua_pushnil(L);
    lua_setglobal(L, "s");
}

TEST_F(LuaBinding, SharedHoldersShareOwnershipWithLua)
{
    auto point = std::make_shared<Point>(5, 6);
    std::weak_ptr<Point> watch = point;
    // Lua becomes a second owner, so the point survives the reset of the C++ pointer below.
    Lua::push(L, point);
    lua_setglobal(L, "held");
    point.reset();
    ASSERT_FALSE(watch.expired());

    lua_getglobal(L, "held");
    std::shared_ptr<Point> back = Lua::toShared<Point>(L, -1);
    // Popping is fine at this point because back is an owner of its own.
    lua_pop(L, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->y, 6);
    // This owner has to go before the collection below, or watch would not expire.
    back.reset();

    ASSERT_EQ(run("held = nil; collectgarbage()"), "");
    EXPECT_TRUE(watch.expired());
}

TEST_F(LuaBinding, CppExceptionBecomesLuaError)
{
    const std::string error = run("throwFailure('a long text that needs its own allocation, surely')");
    EXPECT_NE(error.find("failed: a long text that needs its own allocation, surely"), std::string::npos) << error;
    // The script can catch it and carry on.
    ASSERT_EQ(run("ok, message = pcall(throwFailure, 'x'); after = 'ran'"), "");
    ASSERT_EQ(run("assert(ok == false)"), "");
    EXPECT_NE(global("message").find("failed: x"), std::string::npos);
    EXPECT_EQ(global("after"), "ran");
}

// What tools that walk the script interface read back: the functions and classes as bound, found
// from the globals, and nothing for Lua's own functions or plain tables.
TEST_F(LuaBinding, WhatIsBoundIsReadBackFromTheGlobals)
{
    lua_getglobal(L, "pick");
    // Overloads are listed in the order they were registered, each as its parameter types.
    EXPECT_EQ(Lua::boundFunctionAt(L, -1),
              (std::vector<Lua::BoundSignature> {{"number"}, {"string"}, {"number", "number"}}));
    lua_getglobal(L, "print");
    EXPECT_TRUE(Lua::boundFunctionAt(L, -1).empty());
    lua_getglobal(L, "string");
    EXPECT_FALSE(Lua::boundClassAt(L, -1));
    // Drops the three globals looked up so far.
    lua_settop(L, 0);

    lua_getglobal(L, "Circle");
    const std::optional<Lua::BoundClass> circle = Lua::boundClassAt(L, -1);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->name, "Circle");
    EXPECT_EQ(circle->base, "Shape");
    // One constructor with an empty parameter list, which is not the same as no constructor.
    EXPECT_EQ(circle->constructors, (std::vector<Lua::BoundSignature> {{}}));
    // Just the class's own members are listed: kind and id belong to Shape and are reached through
    // base.
    ASSERT_EQ(circle->methods.size(), 1u);
    EXPECT_EQ(circle->methods[0].name, "diameter");
    // The object itself counts as the first parameter, for methods and setters alike.
    EXPECT_EQ(circle->methods[0].overloads, (std::vector<Lua::BoundSignature> {{"Circle"}}));
    ASSERT_EQ(circle->properties.size(), 1u);
    EXPECT_EQ(circle->properties[0].setter, (Lua::BoundSignature {"Circle", "number"}));
    lua_getglobal(L, "Point");
    const std::optional<Lua::BoundClass> point = Lua::boundClassAt(L, -1);
    ASSERT_TRUE(point);
    // sum was registered after x and y yet comes first, so the list does not follow registration
    // order. An empty setter marks a read-only property.
    EXPECT_TRUE(point->properties[0].name == "sum" && point->properties[0].setter.empty());
    lua_settop(L, 0);

    // A method (metamethods too) pushed by name is the callable the objects use.
    ASSERT_EQ(run("c = Circle(); c.radius = 2; p = Point(1, 2)"), "");
    // The function is pushed first and the object after it as its one argument, as lua_pcall
    // expects; radius 2 gives 4.
    Lua::pushBoundMethod(L, "Circle", "diameter");
    lua_getglobal(L, "c");
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0);
    EXPECT_EQ(lua_tonumber(L, -1), 4.0);
    Lua::pushBoundMethod(L, "Point", "__add");
    EXPECT_TRUE(lua_isfunction(L, -1));
    Lua::pushBoundMethod(L, "Circle", "kind"); // inherited, not its own
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_getglobal(L, "c");
    EXPECT_EQ(Lua::boundClassNameAt(L, -1), "Circle");
    // Index 1 still holds the 4 returned by diameter, a number and not a bound object.
    EXPECT_EQ(Lua::boundClassNameAt(L, 1), "");
    lua_settop(L, 0);
}

} // namespace
