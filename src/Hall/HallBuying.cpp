// The shop's design phase in the hall: a purchase is opened for design, its looks are previewed in
// the room, and the phase ends with the purchase bought in one look, sold, or put back as it was.
#include "Hall/Hall.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/GardenObject.h"
#include "Shell/GameState/GameInfo.h"

namespace {

// Positions in the purchases list, compared with designPurchase; reordering that list would break
// the comparisons.
constexpr int kMebel = 0;
constexpr int kChair = 12;

// The shop's panel comes back this long after a redesign (a first purchase waits its buy pause).
const char* const kRedesignPanelPause = "2";
constexpr float kDogNamePromptDelay = 12.0f;
constexpr float kPreviewAfterglow = 0.3f;

// The whole text as a decimal number.
bool isNumber(const std::string& text, long& value)
{
    // strtol leaves errno alone on success, so it is cleared first to make an overflow detectable.
    // "12" passes; "12a" stops at the letter and fails, as does an empty text. The value is
    // written even when the result is false.
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0;
}

} // namespace

void Hall::clearDesign()
{
    // -1 stands for no open purchase, and the pair of -1 for no chosen piece.
    designPurchase = -1;
    chosenPiece = hoveredPiece = Piece(-1, -1);
}

std::vector<int> Hall::coupledPieces(int chosen) const
{
    // Coupling runs one way: choosing piece 3 takes 4 and 5 along, but choosing 4 takes nothing.
    // The answer depends on designPurchase, so callers must ask before clearDesign.
    if (designPurchase != kMebel)
        return {};
    if (chosen == 3)
        return {4, 5};
    if (chosen == 1)
        return {2};
    return {};
}

// --- Opening, previewing and closing ---------------------------------------------------------------

void Hall::beginDesign(int index)
{
    if (index >= static_cast<int>(purchases.size())) {
        logError("Hall: \"SetActivePurchase\" " + std::to_string(index) + " names no purchase; ignored");
        return;
    }
    designPurchase = index;
    // A negative index is accepted and leaves no purchase open; the saved states and the shopping
    // mode are not touched.
    if (index < 0)
        return;
    const ScenePurchase& purchase = purchases[static_cast<std::size_t>(index)];
    if (HasChosenPiece()) {
        // A piece chosen beforehand is dropped when the purchase is already bought and has no
        // entry in newPurchases, since its look can then only change as a whole. Otherwise it
        // becomes the hovered piece too.
        if (!newPurchases.count(purchase.name) && purchase.state > 0)
            chosenPiece = hoveredPiece = Piece(-1, -1);
        else
            hoveredPiece = chosenPiece;
    }
    previousPurchaseState = savedPurchaseState;
    // Remembers the state at opening. endDesignWithoutBuying restores it, and buy compares it with
    // 0 to recognise a first purchase.
    savedPurchaseState = purchase.state;
    ScareBirds(true, true, std::string());
    ResetUnboughtFlightPaths();
    BeginShopping();
    previewTextureOn = false;
    previewVariant = -1;
}

void Hall::previewVariantOf(const std::string& data)
{
    const int variant = StringToInt(data);
    if (variant == -1) {
        // -1 ends a preview by starting the short timer; the preview flag and look are left set
        // here.
        previewTimer = kPreviewAfterglow;
    } else {
        // A look the design purchase does not have would reach the drawing as no specimen at all.
        const ScenePurchase* design = purchaseAt(purchases, designPurchase);
        // Specimen 0 is the unbought state, so the looks on offer number one less than the
        // specimens. With 4 specimens the valid values are 0 to 2, kept as previewVariant 1 to 3.
        if (!design || variant < 0 || variant > specimenCount(*design) - 2) {
            logError("Hall: \"ChangeTexOfPurchase\" \"" + data + "\" names no look of the design purchase; ignored");
            return;
        }
        previewTextureOn = true;
        previewVariant = variant + 1;
        previewTimer = 0.0f;
    }
    if (designPurchase == kChair)
        gameInfo.setLocalString("KresloState", "NoDraw");
}

