// The garden's purchases: reading them, restoring the looks of the player's progress digits, the
// flight paths each purchase opens, the design preview the shop runs while the player browses a
// purchase, and the scripts' random picks among the bought and the unbought purchases.
#include "Garden/Garden.h"

#include <algorithm>

#include "Core/Util/Log.h"
#include "Estate/Bird.h"
#include "Estate/GardenObject.h"
#include "Estate/SceneProgress.h"
#include "Shell/GameState/GameInfo.h"

namespace {

// Purchases the garden addresses by index.
constexpr int kGardenKennel = 3;

// The butterflies of a bought lawn.
constexpr int kLawnButterflies = 4;
// The second argument of restartButterflies once the lawn is bought; LoadGarden's first call
// passes 0 and 3 instead.
constexpr int kAllButterflies = 8;

// Where the scripts keep the player's garden, one digit per purchase.
const char* const kGardenProgress = "GardenGardenProgress";

// The butterfly sets that stay open while the lawn is not bought.
bool isUnboughtLawnSet(const std::string& name)
{
    // Whole names are compared, not a prefix: "Gazone2" or plain "Gazone" does not match, so an
    // unbought lawn leaves those sets as they are.
    static const char* const names[] = {"Gazone0", "Gazone1", "Gazone10", "Gazone11", "Gazone3", "Gazone12", "Gazone7"};
    for (const char* each : names)
        if (name == each)
            return true;
    return false;
}

// The bought purchases the scripts may praise: not the lawn and the other everyday ones.
bool isEverydayPurchase(int index)
{
    // These are positions in the purchase list, so reordering the purchases in the data changes
    // which ones are left out of GetRandomGoodPurchase.
    return index == 0 || index == 5 || index == 7 || index == 8 || index == 18;
}

} // namespace

void Garden::LoadPurchases(const rapidxml::xml_node<char>* purchasesElement)
{
    // The order read here gives each purchase its index. The progress digits, kGardenKennel and
    // isEverydayPurchase all count on that order.
    purchases = ReadScenePurchases(purchasesElement);
}

int Garden::GetPurchaseState(int index) const
{
    // An index without a purchase answers 0, the same as an unbought purchase, so a caller cannot
    // tell the two apart.
    const ScenePurchase* purchase = purchaseAt(purchases, index);
    return purchase ? purchase->state : 0;
}

const Specimen* Garden::shownSpecimen(int index) const
{
    const ScenePurchase* purchase = purchaseAt(purchases, index);
    if (!purchase)
        return nullptr;
    // State and preview share one numbering, because ChangeTexOfPurchase stores the variant plus
    // 1: browsing variant 0 shows the specimen that state 1 would show.
    return specimenAt(*purchase, previewed(index) ? previewVariant : purchase->state);
}

const std::string& Garden::designPurchaseName() const
{
    // Static, so that the reference returned when nothing is being designed stays valid after the
    // call.
    static const std::string none;
    const ScenePurchase* design = purchaseAt(purchases, designPurchase);
    return design ? design->name : none;
}

// --- The saved garden ------------------------------------------------------------------------------

void Garden::LoadGarden()
{
    // Loading first puts the garden back to its unbought look: tree and cage perches closed,
    // flight paths off. The digits then reopen what was bought. Without this reset a second load
    // would keep perches and paths of the garden shown before.
    birdFlock.SetPerchEnabled(false, Bird::kTreeBird);
    birdFlock.SetPerchEnabled(false, Bird::kCageBird);
    activeButterflies = 3;
    restartButterflies(0, activeButterflies);
    birdFlock.SetPerchEnabled(true, Bird::kGroundBird);
    ambientSounds.StartAll();
    for (std::vector<FlightPathSet>* sets : {&butterflyPaths, &birdPaths})
        for (FlightPathSet& set : *sets) {
            set.SetEnabled(false);
            set.SetActiveList(0);
        }
    // The active player's garden: a garden shared by every profile would show one player another's.
    const std::string progress = gameInfo.getLocalString(kGardenProgress, "");
    // Digit i belongs to purchase i. The loop below indexes purchases by the number of digits, so
    // it relies on ReadSceneProgress returning no more digits than there are purchases.
    const std::vector<int> digits = ReadSceneProgress(kGardenProgress, progress, purchases, false);
    for (std::size_t i = 0; i < digits.size(); ++i)
        applyProgressDigit(purchases[i], digits[i]);
    // Runs after the loop, when every state has been restored.
    UpdateVisibility();
}

