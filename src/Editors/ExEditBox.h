#pragma once
// The one-line text box of the editors' rows: the engine's edit box with a caret that moves (Left,
// Right, Home, End, a double click) and typing, Backspace and Delete at the caret. Typed
// characters arrive as code-page bytes and are stored as UTF-8; the caret counts characters.
// Drawn by its row (DrawBox), not as a widget of a layer.
#include "GUI/Text/EditBox.h"

#include <string>

class ExEditBox : public GUI::EditBox
{
public:
    ExEditBox(const std::string& name, const TiXmlElement* element);
    // A box made from the editors' edit-box template (setTemplate).
    static ExEditBox fromTemplate();
    // The editors' template element, as layer-file text ("EditBox" with "limit" and "font").
    static void setTemplate(const std::string& elementText);

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    void DrawBox(bool focused);

    int getCaret() const { return caret; }
    void setCaret(int value) { caret = value; }
    const std::string& getFont() const { return font; }
    const IRect& getFrameRect() const { return frameRect; }

private:
    void keyPress(int code);
    void typeCharacter(int code);
    void measure();
    int textLength() const;
    int widthOf(int characters) const;

    int caret = 0;
    IRect textRect;
    IRect frameRect;
};
