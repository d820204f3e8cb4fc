// The hall's purchases: reading them, the pieces bought one by one, restoring and storing the
// player's progress, and the small queries the shop, the scripts and the characters ask.
#include "Hall/Hall.h"

#include "Characters/PurchaseKind.h"

#include <algorithm>

#include <rapidxml.hpp>

#include "Characters/PersParent.h"
#include "Core/Util/Log.h"
#include "Estate/GardenObject.h"
#include "Core/Util/Parse.h"
#include "Hall/HallProgress.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "Xml/TinyXml.h"

namespace {

// Purchases the hall addresses by index.
constexpr int kKennel = 3;
constexpr int kLantern = 14;


// The number of the last character, or 0 when it is not a digit.
int trailingNumber(const std::string& text)
{
    // The empty test has to come first, because back() on an empty string is undefined. Just one
    // character is looked at: "Lantern3" gives 3, and "Lantern12" gives 2.
    if (text.empty() || text.back() < '0' || text.back() > '9')
        return 0;
    return text.back() - '0';
}

} // namespace

// The old armchair stands at (256, 291).
void Hall::placeArmchairAtHome()
{
    if (GardenObject* chair = object("Chair1")) {
        chair->x = 256.0f;
        chair->y = 291.0f;
    }
}

int Hall::GetPurchaseState(int index) const
{
    // An index without a purchase answers 0, the same as a purchase that is not bought, so callers
    // cannot tell the two apart.
    const ScenePurchase* purchase = purchaseAt(purchases, index);
    return purchase ? purchase->state : 0;
}

int Hall::GetPurchaseStateByName(const std::string& kind)
{
    return GetPurchaseState(PersParent::GetPurchaseType(kind, true));
}

int Hall::CountBoughtPurchases() const
{
    return static_cast<int>(std::count_if(purchases.begin(), purchases.end(),
                                          [](const ScenePurchase& purchase) { return purchase.state > 0; }));
}

int Hall::GetLookCount(int index) const
{
    // Specimen 0 is the look before buying and is not counted: four specimens give three looks.
    // The max keeps a purchase without specimens at 0 instead of -1.
    const ScenePurchase* purchase = purchaseAt(purchases, index);
    return purchase ? std::max(0, specimenCount(*purchase) - 1) : 0;
}

int Hall::GetShownPurchaseState(int index) const
{
    // While a piece is hovered, its own variant is the answer and the index is not looked at; the
    // purchase's state counts just when no piece is hovered.
    return pieceHasNoPart(hoveredPiece) ? GetPurchaseState(index) : hoveredPiece.first;
}

int Hall::GetLanternVariant(const std::string& lanternName)
{
    // Lantern names count from 1 and the list from 0, so "Lantern2" reads lanterns[1]. A name
    // without a digit, or one past the list, falls back to the state of the lantern purchase as a
    // whole.
    const int number = trailingNumber(lanternName);
    // operator[] adds an empty list when there is none yet, which is why this query cannot be
    // const.
    const std::vector<Piece>& lanterns = newPurchases["Lantern"];
    if (number >= 1 && number - 1 < static_cast<int>(lanterns.size()))
        return lanterns[static_cast<std::size_t>(number - 1)].first;
    return GetPurchaseState(kLantern);
}

bool Hall::IsKaminOn()
{
    // The shown variant picks the chimney object to ask: variant 2 asks "Chimney_second". Variant
    // 0 has no fire to ask about, and a chimney that is not found counts as off.
    const int variant = GetShownPurchaseState(purchaseIndex(PurchaseKind::Kamin));
    if (variant == 0)
        return false;
    GardenObject* chimney = object("Chimney" + GetVariantSuffix(variant));
    return chimney && chimney->QueryState(Message("IsOn")).getPublisher() == "Yes";
}

const std::vector<Hall::Piece>* Hall::piecesOf(const ScenePurchase& purchase) const
{
    // Null stands both for a purchase not bought and for one without a piece list, so callers must
    // test the pointer. find is used because operator[] would add an entry and does not work on a
    // const map.
    if (purchase.state <= 0)
        return nullptr;
    const auto found = newPurchases.find(purchase.name);
    return found == newPurchases.end() ? nullptr : &found->second;
}

std::string Hall::pieceObjectName(const ScenePurchase& purchase, int variant, int piece) const
{
    // A missing specimen or a piece outside it gives an empty name rather than an out-of-range
    // read.
    const Specimen* specimen = specimenAt(purchase, variant);
    if (!specimen || piece < 0 || piece >= static_cast<int>(specimen->size()))
        return std::string();
    return (*specimen)[static_cast<std::size_t>(piece)];
}

int Hall::pieceVariant(int index, const Piece& piece) const
{
    // A preview replaces the variant of the whole purchase when no single piece is chosen,
    // otherwise just that of the piece with the same part number. With chosenPiece (1, 2), part 2
    // shows previewVariant and part 0 keeps its own variant.
    if (previewed(index) && (pieceHasNoPart(chosenPiece) || piece.second == chosenPiece.second))
        return previewVariant;
    return piece.first;
}

// --- Reading ---------------------------------------------------------------------------------------

