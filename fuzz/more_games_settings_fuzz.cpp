// The more-games panel's three files in one input: the panel settings, then after "\n--\n" the
// branding links file, with the resources file fixed (it names the icons "A" and "B" and a try
// button). The panel is read, shown, moved over, clicked and drawn.
#include "FuzzSupport.h"

#include "Bonus/MoreQuorvelGamesWidget.h"
#include "Core/App/Message.h"
#include "Shell/GameState/GameInfo.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const auto [settings, links] = fuzz::splitInput(data, size);
    std::filesystem::create_directories("brand/advertisement");
    fuzz::writeFile(MoreQuorvelGamesWidget::kSettingsFile, settings);
    fuzz::writeFile("brand/advertisement/kuvo_links.xml", links);
    fuzz::writeFile("brand/advertisement/kuvo_resources.xml",
                    "<r><link name='A' mainTexture='missing.png'><Description><line font='x'>A</line></Description>"
                    "</link><link name='B'/><TryMoreBig><Textures normal='n.png'/><Description/></TryMoreBig></r>");
    gameInfo.setGlobalString("screenbrandingPath", "brand");
    gameInfo.setGlobalString("kuvo_type", "Big");
    MoreQuorvelGamesWidget panel("MoreGames", nullptr);
    for (const char* command : {"Init", "Appear"})
        panel.AcceptMessage(Message(command));
    for (const IPoint& at : {IPoint(8, 8), IPoint(120, 120), IPoint(408, 49)}) {
        panel.Update(0.2f);
        panel.MouseMove(at);
        panel.MouseDown(at);
        panel.MouseUp(at);
        panel.Draw();
    }
    panel.AcceptMessage(Message("Release"));
    panel.Draw();
    return 0;
}
