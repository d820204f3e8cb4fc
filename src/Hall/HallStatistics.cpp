// Small services of the hall that the message handler, the lanterns, the editors and the scripts
// share: what a bought purchase leaves behind (a statistics entry and its jingle), the bird paths
// each purchase opens, the suffix that names a look's objects, and the start of a dialogue.
#include "Hall/Hall.h"

#include "Characters/PersParent.h"
#include "Estate/SceneSounds.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace {

// The level's statistics row, and its field of the purchases bought since the level began.
const char* const kStatTable = "HO";
const char* const kShopBuyField = "ShopBuy";
const char* const kStatSeparator = "@&@";

constexpr int kPurchaseKinds = 20;

// The third look of the piano is the drum kit.
std::string purchaseSound(const std::string& purchaseName, int state)
{
    if (purchaseName == "Piano" && state == 3)
        return "BuyDrums";
    return "Buy" + purchaseName;
}

} // namespace

void Hall::RecordPurchase(const std::string& purchaseName, int state)
{
    if (gameInfo.getBool("IsSaveStat")) {
        // A row without the field yet answers "-1", which is no purchase name.
        std::string bought = gameInfo.GetStatValue(kStatTable, kShopBuyField);
        if (bought == "-1")
            bought.clear();
        gameInfo.saveStat(kStatTable, kShopBuyField, bought + purchaseName + kStatSeparator);
    }
    if (PersParent::GetPurchaseType(purchaseName, false) < kPurchaseKinds)
        sceneSounds().PlaySample(purchaseSound(purchaseName, state), false);
}

void Hall::UpdatePurchaseFlightPaths(int state, const std::string& purchaseName)
{
    for (FlightPathSet& set : birdPaths) {
        const std::string& name = set.GetName();
        // The paths around the ruined porch or wall exist only while it is not bought.
        if ((name == "DestroyPorch" && purchaseName == "Porch") || (name == "DestroyWall" && purchaseName == "Wall")) {
            set.SetEnabled(state == 0);
            set.SetActiveList(1);
        }
        if (name == purchaseName) {
            set.SetEnabled(true);
            set.SetActiveList(state);
        }
    }
}

void Hall::ResetUnboughtFlightPaths()
{
    for (const ScenePurchase& purchase : purchases)
        if (purchase.state == 0)
            UpdatePurchaseFlightPaths(0, purchase.name);
}

std::string Hall::GetVariantSuffix(int variant)
{
    static const char* const suffixes[] = {"_first", "_second", "_third", "_four", "_fifth"};
    return variant >= 1 && variant <= 5 ? suffixes[variant - 1] : "";
}

void Hall::StartDialog(const std::string& dialog, int start, const std::string& person)
{
    if (person.empty())
        persController.StartDialogTree(dialog, start);
    else
        persController.StartDialogTreeWithPerson(dialog, start, person);
}

// --- Services of later work ------------------------------------------------------------------------

