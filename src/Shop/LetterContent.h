#pragma once
// One letter as "LetterSettings.xml" gives it: its pictures (paper, the paper's border, photo), the
// page texts with their places and scales, where the close button sits on the page and on the
// screen, and the message the hall gets when the letter has been read.
#include "Core/App/Message.h"
#include "math/IPoint.h"

#include <string>
#include <vector>

class LetterSettings;
class TText;
namespace Render {
class Texture;
}

struct LetterPageText
{
    TText* text = nullptr; // the resource manager's
    IPoint position;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

class LetterContent
{
public:
    // Reads the content of that name from the file. A name the file lacks takes its first content
    // (logged); false, the content unchanged, when the file cannot be read or has no content.
    bool Load(const std::string& contentName);
    bool Load(const std::string& contentName, const LetterSettings& settings);

    std::string name;
    bool necessary = true;
    // The resource manager's; null when the file names none (the model's own picture is shown).
    Render::Texture* paperTexture = nullptr;
    Render::Texture* borderTexture = nullptr;
    Render::Texture* photoTexture = nullptr;
    std::vector<LetterPageText> texts;
    IPoint buttonPosition;
    IPoint buttonMouseOffset;
    bool hasCloseMessage = false;
    Message closeMessage;
};
