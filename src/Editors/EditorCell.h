#pragma once
// A button of the level editors: a texture with an optional caption, an optional hot key and a
// command name. Not a widget: its owner draws it and feeds it points and messages, and acts on the
// answers: a release or a hot key gives Message("Command", command) with the bool "press" (the new
// state); a release elsewhere gives Message("No").
//
// XML form (every "cell" list of "ISpySettings.xml"): "x", "y", "width", "height", "texID",
// "command", "bool" (a toggle), "state" (its default), "text" (caption), "key" (hot key, a
// "KeyPress" code). A toggle starts from the game variable named by its command.
#include "Core/App/Message.h"
#include "math/IPoint.h"
#include "math/IRect.h"

#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}

class EditorCell
{
public:
    static constexpr int kNoKey = 800;

    explicit EditorCell(rapidxml::xml_node<char>* element);
    // A list or popup button: caption and command are the caption; a toggle, current when the
    // caption equals currentValue; no hot key.
    EditorCell(const std::string& caption, const IRect& rect, const std::string& textureId,
               const std::string& currentValue);

    bool MouseDown(const IPoint& point);
    Message MouseUp(const IPoint& point);
    Message AcceptMessage(const Message& message);
    void setCurrent(const std::string& text) { current = command == text; }
    void Draw() const;

    bool hover = false;
    int hotKey = kNoKey;
    std::string caption;
    bool toggle = false;
    bool current = false;
    IRect rect;
    Render::Texture* texture = nullptr;
    std::string command;
    bool pressed = false;
};

// True for the "Command" answers of cells, lists and popups.
inline bool isCommand(const Message& answer)
{
    return answer.is("Command");
}
