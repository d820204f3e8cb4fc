#pragma once
// The demo screen's caption: a rich text in its own style that shows variables. It stands in until
// the engine's own static text exists; its layer-file element is "DemoText", with the markup in
// "text" and the style's attributes in "style":
//
//     <DemoText name="caption" text="Presses: #presses#" style="font=demo color=#ffff00ff"/>
//
// Message(variable, value) sets a variable ("#variable#" in the text); the query "text" answers
// with the text as shown, markers replaced.
#include "GUI/Widget.h"
#include "Render/Text/TText.h"

namespace Demo {

class DemoText : public GUI::Widget
{
public:
    DemoText(const std::string& name, const TiXmlElement* element);

    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;
    void Draw() override;

private:
    TText text;
};

} // namespace Demo
