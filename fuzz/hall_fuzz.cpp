// The hall built from a purchases file and a saved "GardenProgress": the input is the progress text,
// then "\n--\n", then "Hall_Purchases.xml". The progress bytes also become the stored piece list of
// the piecewise purchase "Mebel". The hall is then moved over, clicked, updated, drawn, snapshotted,
// saved and restored; then the shop's and the scripts' messages carry pieces of the progress text as
// their data (purchase indices, looks, lantern names, developer keys).
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/EffectObserver.h"
#include "Core/App/MessageManagerImpl.h"
#include "Hall/Hall.h"
#include "Shell/GameState/GameInfo.h"

namespace {

PlayerInfo::ProgressList piecesFrom(const std::string& progress)
{
    PlayerInfo::ProgressList pieces;
    for (std::size_t i = 0; i + 1 < progress.size() && pieces.size() < 8; i += 2)
        pieces.emplace_back(static_cast<signed char>(progress[i]) - '0', static_cast<signed char>(progress[i + 1]) - '0');
    return pieces;
}

void sendMessages(Hall& hall, const std::string& progress)
{
    const char* const names[] = {"SetActivePurchase", "ChangeTexOfPurchase", "Buy", "SetActivePurchase", "Sell",
                                 "SetActivePurchase", "ChangeTexOfPurchase", "SetDisActivePurchase", "LightOn",
                                 "StartKaminFire", "TVOn", "GoToPalka", "ToDog_GoEat", "ToDog_SitWithMan",
                                 "ShowChairInBalkon", "ScareButterflies", "KeyPress", "InitHall", "DestroyHall",
                                 // The bone and the stick, the cage birds and the fountain's light.
                                 "ToDog_GoEat", "StartEatKost", "GoToPalka", "GoToPalka", "DeletePalka", "DeleteKost",
                                 "CallBirdToCage", "trigger"};
    fuzz::sendSceneMessages(hall, names, progress);
}

void exercise(Hall& hall)
{
    fuzz::moveAndClickScene(hall);
    hall.mode = 1;
    hall.designPurchase = 0;
    hall.previewTextureOn = true;
    hall.previewVariant = 1;
    hall.Update(0.05f);
    hall.Draw();
    hall.DrawSnapshotObjects();
    for (int index = -1; index < 22; ++index)
        hall.GetShownPurchaseState(index);
    hall.GetLanternVariant("Lantern3");
    hall.IsKaminOn();
    hall.SaveHall();
    hall.LoadHall();
    hall.QueryState(Message("GetDesignActiveObject"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    // A purchase or a sale saves the game: into the fuzzer's own working folder.
    gameInfo.setSaveFolder("./");
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    const auto [progress, purchases] = fuzz::splitInput(data, size);
    fuzz::writeFile("Hall_Purchases.xml", purchases);
    fuzz::writeFile("NewPurchases.xml", "<r><Purchases name='Mebel'/><Purchases name='Lantern'/></r>");
    fuzz::writeFile("Hall_Settings.xml", "<r><LanternPoints name='L'><Positions><Pos x='1'/></Positions></LanternPoints></r>");
    gameInfo.activePlayer().newPurchase.clear();
    gameInfo.SetNewPurchaseProgress("Mebel", piecesFrom(progress));
    gameInfo.setLocalString("GardenProgress", progress);
    {
        Hall hall("Hall");
        exercise(hall);
        gameInfo.setBool("DevMode", true);
        sendMessages(hall, progress);
        gameInfo.setBool("DevMode", false);
    }
    Core::MessageManagerImpl::ClearAll();
    Core::effectObserver.Update(0.0f);
    return 0;
}
