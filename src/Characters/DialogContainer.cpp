#include "Characters/DialogContainer.h"

#include "Core/App/Message.h"
#include "GUI/Widget.h"
#include "Lua/CallLuaFunction.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"

void DialogContainer::StartDialog(const std::string& dialogName, const std::string& endFunctionName, int shade)
{
    name = dialogName;
    endFunction = endFunctionName;
    shadeAlpha = shade;
    time = 0.0f;
    clicked = false;
    active = true;
}

void DialogContainer::ResetDialog()
{
    endFunction.clear();
    active = false;
}

void DialogContainer::Update(float dt)
{
    if (!active)
        return;
    time += dt;
    if (!clicked && time < kShowSeconds)
        return;
    active = false;
    const std::string function = endFunction;
    endFunction.clear();
    if (!function.empty())
        CallLuaFunction(function.c_str());
    if (owner)
        owner->AcceptMessage(Message("OnKillDialog"));
}

void DialogContainer::Draw()
{
    if (!active)
        return;
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 0, static_cast<unsigned char>(shadeAlpha)));
    Render::DrawRect(IRect(0, 0, 800, 600));
    Render::EndColor();
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PrintStringXY(400, 300, name, 1.0f, 0, true);
}

void DialogContainer::MouseDown(const IPoint&)
{
    if (active)
        clicked = true;
}
