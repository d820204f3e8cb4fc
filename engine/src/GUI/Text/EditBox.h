#pragma once
// A single-line text entry ("EditBox" in layer files). It takes the keys its layer hands every
// widget ("KeyPress" with the key code as decimal text; typed characters arrive as bytes of the
// configured code page), keeps at most `limit` characters of UTF-8 text, refuses a leading space
// and characters its font cannot draw, and sends Message("Ok", "press") on Enter. Scripts "Set" and
// "Clear" it and ask for its "Text". Draws the text with a blinking caret.
#include "GUI/Widget.h"

namespace GUI {

class EditBox : public Widget
{
public:
    EditBox(const std::string& name, const TiXmlElement* element);

    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    const std::string& getString() const { return entered; }
    int getLimit() const { return limit; }
    float getCaretPhase() const { return caretPhase; }

protected:
    std::string entered; // the text typed so far (UTF-8)
    std::string font;
    int limit = 20;
    float caretPhase = 0.0f;

private:
    void keyPress(int code);
};

} // namespace GUI