void Hall::endDesignWithoutBuying()
{
    ScenePurchase* design = purchaseAt(purchases, designPurchase);
    if (!design)
        return;
    // Puts back the state from the opening before savedPurchaseState is cleared to -1 below.
    design->state = savedPurchaseState;
    ScareBirds(false, false, std::string());
    ResetUnboughtFlightPaths();
    previousPurchaseState = savedPurchaseState;
    savedPurchaseState = -1;
    clearDesign();
    EndShopping();
    previewTextureOn = false;
    previewVariant = -1;
}

void Hall::setPieceVariant(std::vector<Piece>& pieces, int piece, int variant) const
{
    // Logs and skips an index outside the list, so a coupled piece that a purchase lacks does no
    // more than leave a log line.
    if (piece < 0 || piece >= static_cast<int>(pieces.size())) {
        logError("Hall: piece " + std::to_string(piece) + " is outside the purchase's pieces; left as it was");
        return;
    }
    pieces[static_cast<std::size_t>(piece)].first = variant;
}

// --- Selling ---------------------------------------------------------------------------------------

void Hall::sell()
{
    // The preview and the shopping mode end before the check below, so they are closed even when
    // no purchase is open.
    previewTextureOn = false;
    previewVariant = -1;
    EndShopping();
    ScenePurchase* design = purchaseAt(purchases, designPurchase);
    if (!design) {
        logError("Hall: \"Sell\" outside the design phase; ignored");
        return;
    }
    ScenePurchase& purchase = *design;
    previousPurchaseState = savedPurchaseState;
    purchase.state = 0;
    savedPurchaseState = 0;
    if (const auto pieces = newPurchases.find(purchase.name); pieces != newPurchases.end()) {
        // With a piece chosen, that piece alone returns to look 0; otherwise all pieces do.
        if (HasChosenPiece())
            setPieceVariant(pieces->second, chosenPiece.second, 0);
        else
            for (Piece& piece : pieces->second)
                piece.first = 0;
    }
    ScareBirds(false, false, std::string());
    if (purchase.name == "Cage") {
        birdFlock.SetPerchEnabled(false, Bird::kCageBird);
    } else if (purchase.name == "Chair") {
        gameInfo.setLocalString("KresloState", "Normal");
        placeArmchairAtHome();
    }
    ambientSounds.Stop(purchase.name);
    UpdatePurchaseFlightPaths(0, purchase.name);
    ResetUnboughtFlightPaths();
    // Comes after the piece handling, which still needs chosenPiece.
    clearDesign();
    // The sale is on disk at once, as a purchase is.
    gameInfo.Save();
}

// --- Buying ----------------------------------------------------------------------------------------

void Hall::buy(const std::string& data)
{
    previewTextureOn = false;
    previewVariant = -1;
    ScenePurchase* design = purchaseAt(purchases, designPurchase);
    if (!design) {
        logError("Hall: \"Buy\" outside the design phase; ignored");
        return;
    }
    ScenePurchase& purchase = *design;
    const int looks = specimenCount(purchase);
    // With no bought look there is nothing to buy: a state would be stored that shows nothing.
    if (looks < 2) {
        logError("Hall: \"Buy\" of \"" + purchase.name + "\", which has no bought look; ignored");
        return;
    }
    long asked = 0;
    // The strict check decides which message is logged; the look itself comes from StringToInt.
    const bool number = isNumber(data, asked);
    if (!number)
        logError("Hall: \"Buy\" \"" + data + "\" is not a look number; read as 0");
    int variant = StringToInt(data);
    // A negative or too large look, compared as unsigned, ends on the last one.
    if (static_cast<unsigned>(variant) >= static_cast<unsigned>(looks - 1)) {
        if (number)
            logError("Hall: \"Buy\" \"" + data + "\" is beyond the looks of \"" + purchase.name +
                     "\"; the last look is bought");
        variant = looks - 2;
    }
    previousPurchaseState = savedPurchaseState;
    // Must be settled before savedPurchaseState takes the new state below. It is judged by the
    // state at opening, so changing the look of something already bought counts as a redesign.
    const bool firstPurchase = previousPurchaseState == 0;
    gameInfo.setLocalString("LastBuying", purchase.name);
    const int state = variant + 1;
    purchase.state = state;
    savedPurchaseState = state;
    SaveHall();
    if (firstPurchase)
        NotifyBuy(purchase.buyPause);
    buyPieces(purchase, state);
    // Objects of all looks get this message, not just those of the bought one, and they get it
    // before startAppearance resets the ones to be shown. Names without an object are skipped.
    for (const Specimen& specimen : purchase.specimens)
        for (const std::string& name : specimen)
            if (GardenObject* each = object(name))
                each->AcceptMessage(Message("ResetForAlreadyBuying"));
    startAppearance(purchase, state, firstPurchase);
    RecordPurchase(purchase.name, state);
    sendToShop("Shop", Message("BackUpPanel", firstPurchase ? FloatToString(purchase.buyPause) : kRedesignPanelPause));
    ScareBirds(false, false, std::string());
    afterBuying(purchase, state, firstPurchase);
    // buyPieces and startAppearance read designPurchase and chosenPiece, so the design is cleared
    // after them.
    clearDesign();
    // The purchase and its payment are on disk at once: a crash or a kill before the next level's
    // end would otherwise undo both.
    gameInfo.Save();
}

