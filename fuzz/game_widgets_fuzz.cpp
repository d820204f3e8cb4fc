// The game's common widgets from layer-file elements: each child of the root element is made
// through the widget factory as the game fills it (the game's names first), then given pointer
// input, script commands, questions, updates and a draw. Textures named in the input are made
// on demand from missing files, as a broken layer file would get them.
#include "XmlTarget.h"
#include "GUI/Widget.h"
#include "GUI/WidgetFactory.h"
#include "Shell/GameTypes.h"
#include "Xml/TinyXml.h"

#include <memory>

namespace {

void command(GUI::Widget& widget, const std::string& publisher, const std::string& data)
{
    Message message(publisher, data);
    message.getVariables().setString("oldItem", data);
    message.getVariables().setString("newItem", data + "x");
    widget.AcceptMessage(message);
}

void exercise(GUI::Widget& widget)
{
    for (const IPoint point : {IPoint(0, 0), IPoint(293, 160), IPoint(110, 105), IPoint(-5, 799)}) {
        widget.MouseMove(point);
        widget.Update(0.05f);
        widget.MouseDown(point);
        widget.MouseMove(point + IPoint(300, 0));
        widget.MouseUp(point);
        widget.MouseDoubleClick(point);
        widget.MouseWheel(-1);
    }
    for (const char* publisher : {"Add", "Set", "ScrollDown", "ScrollUp", "Delete", "Rename", "SetPos", "SetState",
                                  "Switch", "Rand", "SwitchMode", "AddItem", "Clear"})
        for (const char* data : {"", "a", "150", "-3"})
            command(widget, publisher, data);
    for (const char* question : {"GetPos", "GetState", "CurrentItem", "size"})
        widget.QueryState(Message(question));
    widget.Update(2.0f);
    widget.Render();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::setUpScripts(RegisterGameTypes);
    Xml::TiXmlDocument document;
    const TiXmlElement* root = fuzz::parseXml(document, data, size);
    if (root == nullptr)
        return 0;
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        std::unique_ptr<GUI::Widget> widget(GUI::WidgetFactory::Create(element));
        if (widget)
            exercise(*widget);
    }
    return 0;
}
