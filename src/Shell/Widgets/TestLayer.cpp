/*
 * Prints the mouse's x and y, separated by a space, at a fixed place, and draws nothing outside
 * developer mode or until the font is loaded.
 */
#include "Shell/Widgets/TestLayer.h"

#include "Core/App/InputState.h"
#include "Core/Util/Parse.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Shell/Widgets/WidgetXml.h"

TestLayer::TestLayer(const std::string& name, const TiXmlElement*) : Widget(name) {}

void TestLayer::Draw()
{
    if (!ShellWidgets::devMode() || !::Render::isFontLoaded("arial"))
        return;
    const IPoint mouse = Core::InputState::getMousePos();
    ::Render::BindFont("arial");
    ::Render::PrintStringXY(772, 117, IntToString(mouse.x) + " " + IntToString(mouse.y), 1.0f, 0);
}