void Hall::buyPieces(ScenePurchase& purchase, int state)
{
    const auto pieces = newPurchases.find(purchase.name);
    // An empty list (a piecewise purchase restored without stored pieces) is made anew: kept empty,
    // the bought purchase would show nothing at all.
    if (pieces == newPurchases.end() || pieces->second.empty()) {
        CreateNewPurchasePieces(designPurchase);
        return;
    }
    // Without a chosen piece the whole purchase takes the new look; with one, that piece and its
    // coupled pieces change and the rest keep theirs.
    if (!HasChosenPiece()) {
        for (Piece& piece : pieces->second)
            piece.first = state;
        return;
    }
    setPieceVariant(pieces->second, chosenPiece.second, state);
    for (int coupled : coupledPieces(chosenPiece.second))
        setPieceVariant(pieces->second, coupled, state);
}

void Hall::startAppearance(ScenePurchase& purchase, int state, bool firstPurchase)
{
    const Specimen* bought = specimenAt(purchase, state);
    if (!bought)
        return;
    // A piecewise change makes just the affected pieces appear, without a pause: piece 3 of
    // purchase 0 brings in 3, 4 and 5. Other purchases reset all objects of the look with their
    // configured pause.
    if (HasChosenPiece() && newPurchases.count(purchase.name)) {
        std::vector<int> shown = {chosenPiece.second};
        const std::vector<int> coupled = coupledPieces(chosenPiece.second);
        shown.insert(shown.end(), coupled.begin(), coupled.end());
        for (int piece : shown)
            if (GardenObject* each = object(pieceObjectName(purchase, state, piece)))
                each->Reset(true, 0.0f);
        return;
    }
    for (const std::string& name : *bought)
        if (GardenObject* each = object(name))
            if (firstPurchase || name != "Dog")
                each->Reset(true, GardenObject::kConfiguredPause);
}

void Hall::afterBuying(ScenePurchase& purchase, int state, bool firstPurchase)
{
    const std::string name = purchase.name;
    if (name == "Cage") {
        birdFlock.SetPerchEnabled(true, Bird::kCageBird);
    } else if (name == "Kennel" && firstPurchase) {
        dogNameTimer = kDogNamePromptDelay;
    } else if (name == "Lantern" || name == "Ballustrada") {
        SetupLanterns(name);
    } else if (name == "Chair") {
        const std::string armchair = gameInfo.getLocalString("KresloState", "Normal");
        // Any other stored value is left as it is.
        if (armchair == "Normal" || armchair == "Broken")
            gameInfo.setLocalString("KresloState", "NoDraw");
    }
    ambientSounds.StartForPurchase(name);
    UpdatePurchaseFlightPaths(state, name);
    ResetUnboughtFlightPaths();
    // The cage perch was enabled above and the flight paths are updated by now; the birds are
    // seated after both.
    if (name == "Cage")
        birdFlock.SitCageBirds();
    // A redesign stops here, so the purchase's level is recorded on a first purchase alone.
    if (!firstPurchase) {
        sendTo("LittlePeople", Message("DesignPurchase", name));
        return;
    }
    gameInfo.SetPurchaseLevel(name);
    sendTo("LittlePeople", Message("BuyNewPurchase", name));
}
