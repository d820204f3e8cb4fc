#pragma once
// One rich text at the widget's position ("Text" in layer files). Scripts replace it with a text of
// the text tables ("SetText", by id) or with a string of their own ("CreateText", drawn in the
// style the layer file gave). Takes no presses.
#include "GUI/Widget.h"
#include "Render/Text/TextStyle.h"

namespace GUI {

class StaticText : public Widget
{
public:
    StaticText(const std::string& name, const TiXmlElement* element);
    ~StaticText() override;
    // Copies share the resource manager's text but get their own copy of a text they made.
    StaticText(const StaticText& other);

    bool MouseDown(const IPoint&) override { return false; }
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    TText* getShownText() const { return shownText; }
    bool ownsShownText() const { return ownsText; }

private:
    void dropOwnText();

    TText* shownText = nullptr;
    bool ownsText = false;
    TextStyle style;
};

} // namespace GUI
