// The garden built from a purchases file and stored progress digits: the input is the digits, then
// "\n--\n", then "Garden_Purchases.xml" (the same text also serves as its rain points and walk
// positions). The garden is started, moved over, clicked, updated and drawn; then the shop's, the
// characters' and the scripts' messages carry pieces of the digits as their data (purchase indices,
// looks, developer keys).
#include "FuzzSupport.h"
#include "SceneFuzzSupport.h"

#include "Core/App/EffectObserver.h"
#include "Core/App/MessageManagerImpl.h"
#include "Garden/Garden.h"
#include "Shell/GameState/GameInfo.h"

namespace {

void sendGardenMessages(Garden& garden, const std::string& progress)
{
    const char* const names[] = {"SetActivePurchase", "ChangeTexOfPurchase", "SetDisActivePurchase",
                                 "SetActivePurchase", "ScareButterflies", "UnScareButterflies", "PhoneCall",
                                 "DropPhone", "ToDog_GoEat", "SetSwingAngle", "SwingSwing", "PeopleCallButterfly",
                                 "PeopleScareButterfly", "GoToPalka", "StartSalute", "KeyPress", "QuestMode",
                                 "EndQuestMode", "ClearPuddle", "KillSalute", "DestroyGarden"};
    fuzz::sendSceneMessages(garden, names, progress);
}

void exerciseGarden(Garden& garden)
{
    fuzz::moveAndClickScene(garden);
    garden.designPurchase = 0;
    garden.previewTextureOn = true;
    garden.previewVariant = 1;
    garden.Update(0.05f);
    garden.Draw();
    garden.designPurchase = -1;
    garden.GetRandomGoodPurchase();
    garden.GetRandomBadPurchaseFrom4();
    garden.AcceptMessage(Message("LoadGarden"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    static fuzz::CheckeredTextures textures;
    setSceneTextureSource(&textures);
    const auto [progress, purchases] = fuzz::splitInput(data, size);
    fuzz::writeFile("Garden_Purchases.xml", purchases);
    fuzz::writeFile("RainPoints.xml", purchases);
    fuzz::writeFile("GardenPositions.xml", purchases);
    gameInfo.setLocalString("GardenGardenProgress", progress);
    {
        Garden garden("Garden");
        garden.AcceptMessage(Message("FirstTimeLoad"));
        exerciseGarden(garden);
        gameInfo.setBool("DevMode", true);
        sendGardenMessages(garden, progress);
        gameInfo.setBool("DevMode", false);
    }
    Core::MessageManagerImpl::ClearAll();
    Core::effectObserver.Update(0.0f);
    return 0;
}
