/*
 * Adds a switchable light to a still picture. The constructor starts the light at effPos, Draw
 * puts it over the picture, and presses are passed to it with the object's rectangle. While
 * appearing is set, Draw shows only the reveal, driven by the progress from UpdateAppearing.
 */
#include "Estate/GardenOtherLantern.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Estate/DecorationXml.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Shell/Widgets/WidgetXml.h"

GardenOtherLantern::GardenOtherLantern(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName))
{
    activeObject = true;
    const rapidxml::xml_node<char>* position = node.first_node("effPos");
    if (!position)
        logOnce("Lantern \"" + name + "\" has no \"effPos\": its light shines at its corner");
    effPos = IPoint(position);
    lights.Start(FPoint(static_cast<float>(effPos.x), static_cast<float>(effPos.y)));
}

GardenOtherLantern::~GardenOtherLantern() = default;

void GardenOtherLantern::Draw()
{
    // Branches off before pushPlace because DrawAppearing pushes and pops the place itself.
    if (appearing) {
        DrawAppearing();
        return;
    }
    pushPlace();
    if (texture)
        drawPicture(texture, IPoint());
    lights.DrawLight();
    lights.DrawRays();
    popPlace();
}

void GardenOtherLantern::DrawAppearing()
{
    pushPlace();
    if (texture)
        Render::DrawTextureRevealBottomToTop(texture, FPoint(0.0f, 0.0f), appearProgress, 20.0f);
    popPlace();
}

void GardenOtherLantern::UpdateAppearing(float dt) { StepAppearance(dt, 1.0f); }

bool GardenOtherLantern::MouseDown(const IPoint& pos)
{
    lights.ClickAt(GetRect(), pos);
    // The press is reported as unhandled even if it switched the light.
    return false;
}

bool GardenOtherLantern::IsActiveUnderMouse()
{
    // Asks for the active cursor as a side effect, yet still answers false.
    if (activeUnderMouse)
        ShellWidgets::cursorActive();
    return false;
}

// Bypasses the base Reset, so children are not reset and the trigger is not re-read.
void GardenOtherLantern::Reset(bool appear, float pause) { ResetTakingPause(appear, pause); }

void GardenOtherLantern::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    element->SetAttribute("type", "OtherLantern");
    WriteOffsetXml(element, "effPos", effPos);
}