void Garden::applyProgressDigit(ScenePurchase& purchase, int digit)
{
    // The digit becomes the state as it is: 0 means unbought, and a higher number is the variant
    // bought.
    purchase.state = digit;
    if (digit > 0) {
        if (purchase.name == "Gazone") {
            // During a load activeButterflies is still 3 here, so the call is
            // restartButterflies(3, 8). The count changes to 4 only afterwards; swapping the two
            // lines would change the first argument.
            restartButterflies(activeButterflies, kAllButterflies);
            activeButterflies = kLawnButterflies;
        } else if (purchase.name == "Cage") {
            birdFlock.SetPerchEnabled(true, Bird::kCageBird);
        } else if (purchase.name == "Trees") {
            birdFlock.SetPerchEnabled(true, Bird::kTreeBird);
        } else if (purchase.name == "Kennel") {
            sendTo("Dog", Message("SatInKennel"));
        }
        ambientSounds.StartForPurchase(purchase.name);
    }
    // Called for digit 0 as well, since an unbought fountain, lawn, porch or wall has paths of its
    // own to open.
    UpdatePurchaseFlightPaths(digit, purchase.name);
    // Comes last, when the cage perch is open and the cage's paths are set, so the birds are
    // seated in a finished cage.
    if (purchase.name == "Cage" && purchase.state > 0)
        birdFlock.SitCageBirds();
}

void Garden::SaveGarden()
{
    // Only the rain's intensity: the scripts store the purchases.
    gameInfo.setLocalFloat("GardenRain", rainIntensity);
}

// --- Flight paths ----------------------------------------------------------------------------------

void Garden::UpdatePurchaseFlightPaths(int state, const std::string& purchaseName)
{
    // Sets that do not belong to this purchase keep their state. The usual rule is open when
    // bought, with the state as the active list: state 2 opens list 2. The fountain is the
    // reverse: its set is open while unbought and uses list 1.
    for (FlightPathSet& set : butterflyPaths) {
        const std::string& name = set.GetName();
        if (name == purchaseName && name == "Fountain") {
            set.SetEnabled(state == 0);
            set.SetActiveList(1);
        } else if (purchaseName == "Gazone" && state == 0) {
            if (isUnboughtLawnSet(name)) {
                set.SetEnabled(true);
                set.SetActiveList(1);
            }
        } else if (name == purchaseName) {
            set.SetEnabled(state > 0);
            set.SetActiveList(state);
        }
    }
    for (FlightPathSet& set : birdPaths) {
        const std::string& name = set.GetName();
        // The paths around the ruined porch or wall exist only while it is not bought.
        if ((name == "DestroyPorch" && purchaseName == "Porch") || (name == "DestroyWall" && purchaseName == "Wall")) {
            // Such a set never carries the purchase's own name, so after this step the name test
            // below skips it.
            set.SetEnabled(state == 0);
            set.SetActiveList(1);
        }
        if (name != purchaseName)
            continue;
        // The fountain is reversed for the birds too: open while unbought, with list 1.
        set.SetEnabled(name == "Fountain" ? state == 0 : state > 0);
        set.SetActiveList(name == "Fountain" ? 1 : state);
    }
}

void Garden::ResetUnboughtFlightPaths()
{
    // The counterpart of ScareButterflies and ScareBirds, which switch the sets of bought
    // purchases and leave those of unbought ones alone.
    for (const ScenePurchase& purchase : purchases)
        if (purchase.state == 0)
            UpdatePurchaseFlightPaths(0, purchase.name);
}

void Garden::ScareButterflies(bool scare, const std::string& purchaseName)
{
    // An empty name stands for the purchase being designed, so designPurchase must still be set
    // when a caller passes one.
    const std::string name = purchaseName.empty() ? designPurchaseName() : purchaseName;
    for (const ScenePurchase& purchase : purchases)
        if (purchase.name == name && purchase.state > 0)
            for (FlightPathSet& set : butterflyPaths)
                if (set.GetName() == name)
                    set.SetEnabled(!scare);
    // The sets are closed before the butterflies are told. With scare false the sets just reopen
    // and no butterfly is told anything.
    if (scare)
        for (Butterfly& butterfly : butterflies)
            butterfly.OnSetChanged(name);
}

void Garden::ScareBirds(bool scare, bool notify, const std::string& purchaseName)
{
    const std::string name = purchaseName.empty() ? designPurchaseName() : purchaseName;
    for (const ScenePurchase& purchase : purchases)
        if (purchase.name == name && purchase.state > 0)
            for (FlightPathSet& set : birdPaths)
                if (set.GetName() == name)
                    set.SetEnabled(!scare);
    // The birds are told once the sets are closed; notify is passed through to the flock
    // unchanged.
    if (scare)
        birdFlock.NotifyPerchSet(name, notify);
}

// --- The design preview ----------------------------------------------------------------------------

void Garden::BeginShopping()
{
    if (IsPowerRain())
        return;
    AcceptMessage(Message("DeletePalka"));
    sendTo("LittlePeople", Message("BeginShopping", designPurchaseName()));
    // The dog hears of shopping only when the kennel is bought. SetActivePurchase covers the
    // unbought kennel itself.
    if (GetPurchaseState(kGardenKennel) > 0)
        sendTo("Dog", Message("StartBuy", designPurchaseName()));
}

