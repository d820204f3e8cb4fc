/*
 * Assembles the engine's whole script interface and installs it in a Lua state. Each builder
 * returns a Scope describing a group of classes or free functions; RegisterEngineApi joins these
 * with the scopes of other modules, registers them in one go, and then sets the globals through
 * which scripts reach the engine's shared objects. Plain members are bound directly, lambdas adapt
 * static functions and optional arguments, and raw Lua functions serve where the result has to be
 * pushed by hand. Free functions look up the application or the resource manager when called, not
 * when registered.
 */
#include "Lua/ScriptInterface.h"

#include "Anim/Layered/LayeredAnimation.h"
#include "Core/App/Application.h"
#include "Core/App/Message.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/App/TimeMachine.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/App/VariableSet.h"
#include "Core/App/Window.h"
#include "Lua/Binding.h"
#include "Lua/ControllerBindings.h"
#include "Lua/LuaThread.h"
#include "Lua/ScreenBindings.h"
#include "Auvo/ManagerBindings.h"
#include "Effects/EffectsBindings.h"
#include "math/Color.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/MathUtils.h"
#include "math/SplinePath.h"
#include "math/Vector3.h"

#include <cmath>
#include <stdexcept>

namespace Lua {

namespace {

using Spline = SplinePath<float>;

// IPoint's Add changes the point it is called on, while + and - leave both operands alone and
// produce a new point. With p = (1, 2) and q = (3, 4), p + q gives (4, 6) and p stays (1, 2), but
// p:Add(q) turns p itself into (4, 6).
Scope valueTypes()
{
    return (
        class_<Spline>("Spline")
            .def(constructor<>())
            .def("addKey", &Spline::addKey)
            .def("getFrame", &Spline::getFrame)
            .def("getGlobalFrame", &Spline::getGlobalFrame)
            .def("getGradient", &Spline::getGradient)
            .def("getSectors", &Spline::getSectors)
            .def("CalculateGradient", &Spline::CalculateGradient)
            .def("Clear", &Spline::Clear),
        class_<IPoint>("IPoint")
            .def(constructor<int, int>())
            .property("x", &IPoint::x)
            .property("y", &IPoint::y)
            .def("Add", [](IPoint& p, const IPoint& other) -> IPoint& { return p = p + other; })
            .def("__add", [](const IPoint& a, const IPoint& b) { return a + b; })
            .def("__sub", [](const IPoint& a, const IPoint& b) { return a - b; }),
        class_<Color>("Color")
            .def(constructor<std::uint8_t, std::uint8_t, std::uint8_t>())
            .def(constructor<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>()));
}

// The message's own set, kept alive with the message while a script holds it.
int messageVariables(lua_State* L)
{
    Message* message = toObject<Message>(L, 1);
    // The branches below dereference message, so this relies on argumentError not returning.
    if (!message)
        detail::argumentError(L, 1, "Message");
    // With a shared owner, the set is pushed as a part of the message, so holding the set holds
    // the message too. Without one there is no ownership to share, and the set goes out as a
    // reference.
    if (std::shared_ptr<Message> owner = toShared<Message>(L, 1))
        pushPart(L, owner, owner->getVariables());
    else
        pushReference(L, message->getVariables());
    return 1;
}

// Both forms of "is" share one script name and are told apart by their arguments; the casts select
// the C++ overload for each. The message manager's functions are static, so their lambdas ignore
// the object that a call such as messageManager:putMessage(m) passes first. VariableSet has to be
// registered from here before screenClasses() runs, since that adds the widget accessors to the
// existing class.
Scope messages()
{
    using Core::MessageManagerImpl;
    using Core::TimeMachine;
    return (
        class_<Message>("Message")
            .def(constructor<std::string>())
            .def(constructor<std::string, std::string>())
            .def(constructor<std::string, int>())
            .def(constructor<std::string, std::string, int>())
            .def("is", static_cast<bool (Message::*)(const std::string&) const>(&Message::is))
            .def("is", static_cast<bool (Message::*)(const std::string&, const std::string&) const>(&Message::is))
            .def("getVariables", &messageVariables)
            .def("getIntegerParam", &Message::getIntegerParam)
            .def("getData", &Message::getData)
            .def("getPublisher", &Message::getPublisher)
            .def("getTargetLayer", &Message::getTargetLayer)
            .def("setTargetLayer", &Message::setTargetLayer),
        class_<VariableSet>("VariableSet")
            .def(constructor<>())
            .def("findName", &VariableSet::findName)
            .def("eraseName", &VariableSet::eraseName)
            .def("reset", &VariableSet::reset)
            .def("setBool", &VariableSet::setBool)
            .def("setInt", &VariableSet::setInt)
            .def("setFloat", &VariableSet::setFloat)
            .def("setString", &VariableSet::setString)
            .def("setColor", &VariableSet::setColor)
            .def("setPoint", &VariableSet::setPoint)
            .def("setVector3", &VariableSet::setVector3)
            .def("getBool", &VariableSet::getBool)
            .def("getInt", &VariableSet::getInt)
            .def("getFloat", &VariableSet::getFloat)
            .def("getString", &VariableSet::getString)
            .def("getColor", &VariableSet::getColor)
            .def("getPoint", &VariableSet::getPoint)
            .def("getVector3", &VariableSet::getVector3),
            // "setWidget" and "getWidget" join when widgets are bound.
        class_<MessageManagerImpl>("MessageManager")
            .def("putMessage", [](MessageManagerImpl&, const Message& m) { MessageManagerImpl::putMessage(m); })
            .def("ClearAll", [](MessageManagerImpl&) { MessageManagerImpl::ClearAll(); }),
        class_<TimeMachine>("TimeMachine")
            .def("doString", &TimeMachine::doString)
            .def("doMessage", &TimeMachine::doMessage)
            .def("cancelJob", &TimeMachine::cancelJob)
            .def("getState", &TimeMachine::getState));
}

// Lua hands operands to a metamethod in the order they are written, so scaling is vector first: v
// * 2 fits the "__mul" signature, 2 * v does not. The operators return new vectors and leave their
// operands unchanged. An FPoint can also be built from an IPoint, which turns whole coordinates
// into fractional ones.
Scope vectors()
{
    using math::Vector3;
    return (
        class_<Vector3>("Vector3")
            .def(constructor<Vector3>())
            .def(constructor<float, float, float>())
            .property("x", &Vector3::x)
            .property("y", &Vector3::y)
            .property("z", &Vector3::z)
            .def("Length", &Vector3::Length)
            .def("Distance", &Vector3::Distance)
            .def("Normalize", [](Vector3& v) -> Vector3& {
                // Normalizes in place: the script's own vector changes, and the reference returned
                // allows further calls on it.
                v.Normalize();
                return v;
            })
            .def("__add", [](const Vector3& a, const Vector3& b) { return a + b; })
            .def("__sub", [](const Vector3& a, const Vector3& b) { return a - b; })
            .def("__mul", [](const Vector3& v, float f) { return v * f; })
            .def("__div", [](const Vector3& v, float f) { return v / f; }),
        class_<FPoint>("FPoint")
            .def(constructor<IPoint>())
            .def(constructor<FPoint>())
            .def(constructor<float, float>())
            .property("x", &FPoint::x)
            .property("y", &FPoint::y));
}

// A raw Lua function, because PushLocal returns nothing to C++ and leaves its value on the Lua
// stack instead.
int pushLocal(lua_State* L)
{
    LuaThread* thread = toObject<LuaThread>(L, 1);
    // thread is used unchecked below, so this relies on argumentError not returning.
    if (!thread)
        detail::argumentError(L, 1, "LuaThread");
    thread->PushLocal(L);
    // PushLocal pushes exactly one value on each path, nil once the coroutine is released, so the
    // count is 1.
    return 1;
}

// The wait calls only set times; the script still has to yield. WaitAdd keeps a steady rhythm: a
// thread that waited 1 second and is resumed after 1.25 has its wait time at -0.25, so WaitAdd(1)
// leaves 0.75 to wait, where Wait(1) would leave a full second. A script may terminate the thread
// it runs in: the coroutine is then released when its current resume returns. SpawnLuaThread and
// Thread can return a null pointer, for a nil body or when no script thread is running.
Scope scriptThreads()
{
    using Ptr = std::shared_ptr<LuaThread>;
    return (
        class_<LuaThreadManager>("LuaThreadManager")
            .def("isEmpty", &LuaThreadManager::isEmpty)
            .def("TerminateAll", &LuaThreadManager::TerminateAll)
            .def("Pause", &LuaThreadManager::Pause)
            .def("Unpause", &LuaThreadManager::Unpause),
        class_<LuaThread>("LuaThread")
            .def("Wait", &LuaThread::Wait)
            .def("WaitAdd", &LuaThread::WaitAdd)
            .def("SetWait", &LuaThread::SetWait)
            .def("ResetWait", &LuaThread::ResetWait)
            .def("isFinished", &LuaThread::isFinished)
            .def("Update", &LuaThread::Update)
            .def("Local", &pushLocal)
            .def("hasChildren", &LuaThread::hasChildren)
            .def("Pause", &LuaThread::Pause)
            .def("Unpause", &LuaThread::Unpause)
            .def("PauseChildren", &LuaThread::Pause)
            .def("UnpauseChildren", &LuaThread::Unpause)
            .def("Terminate", &LuaThread::Terminate)
            .def("TerminateChildren", &LuaThread::TerminateChildren)
            .def("Attach", &LuaThread::Attach)
            .def("Detach", &LuaThread::Detach)
            .def("DetachChildren", &LuaThread::DetachChildren)
            .def("GetPtr", &LuaThread::GetPtr)
            .def("__tostring", &LuaThread::Description),
        def("SpawnLuaThread", [](Value body) -> Ptr { return LuaThread::Spawn(body.L, body.index, 0); }),
        def("SpawnLuaThread", [](Value body, Value local) -> Ptr {
            // Both indices refer to the state of the call, so body.L serves for the two values.
            // Spawn swaps them when the body is a table and the other value is neither a table nor
            // nil, so scripts may pass them in either order. The one-argument form passes 0, which
            // means no local table.
            return LuaThread::Spawn(body.L, body.index, local.index);
        }),
        def("RunLuaThread", [](Value body) { LuaThread::Run(body.L, body.index, 0); }),
        def("RunLuaThread", [](Value body, Value local) { LuaThread::Run(body.L, body.index, local.index); }),
        def("Thread", []() -> Ptr { return LuaThread::Running(); }));
}

Core::ResourceManagerImpl& resources() { return Core::ResourceManagerImpl::instance(); }

// The frame timer stands still while the window changes mode, so the switch is no frame time.
void switchWindowMode(int windowed)
{
    // Read at each call, so scripts may call this before the application or its window exists.
    Core::Application* app = Core::application;
    // Returns before the timer is touched, so a call without a window never leaves it paused.
    if (!app || !app->getWindow())
        return;
    app->getTimer().pause();
    app->getWindow()->setWindowed(windowed);
    app->getTimer().resume();
}

// "LoadText"/"ReloadText": the OpenDocument table first, the Excel one when that read nothing.
bool loadTextTable(const std::string& file, bool reload)
{
    // The second loader runs only when the first returns false; the result is true as soon as one
    // of them succeeds. Both get the same file and reload flag.
    return resources().LoadTextOds(file, reload) || resources().LoadTextXml(file, reload);
}

float getPeriod(float a, float b)
{
    // The remainder of a / b, with the sign of a because trunc rounds toward zero. getPeriod(7.5,
    // 2) is 7.5 - 2 * 3 = 1.5, and getPeriod(-7.5, 2) is -7.5 + 2 * 3 = -1.5. A zero b gives NaN,
    // not an error.
    return a - b * std::trunc(a / b);
}

// Functions that scripts call without an object. Those that use the application do nothing while
// there is none, so a script can run before it is created. ResetSplash has no effect and DebugMode
// answers false, but both exist, so a script that calls them does not fail on a nil value.
Scope freeFunctions()
{
    using Core::application;
    return (
        def("SetMaxFps", [](int n) {
            // application is a namespace variable, so the lambda sees its current value at each
            // call and not the one at registration.
            if (application)
                application->setMaxFps(n);
        }),
        def("SetCustomCursor", [](bool enabled) {
            if (application)
                application->customCursorEnabled = enabled;
        }),
        def("ResetSplash", [] {}),
        def("getPeriod", &getPeriod),
        def("ease", [](float t, float accel, float decel) { return ease(t, accel, decel); }),
        def("lerp", [](float a, float b, float t) { return lerp(a, b, t); }),
        def("StopApplication", [] {
            if (application)
                application->Stop();
        }),
        def("CloseApplication", [] {
            if (application)
                application->CloseWindow();
        }),
        def("SetWindowedMode", [] { switchWindowMode(1); }),
        def("SetFullscreenMode", [] { switchWindowMode(0); }),
        def("LoadResource", [](const std::string& file) { resources().LoadResource(file); }),
        def("UploadResource", [](const std::string& id) { resources().UploadResource(id); }),
        def("ReleaseResource", [](const std::string& id) { resources().ReleaseResource(id); }),
        def("UploadResourceGroup", [](const std::string& group) { resources().UploadResourceGroup(group); }),
        def("ReleaseResourceGroup", [](const std::string& group) { resources().ReleaseResourceGroup(group); }),
        def("LoadText", [](const std::string& file) { return loadTextTable(file, false); }),
        def("ReloadText", [](const std::string& file) { return loadTextTable(file, true); }),
        def("ClearTexts", [] { resources().ClearTexts(); }),
        def("IsTextExist", [](const std::string& id) { return resources().hasText(id); }),
        def("DebugMode", [] { return false; }), Effects::effectFunctions());
}

// Each push is followed by lua_setglobal, which pops the value, so the stack ends as it began. The
// globals refer to the engine's own instances, not to copies: pausing luaThreadManager from a
// script stops the top-level threads the main loop updates.
void setGlobals(lua_State* L)
{
    pushReference(L, Core::MessageManagerImpl::instance());
    lua_setglobal(L, "messageManager");
    pushReference(L, Core::timeMachine);
    lua_setglobal(L, "timeMachine");
    pushReference(L, LuaThreadManager::Global());
    lua_setglobal(L, "luaThreadManager");
}

} // namespace

// Call it once the state is ready and before scripts that use these names run. The inner
// parentheses make the commas join the scopes into a single operand for module(L)[...]. A new
// scope that extends a class, as the widget accessors extend VariableSet, belongs after the scope
// that registers it.
void RegisterEngineApi(lua_State* L)
{
    // Value types and messages first, then the screen, layer registry, layers and widgets with the
    // effects they start, then the controllers and the sound manager.
    module(L)[(valueTypes(), messages(), screenClasses(), Effects::effectClasses(), controllerClasses(),
               Auvo::soundClasses(), vectors(), scriptThreads(), freeFunctions())];
    GUI::LayeredAnimation::RegisterLuaApi(L);
    // The globals come after the registration because the objects they hold belong to classes
    // registered above.
    setGlobals(L);
    setScreenGlobals(L);
    setControllerGlobals(L);
    Auvo::setSoundGlobals(L);
}

} // namespace Lua
