/*
 * Holds what movie objects share: taking trigger commands, running the per-frame script and
 * drawing through the combined transform. The script's values stay in scriptObject, and Render
 * adds or multiplies them into the tracks, so a script has to run before Render to affect that
 * frame. Derived classes supply the picture and the interpolator; without an interpolator nothing
 * is drawn.
 */
#include "Anim/MoviePlayerObject.h"

#include "Core/Util/Log.h"
#include "Lua/Binding.h"
#include "Lua/ScriptLimits.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"
#include "math/Vector3.h"

#include <lua.hpp>
#include <tinyxml.h>

MoviePlayerObject::MoviePlayerObject(const TiXmlElement* element)
    : id(Xml::getStringAttribute(element, "id")), scriptFunction(Xml::getStringAttribute(element, "luaFunction"))
{
    scriptObject.Reset(id);
}

MoviePlayerObject::~MoviePlayerObject() = default;

void MoviePlayerObject::Reset()
{
    visible = true;
    scriptFailed = false;
    if (interpolator)
        interpolator->Rearm();
}

void MoviePlayerObject::Command(const Trigger& trigger)
{
    if (trigger.command == "show")
        visible = true;
    else if (trigger.command == "hide")
        visible = false;
    else
        OnCommand(trigger);
}

void MoviePlayerObject::Render(float x, float y)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!visible || !interpolator || !device)
        return;
    const ObjectInterpolator& tracks = *interpolator;
    const FPoint position = tracks.Position();
    const FPoint pivot = tracks.Pivot();
    const FPoint zoom = tracks.Zoom();

    Render::BeginColor(tracks.Tint());
    Render::BeginAlpha(tracks.Alpha());
    device->PushMatrix();
    // The order makes the pivot land on the position whatever the turn and zoom. With position
    // (100, 50), pivot (10, 0), zoom 2 and no turn, the picture's point (10, 0) shows at (100, 50)
    // and its origin at (80, 50).
    device->Translate(math::Vector3(scriptObject.x + position.x + x, scriptObject.y + position.y + y, 0.0f));
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), scriptObject.angle + tracks.Angle());
    device->Scale(zoom.x * scriptObject.xZoom, zoom.y * scriptObject.yZoom, 1.0f);
    device->Translate(math::Vector3(-pivot.x, -pivot.y, 0.0f));
    Draw();
    // Closed in the reverse order of opening; a return between the two halves would leave the
    // matrix, alpha and colour stacks unbalanced.
    device->PopMatrix();
    Render::EndAlpha();
    Render::EndColor();
}

void MoviePlayerObject::RunScript(lua_State* L, float progress)
{
    if (!L || scriptFailed || scriptFunction.empty())
        return;
    scriptObject.Reset(id);
    // An undefined name pushes nil, so the call below fails and switches the script off like any
    // other error.
    lua_getglobal(L, scriptFunction.c_str());
    Lua::pushReference(L, scriptObject);
    lua_pushnumber(L, progress);
    if (Lua::RunProtected(L, 2, 0, 0) != 0) {
        // Null when the error value is neither a string nor a number. The text belongs to Lua, so
        // it is logged before the pop.
        const char* message = lua_tostring(L, -1);
        logError("Movie object \"" + id + "\": script " + scriptFunction + " failed, switched off: "
                 + (message ? message : "(no message)"));
        lua_pop(L, 1);
        scriptFailed = true;
    }
}

bool MoviePlayerDynamicObject::OnCommand(const Trigger& trigger)
{
    if (trigger.command == "start") {
        Start();
        return true;
    }
    if (trigger.command == "stop") {
        Stop();
        return true;
    }
    return BaseCommand(trigger);
}