void Garden::EndShopping()
{
    if (IsPowerRain())
        return;
    sendTo("LittlePeople", Message("EndBuy"));
    if (GetPurchaseState(kGardenKennel) > 0)
        sendTo("Dog", Message("EndBuy"));
}

void Garden::SetActivePurchase(int index)
{
    // A purchase the garden does not have would be restored later into a slot that is not there.
    if (index >= static_cast<int>(purchases.size())) {
        logError("Garden: \"SetActivePurchase\" " + std::to_string(index) + " is beyond the " +
                 std::to_string(purchases.size()) + " purchases; ignored");
        return;
    }
    // Set before the scare calls and BeginShopping below, which find the purchase's name through
    // it. A negative index just clears the choice and does nothing more.
    designPurchase = index;
    if (index < 0)
        return;
    previousPurchaseState = savedPurchaseState;
    // Kept so that SetDisActivePurchase can put the state back when the player leaves the
    // purchase.
    savedPurchaseState = purchases[static_cast<std::size_t>(index)].state;
    ScareButterflies(true, std::string());
    ScareBirds(true, true, std::string());
    ResetUnboughtFlightPaths();
    BeginShopping();
    // BeginShopping sent the dog nothing, because the kennel is not bought, so the dog is seated
    // here for the preview.
    if (index == kGardenKennel && savedPurchaseState < 1)
        sendTo("Dog", Message("SatInKennel"));
    previewTextureOn = false;
    previewVariant = -1;
}

void Garden::ChangeTexOfPurchase(int variant)
{
    previewTextureOn = variant != -1;
    // -1 means no variant. Otherwise the number moves up by one to match purchase states, where 0
    // is unbought: variant 0 is kept as 1, variant 2 as 3.
    previewVariant = variant != -1 ? variant + 1 : -1;
}

void Garden::SetDisActivePurchase()
{
    ScenePurchase* design = purchaseAt(purchases, designPurchase);
    if (!design)
        return;
    // The state must be back before the three calls below, because they use it to decide which
    // paths to open.
    design->state = savedPurchaseState;
    ScareButterflies(false, std::string());
    ScareBirds(false, false, std::string());
    ResetUnboughtFlightPaths();
    previousPurchaseState = savedPurchaseState;
    // Cleared only after the scare calls, which pass an empty name and look the purchase up
    // through designPurchase. EndShopping needs no name and can follow.
    designPurchase = -1;
    savedPurchaseState = -1;
    EndShopping();
    previewTextureOn = false;
    previewVariant = -1;
}

Message Garden::QueryState(const Message& query)
{
    if (!query.is("GetDesignActiveObject"))
        return Message();
    Message answer;
    answer.getVariables().setString("namePurchase", std::string());
    answer.getVariables().setInt("num", -1);
    return answer;
}

// --- The scripts' random picks ---------------------------------------------------------------------

int Garden::randomPurchase(const char* key, bool (*qualifies)(int index, const ScenePurchase& purchase),
                           std::size_t limit) const
{
    // Gathers qualifying indexes in list order until the limit is reached; the limit counts
    // candidates, not purchases looked at. The result is the index plus 1, leaving 0 free for
    // "none". With candidates 2 and 6, a pick of 1 returns 7.
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(purchases.size()) && candidates.size() < limit; ++i)
        if (qualifies(i, purchases[static_cast<std::size_t>(i)]))
            candidates.push_back(i);
    if (candidates.empty())
        return 0;
    const int pick = gameInfo.getRandom(key, 0, static_cast<int>(candidates.size()) - 1);
    // The clamp keeps a pick outside the range from reading past the candidates.
    return 1 + candidates[static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(candidates.size()) - 1))];
}

int Garden::GetRandomVeryGoodPurchase()
{
    // Takes in the everyday purchases that GetRandomGoodPurchase leaves out. Both draw under the
    // same key.
    return randomPurchase("RandomGoodPurchase", [](int, const ScenePurchase& p) { return p.state > 0; });
}

int Garden::GetRandomGoodPurchase()
{
    return randomPurchase("RandomGoodPurchase",
                          [](int i, const ScenePurchase& p) { return p.state > 0 && !isEverydayPurchase(i); });
}

int Garden::GetRandomBadPurchase()
{
    return randomPurchase("RandomBadPurchase", [](int, const ScenePurchase& p) { return p.state == 0; });
}

int Garden::GetRandomBadPurchaseFrom4()
{
    // Draws among the four unbought purchases with the lowest indexes. If 1, 4, 6, 9 and 12 are
    // unbought, 12 cannot come up and the result is 2, 5, 7 or 10.
    return randomPurchase("RandomBadPurchaseFrom4", [](int, const ScenePurchase& p) { return p.state == 0; }, 4);
}
