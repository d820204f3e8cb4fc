// The widget factory's reading of one layer-file widget element, per engine widget type: the first
// byte of the input chooses the type (so that every type is reached whatever element name the rest
// spells), the rest is the element. The widget made from it is then drawn, updated, moved over,
// pressed, typed into, and given the commands and queries scripts send.
#include "XmlTarget.h"
#include "Core/App/Message.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Xml/TinyXml.h"

#include <memory>
#include <string>

namespace {

// The engine's widget types.
const char* const kTypes[] = {"Button",      "OldButton",       "EditBox",     "ListBox",           "CheckBox",
                              "Panel",       "Slider",          "Text",        "SolidRect",         "TimeFactorWidget",
                              "ProgressBar", "StretchBoxPanel", "RoundButton", "MoviePlayerWidget", "VideoWidget",
                              "DelegateWidget"};

// Commands and queries of the engine's widgets, with arguments at their edges.
const char* const kCommands[] = {"Active", "Clear", "CreateText", "CurrentIndex", "CurrentItem", "Disable",
                                 "Enable", "GetPos", "GetState", "Set", "SetCustomMessage", "SetPos",
                                 "SetProgress", "SetState", "SetText", "SetTexture", "SetTextureFlippedHor",
                                 "Switch", "Text", "UpdateCurrentItem", "DeleteFromIndex", "Add", "Change", "On"};

void exercise(GUI::Widget& widget)
{
    for (const IPoint point : {IPoint(0, 0), IPoint(5, 5), IPoint(400, 300), IPoint(-1, 100000)})
    {
        widget.MouseMove(point);
        widget.MouseDown(point);
        widget.MouseMove(IPoint(point.x + 3, point.y - 2));
        widget.MouseUp(point);
        widget.MouseWheel(1);
    }
    for (const char* command : kCommands)
    {
        for (const char* data : {"", "0", "-1", "2147483647", "\xD0\x96text"})
        {
            widget.AcceptMessage(Message(command, data));
            widget.AcceptMessage(Message(command, data, -7));
            (void)widget.QueryState(Message(command, data));
        }
    }
    for (const char* key : {"65", "8", "13", "27", "37", "39"})
        widget.AcceptMessage(Message("KeyPress", key));
    widget.Update(0.016f);
    widget.Update(1.0f);
    widget.Draw();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpScripts(GUI::RegisterEngineWidgetTypes);
    if (size == 0)
        return 0;
    const char* type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    Xml::TiXmlDocument document;
    TiXmlElement* element = fuzz::parseXml(document, data + 1, size - 1);
    if (element == nullptr)
        return 0;
    element->SetValue(type);
    std::unique_ptr<GUI::Widget> widget(GUI::WidgetFactory::Create(element));
    if (widget)
        exercise(*widget);
    return 0;
}