void Hall::LoadPurchases(const rapidxml::xml_node<char>* purchasesElement)
{
    // The report comes after the assignment because it counts the specimens of the list just read.
    purchases = ReadScenePurchases(purchasesElement);
    ReportUnsavableSpecimens(purchases);
}

void Hall::LoadNewPurchases()
{
    // The choice and the hover are dropped together with the lists, so neither goes on naming a
    // piece of the old ones.
    chosenPiece = hoveredPiece = Piece(-1, -1);
    newPurchaseNames.clear();
    newPurchases.clear();
    Xml::ReadOnlyDocument document;
    // The names are already cleared here, so after a failed read no purchase is treated as bought
    // piece by piece: LoadNewPurchaseInfo and CreateNewPurchasePieces both return at their name
    // check.
    if (!document.load("NewPurchases.xml") || !document.root())
        return;
    for (const rapidxml::xml_node<char>* element = document.root()->first_node("Purchases"); element;
         element = element->next_sibling("Purchases"))
        newPurchaseNames.push_back(Xml::getStringAttribute(element, "name"));
}

void Hall::LoadNewPurchaseInfo(const std::string& name)
{
    // The check stands before operator[] so that a purchase sold as a whole gets no entry in
    // newPurchases, and SaveNewPurchases writes nothing for it.
    if (std::find(newPurchaseNames.begin(), newPurchaseNames.end(), name) == newPurchaseNames.end())
        return;
    std::vector<Piece>& pieces = newPurchases[name];
    // Clearing first makes a second load replace the pieces instead of doubling them.
    pieces.clear();
    for (const std::pair<int, int>& stored : gameInfo.GetNewPurchaseProgress(name))
        pieces.emplace_back(stored.first, stored.second);
}

void Hall::SaveNewPurchases()
{
    for (const auto& [name, pieces] : newPurchases) {
        gameInfo.SetNewPurchaseProgress(name, PlayerInfo::ProgressList(pieces.begin(), pieces.end()));
    }
}

void Hall::SetNewPurchases(int variant)
{
    // Sets the pieces of every purchase in the map to one variant, keeps their part numbers, and
    // stores the result at once.
    for (auto& entry : newPurchases)
        for (Piece& piece : entry.second)
            piece.first = variant;
    SaveNewPurchases();
}

// --- The saved hall --------------------------------------------------------------------------------

void Hall::readLanternPoints()
{
    lanternPoints.clear();
    Xml::ReadOnlyDocument document;
    if (!document.load("Hall_Settings.xml") || !document.root()) {
        // Only the lantern points are missing; the progress is still applied below, so that the
        // next save writes the player's purchases and not a hall of zeros.
        logError("Hall: \"Hall_Settings.xml\" could not be read; the lanterns have no light points");
        return;
    }
    for (const rapidxml::xml_node<char>* element = document.root()->first_node("LanternPoints"); element;
         element = element->next_sibling("LanternPoints")) {
        NewPurchaseInfo info;
        info.name = Xml::getStringAttribute(element, "name");
        if (const rapidxml::xml_node<char>* positions = element->first_node("Positions"))
            for (const rapidxml::xml_node<char>* pos = positions->first_node("Pos"); pos; pos = pos->next_sibling("Pos"))
                info.points.push_back(IPoint(Xml::getIntAttribute(pos, "x"), Xml::getIntAttribute(pos, "y")));
        lanternPoints.emplace(info.name, info);
    }
}

void Hall::LoadHall()
{
    // Remembered so that SaveHall can tell whether the progress in memory still belongs to the
    // active player.
    loadedPlayer = &gameInfo.activePlayer();
    readLanternPoints();
    // Perches and flight paths are put into their unbought setting before applyProgress, which
    // switches on what the player owns. Run the other way round, these lines would switch the
    // bought cage and paths off again.
    birdFlock.SetPerchEnabled(false, Bird::kTreeBird);
    birdFlock.SetPerchEnabled(false, Bird::kCageBird);
    birdFlock.SetPerchEnabled(true, Bird::kGroundBird);
    ambientSounds.UploadSamples();
    ambientSounds.StartUnbound();
    for (FlightPathSet& set : birdPaths) {
        set.SetEnabled(false);
        set.SetActiveList(0);
    }
    applyProgress();
    // Comes last, since the states it depends on are set by applyProgress.
    UpdateVisibility();
}

void Hall::applyProgress()
{
    const std::vector<int> states = ReadHallProgress(gameInfo.GetGardenProgress(), purchases);
    // The loop runs over the states read, which may be fewer than the purchases; a purchase beyond
    // them keeps the state it already has.
    for (std::size_t i = 0; i < states.size(); ++i) {
        ScenePurchase& purchase = purchases[i];
        purchase.state = states[i];
        // Without a bought chair the old armchair is in use, so a "KresloState" left from before
        // is reset and the armchair put back in its place.
        if (purchase.state < 1 && purchase.name == "Chair") {
            gameInfo.setLocalString("KresloState", "Normal");
            placeArmchairAtHome();
        }
        if (purchase.state >= 1)
            applyBoughtState(purchase);
        // Called for state 0 as well, because the "DestroyPorch" and "DestroyWall" paths are
        // enabled just while their purchase is not bought.
        UpdatePurchaseFlightPaths(purchase.state, purchase.name);
        // A saved cage has its birds sitting in it from the start, on the perches of its look.
        if (purchase.name == "Cage" && purchase.state > 0)
            birdFlock.SitCageBirds();
    }
}

