#include "Characters/TextShowTime.h"

#include "Render/Text/TText.h"
#include "Shell/GameState/GameInfo.h"

namespace {

// Bytes of the laid-out words. Texts are counted in the game's one-byte code page, so a UTF-8 text
// counts its letters, not its bytes, and keeps the time it had.
int countLetters(const std::string& word)
{
    int letters = 0;
    for (const unsigned char c : word)
        if ((c & 0xC0) != 0x80)
            ++letters;
    return letters;
}

} // namespace

float GetTextShowTime(const TText* text)
{
    if (!text)
        return 0.0f;
    int letters = 0;
    for (const TLine& line : text->getLines())
        for (const TWord& word : line.getWords())
            letters += countLetters(word.getText());
    const float t = static_cast<float>(letters) * gameInfo.GetTextSpeed();
    // Longer texts are read faster per letter: the time drops at 20 and at 50 letters.
    if (letters < 20)
        return t / 5.0f;
    if (letters < 50)
        return t / 10.0f;
    return t * 0.09f;
}
