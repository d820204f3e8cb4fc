// "ExtrasWidget_Settings.xml", the extras screen's settings: the input is the file, read on "Init"
// and again by the developer reload; the screen is then moved over, clicked, updated and drawn.
#include "FuzzSupport.h"

#include "Bonus/ExtrasWidget.h"
#include "Core/App/Message.h"
#include "Shell/GameState/GameInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile(ExtrasWidget::kSettingsFile, data, size);
    gameInfo.setGlobalBool("DevMode", true);
    ExtrasWidget extras("Extras", nullptr);
    extras.AcceptMessage(Message("Init"));
    extras.AcceptMessage(Message("KeyPress", "114"));
    for (const IPoint& at : {IPoint(8, 8), IPoint(120, 120), IPoint(-5, 700)}) {
        extras.MouseMove(at);
        extras.MouseDown(at);
        extras.MouseUp(at);
        extras.Update(0.05f);
        extras.Draw();
    }
    return 0;
}