void Hall::applyBoughtState(ScenePurchase& purchase)
{
    if (purchase.name == "Cage") {
        birdFlock.SetPerchEnabled(true, Bird::kCageBird);
    } else if (purchase.name == "Kennel") {
        if (GardenObject* dog = object("Dog"))
            dog->AcceptMessage(Message("SatInKennel"));
    } else if (purchase.name == "Chair") {
        // A bought chair hides the old armchair if it was "Normal" or "Broken" and sends it to the
        // balcony if it was "Balkon". Any other value, also a "NoDraw" stored by an earlier load,
        // puts it at its home position.
        const std::string armchair = gameInfo.getLocalString("KresloState", "Normal");
        if (armchair == "Normal" || armchair == "Broken")
            gameInfo.setLocalString("KresloState", "NoDraw");
        else if (armchair == "Balkon")
            AcceptMessage(Message("ShowChairInBalkon"));
        else
            placeArmchairAtHome();
    }
    ambientSounds.StartForPurchase(purchase.name);
    LoadNewPurchaseInfo(purchase.name);
}

void Hall::SaveHall()
{
    if (loadedPlayer != &gameInfo.activePlayer()) {
        logError("Hall: the active player changed since the hall was loaded; the hall does not save over "
                 "the player's progress");
        return;
    }
    // The progress now stored is passed along as the saved text, so digits beyond the purchase
    // list survive.
    gameInfo.SetGardenProgress(WriteHallProgress(purchases, gameInfo.GetGardenProgress()));
    SaveNewPurchases();
}

// --- Notices to the characters ---------------------------------------------------------------------

void Hall::notifyCharacters(const Message& notice)
{
    if (GardenObject* butler = object("LittlePeople"))
        butler->AcceptMessage(notice);
    // The dog hears the notice just while the kennel's shown state is above 0; the other character
    // hears it regardless.
    if (GetShownPurchaseState(kKennel) > 0)
        if (GardenObject* dog = object("Dog"))
            dog->AcceptMessage(notice);
}

void Hall::BeginShopping()
{
    AcceptMessage(Message("DeletePalka"));
    // With no purchase being designed the notice still goes out, with an empty name.
    const ScenePurchase* design = purchaseAt(purchases, designPurchase);
    notifyCharacters(Message("BeginShopping", design ? design->name : std::string()));
}

void Hall::NotifyBuy(float value) { notifyCharacters(Message("IsBuy", FloatToString(value))); }

void Hall::EndShopping() { notifyCharacters(Message("EndBuy")); }

// --- Bird paths and pieces of a purchase ------------------------------------------------------------

void Hall::ScareBirds(bool scare, bool notify, const std::string& purchaseName)
{
    const ScenePurchase* design = purchaseAt(purchases, designPurchase);
    // A name passed in wins over the purchase being designed; with neither there is nothing to
    // scare.
    const std::string name = !purchaseName.empty() ? purchaseName : design ? design->name : std::string();
    if (name.empty())
        return;
    // Scaring disables the sets of that name, and the same call with scare false enables them
    // again.
    const auto switchSets = [&](const std::string& setName) {
        for (FlightPathSet& set : birdPaths)
            if (set.GetName() == setName)
                set.SetEnabled(!scare);
    };
    // With no piece chosen the purchase is handled as a whole, and its paths are switched just if
    // it is bought. The perches are told of a scare either way.
    if (pieceHasNoPart(chosenPiece)) {
        for (const ScenePurchase& purchase : purchases)
            if (purchase.name == name && purchase.state >= 1)
                switchSets(name);
        if (scare)
            birdFlock.NotifyPerchSet(name, notify);
        return;
    }
    // Pieces have path and perch sets of their own, named by purchase and part number: part 2 of
    // "Lantern" uses "Lantern2".
    const std::string pieceSet = name + std::to_string(chosenPiece.second);
    if (chosenPiece.first >= 1)
        switchSets(pieceSet);
    if (scare)
        birdFlock.NotifyPerchSet(pieceSet, notify);
}

void Hall::CreateNewPurchasePieces(int index)
{
    const ScenePurchase* purchase = purchaseAt(purchases, index);
    if (!purchase || std::find(newPurchaseNames.begin(), newPurchaseNames.end(), purchase->name) == newPurchaseNames.end())
        return;
    // The bought look decides how many pieces there are: state 2 with three objects gives (2, 0),
    // (2, 1) and (2, 2). Without such a specimen the list ends up empty.
    const Specimen* bought = specimenAt(*purchase, purchase->state);
    std::vector<Piece>& pieces = newPurchases[purchase->name];
    pieces.clear();
    for (std::size_t piece = 0; bought && piece < bought->size(); ++piece)
        pieces.emplace_back(purchase->state, static_cast<int>(piece));
}

