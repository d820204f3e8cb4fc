// The letters' "LetterSettings.xml" fuzzed: the close button read (twice, as a reload does), a
// letter started by name, the next one, its pictures and texts looked up, the developer reload, and
// the letter walked through its states with the mouse on the icon and on the button. No model file
// exists, so the letter opens without its envelope.
#include "FuzzSupport.h"

#include "Shell/GameState/GameInfo.h"
#include "Shop/Letter.h"
#include "Shop/LetterSettings.h"

namespace {

class SilentLetterSound : public LetterSound
{
public:
    void PlayOnce(const std::string&) override {}
    int StartLoop(const std::string&, float) override { return 1; }
    void FadeOut(int, float) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(LetterSettings::kFileName, data, size);
    static SilentLetterSound sound;
    Letter letter;
    letter.Connect([](const Message&) {}, nullptr);
    letter.SetSound(&sound);
    letter.LoadButton();
    letter.LoadButton();
    LetterSettings settings;
    const std::string first = settings.Load() && settings.FirstContent() ? settings.NameAfter("") : "";
    letter.Start(first, 0.0f);
    letter.StartNext(0.0f);
    gameInfo.setGlobalBool("DevMode", true);
    letter.OnKeyPress(Message("KeyPress", "105"));
    const FPoint stand = letter.getIcon().standPoint;
    const IPoint icon(static_cast<int>(stand.x), static_cast<int>(stand.y));
    for (int frame = 0; frame < 40 && letter.GetState() != 5; ++frame) {
        letter.Update(0.25f);
        letter.Draw();
        letter.MouseMove(icon);
        letter.MouseDown(icon);
    }
    const IPoint button = letter.getContent().buttonMouseOffset + letter.getContent().buttonPosition;
    letter.Draw();
    letter.MouseMove(button);
    letter.MouseDown(button);
    letter.MouseUp(button);
    letter.Close();
    for (int frame = 0; frame < 10; ++frame)
        letter.Update(0.25f);
    return 0;
}
