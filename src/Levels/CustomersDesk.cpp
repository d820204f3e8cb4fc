/*
 * Loads the desk's seats, faces and pictures, puts orders on free seats, and passes time, input
 * and messages on to the customers. A face is known by its index in faces, and that same number
 * moves between freeFaces and usedFaces. An order enters through AddCustomer, which picks a face
 * with chooseFace, gives back the seat's old one and hands the order and the new face to the
 * customer. Resetting a seat can lead to a new order being seated, so startDesk refills the face
 * pool before it resets. Both drawing passes shift by the same slideOffset.
 */
#include "Levels/CustomersDesk.h"

#include "Anim/Skeletal/Skeleton.h"
#include "Core/Util/Log.h"
#include "Estate/SceneTextures.h"
#include "Levels/CustomerFace.h"
#include "Levels/DeskItem.h"
#include "Levels/ISpyCustomer.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelSounds.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "math/CheckedMath.h"
#include "math/Random.h"

#include <rapidxml.hpp>

#include <cerrno>
#include <cstdlib>

namespace {

// Bounds the redraws in drawFaceOtherThanReserved, so a run of unlucky draws cannot hold up the
// frame.
constexpr int kMostFaceDraws = 1000;
constexpr int kTypedPlus = '+';

Render::Texture* optionalTexture(rapidxml::xml_node<char>* element, const char* name)
{
    return Xml::hasAttribute(element, name) ? getSceneTexture(Xml::getStringAttribute(element, name)) : nullptr;
}

template <typename Visit>
void forEachChild(rapidxml::xml_node<char>* parent, const char* name, Visit visit)
{
    for (auto* child = parent ? parent->first_node(name) : nullptr; child; child = child->next_sibling(name))
        visit(child);
}

// Exactly the decimal number, nothing around it.
bool parsesAs(const std::string& text, long wanted)
{
    // strtol reads empty text as 0 and leaves end at the terminator, so without this test empty
    // text would match a wanted 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value == wanted;
}

} // namespace

CustomersDesk::CustomersDesk()
{
    clock.reset();
}

// Defaulted here, where the owned classes are complete. Members are destroyed in reverse order, so
// the customers go before the faces they were given pointers to.
CustomersDesk::~CustomersDesk() = default;

// --- Loading ----------------------------------------------------------------------------------------

void CustomersDesk::LoadSettings(rapidxml::xml_node<char>* element, ISpyField* owner)
{
    field = owner;
    clock.setPictures();
    upTexture = optionalTexture(element, "texID_up");
    downTexture = optionalTexture(element, "texID_down");
    shiftX = Xml::getFloatAttribute(element, "shiftX", 0.0f);
    // The font and the panel texture are static members of ISpyCustomer, so the desk loaded last
    // sets them for all customers.
    ISpyCustomer::fontName = Xml::getStringAttribute(element, "font");

    rapidxml::xml_node<char>* seats = element ? element->first_node("Customers") : nullptr;
    ISpyCustomer::panelTexture = seats ? getSceneTexture(Xml::getStringAttribute(seats, "texID")) : nullptr;
    customers.clear();
    forEachChild(seats, "Customer", [this](rapidxml::xml_node<char>* seat) {
        customers.push_back(std::make_unique<ISpyCustomer>(seat, field));
    });

    // Cleared here and not in loadFaces, which can return before it reaches the items. After a bad
    // face file the desk then has no items, instead of those of the previous load.
    deskItems.clear();
    loadFaces(element);
}

void CustomersDesk::loadFaces(rapidxml::xml_node<char>* element)
{
    // The pools hold indices into faces, so all three are emptied together.
    faces.clear();
    freeFaces.clear();
    usedFaces.clear();
    rapidxml::xml_node<char>* list = element ? element->first_node("Faces") : nullptr;
    for (auto* face = list ? list->first_node("Face") : nullptr; face; face = face->next_sibling("Face"))
        if (!loadFace(Xml::getStringAttribute(face, "path")))
            return; // the rest of the desk is not read, as a broken face file leaves it
    forEachChild(element ? element->first_node("Items") : nullptr, "Item", [this](rapidxml::xml_node<char>* item) {
        if (Xml::getStringAttribute(item, "type") == "Sprite")
            deskItems.push_back(std::make_unique<DeskItem>(item));
    });
    slideIn = 0.0f;
    slideMode = 0;
}

bool CustomersDesk::loadFace(const std::string& path)
{
    if (!isDataRelativePath(path))
    {
        logError("CustomersDesk", "Face path refused (outside the data folder): \"" + path + "\"");
        return false;
    }
    // The index the face gets when it is pushed below, so the pool, getFace and the skeleton agree
    // on the number. A failed load returns before marking anything and leaves no gap.
    const int index = static_cast<int>(faces.size());
    std::unique_ptr<Skeleton> skeleton = Skeleton::LoadFile(path, index);
    if (!skeleton)
    {
        logError("CustomersDesk", "Cannot read the face \"" + path + "\"; the desk's loading ends here");
        return false;
    }
    markFaceFree(index);
    faces.push_back(std::make_unique<CustomerFace>(std::move(skeleton)));
    return true;
}

CustomerFace* CustomersDesk::getFace(int index) const
{
    // An index of -1 gives null, which is how AddCustomer seats a customer without a face.
    return index >= 0 && index < static_cast<int>(faces.size()) ? faces[static_cast<std::size_t>(index)].get() : nullptr;
}

// --- Seats ------------------------------------------------------------------------------------------

void CustomersDesk::reset()
{
    money.clear();
    clock.reset();
    resetFrom(0, customers.size());
    slideIn = 0.0f;
    slideMode = 0;
}

// By index: a reset asks for the next order, which seats a customer while this walks the seats.
void CustomersDesk::resetFrom(std::size_t first, std::size_t end)
{
    // The size test lets callers pass any range: an end of 1 on a desk without seats, or a first
    // past the last seat, resets nothing.
    for (std::size_t seat = first; seat < end && seat < customers.size(); ++seat)
        customers[seat]->reset();
}

int CustomersDesk::randomFreeFace() const
{
    if (freeFaces.empty())
        return -1;
    auto at = freeFaces.begin();
    // A set has no random access, so advance walks from the beginning; the empty set has already
    // returned above.
    std::advance(at, math::RandomInt(static_cast<int>(freeFaces.size())));
    return *at;
}

int CustomersDesk::drawFaceOtherThanReserved() const
{
    // With 20 as the only free face, no draw could succeed.
    const bool onlyReserved = freeFaces.size() == 1 && isFaceFree(kReservedFace);
    if (freeFaces.empty() || onlyReserved)
        return -1;
    // Draws again whenever 20 comes up; with 5 and 20 free, 5 is the only result this loop can
    // return.
    for (int draw = 0; draw < kMostFaceDraws; ++draw)
    {
        const int face = randomFreeFace();
        if (face != kReservedFace)
            return face;
    }
    // The set is sorted, so this takes the lowest free face, or the second when 20 is the lowest:
    // 20 and 23 give 23. A second one exists, because 20 alone returned at the top.
    return *freeFaces.begin() != kReservedFace ? *freeFaces.begin() : *std::next(freeFaces.begin());
}

// A level's fixed face comes first, if it is free, and may even be 20. It is taken at once, while
// a randomly drawn face stays free until AddCustomer finds a seat for it.
int CustomersDesk::chooseFace()
{
    const ISpyLevelInfo* info = field ? field->getLevelInfo() : nullptr;
    const int fixed = info ? info->customer : -1;
    if (fixed >= 0 && isFaceFree(fixed))
    {
        takeFace(fixed);
        return fixed;
    }
    // Faces still shown on seats go back to the pool as well, so a face can then appear on two
    // seats.
    if (freeFaces.empty())
        returnAllFaces();
    return drawFaceOtherThanReserved(); // -1 (only face 20 free, or no face at all): seated without one
}

bool CustomersDesk::AddCustomer(const ISpyOrder& order)
{
    // Chosen before the seat's old face is released, so that face is not in the draw unless the
    // pool ran empty and was refilled.
    const int face = chooseFace();
    for (auto& customer : customers)
    {
        if (!customer->isFree())
            continue;
        if (customer->getFaceIndex() >= 0)
            releaseFace(customer->getFaceIndex());
        if (face >= 0)
            takeFace(face);
        customer->takeOrder(getFace(face), order, face);
        return true;
    }
    return false;
}

void CustomersDesk::takeFace(int i)
{
    // Moves the index only if it was free, so a second call, as for a fixed face that chooseFace
    // has already taken, changes nothing. releaseFace mirrors this.
    if (freeFaces.erase(i))
        usedFaces.insert(i);
}

void CustomersDesk::releaseFace(int i)
{
    if (usedFaces.erase(i))
        freeFaces.insert(i);
}

void CustomersDesk::returnAllFaces()
{
    freeFaces.insert(usedFaces.begin(), usedFaces.end());
    usedFaces.clear();
}

int CustomersDesk::firstOrderSize() const
{
    return customers.empty() ? 0 : customers.front()->getItemCount();
}

int CustomersDesk::firstOrderRemaining() const
{
    return customers.empty() ? 0 : static_cast<int>(customers.front()->getOrder().objects.size());
}

// --- Update and input -------------------------------------------------------------------------------

void CustomersDesk::Update(float dt)
{
    // In edit mode the clock is still updated, but no time passes for it.
    clock.Update(editMode ? 0.0f : dt);
    // slideIn grows by the seconds passed, so the slide lasts one second; min keeps a long frame
    // from overshooting 1.
    if (slideMode == 0 && slideIn < 1.0f)
        slideIn = std::min(slideIn + dt, 1.0f);
    // During the statistics the items and customers stand still, while the clock, the slide and
    // the money go on.
    if (levelState != LevelStatistics)
    {
        for (auto& item : deskItems)
            item->Update(dt);
        for (std::size_t seat = 0; seat < customers.size(); ++seat)
            customers[seat]->Update(dt);
    }
    money.Update(dt);
    const bool relax = gameInfo.isRelaxMode();
    // Compares with the last known mode, so the customers get the message once per change and not
    // every frame.
    if (relax != relaxMode)
    {
        for (std::size_t seat = 0; seat < customers.size(); ++seat)
            customers[seat]->AcceptMessage(Message("UpdateCustomersHearts"));
        relaxMode = relax;
    }
}

bool CustomersDesk::Click(const IPoint& p)
{
    for (std::size_t seat = 0; seat < customers.size(); ++seat)
        if (customers[seat]->onClick(p, false))
            return true;
    return false;
}

void CustomersDesk::MouseMove(const IPoint& p)
{
    for (auto& customer : customers)
        customer->updateTermo(p);
}

void CustomersDesk::GlitterRandomOrder()
{
    // Draws seats without putting them back: if seat 1 of 0, 1, 2 has nothing to glitter, the next
    // draw is from 0 and 2. Each seat is tried at most once, so the loop ends.
    std::vector<std::size_t> seats;
    for (std::size_t seat = 0; seat < customers.size(); ++seat)
        seats.push_back(seat);
    while (!seats.empty())
    {
        const auto k = static_cast<std::size_t>(math::RandomInt(static_cast<int>(seats.size())));
        if (customers[seats[k]]->runGlitter())
            return;
        seats.erase(seats.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

// --- Messages ---------------------------------------------------------------------------------------

void CustomersDesk::AcceptMessage(const Message& message)
{
    // For "StartCustomers" the number is the first seat to reset, so 1 leaves seat 0 alone. A
    // negative one is raised to 0 first, since cast to size_t it would lie past all seats and
    // reset none.
    if (message.is("StartDesk"))
        startDesk(message.getIntegerParam());
    else if (message.is("StartCustomers"))
        resetFrom(static_cast<std::size_t>(std::max(message.getIntegerParam(), 0)), customers.size());
    else if (message.is("Find Item"))
        return;
    else if (message.is("OnEndFlyItem") || message.is("TermoHint"))
    {
        // Raised before the loop, so the first seat already sees it when it handles the message.
        ISpyCustomer::termoSoundDue = true;
        for (std::size_t seat = 0; seat < customers.size(); ++seat)
            customers[seat]->AcceptMessage(message);
    }
    else if (message.is("Hint"))
        hint();
    else if (message.is("KeyPress"))
        developerFind(message);
}

void CustomersDesk::startDesk(int tutorialKind)
{
    // Stored at the start so that Update does not take the current mode for a change.
    relaxMode = gameInfo.isRelaxMode();
    returnAllFaces();
    money.clear();
    const bool single = tutorialKind == 1 || tutorialKind == 3;
    resetFrom(0, single ? 1 : customers.size());
    if (tutorialKind != 1 || customers.empty())
        return;
    // The reset may have given the first seat a random face, so face 0 replaces it. The pool is
    // then refilled and only 0 taken, which frees the face drawn before.
    customers.front()->setFace(getFace(0));
    returnAllFaces();
    takeFace(0);
}

void CustomersDesk::hint()
{
    bool started = false;
    // startHint stands left of the || so that it runs for each seat; the other way round, the
    // first success would skip the rest.
    for (std::size_t seat = 0; seat < customers.size(); ++seat)
        started = customers[seat]->startHint() || started;
    // Without a started hint nothing is shown and no hint is used up.
    if (!started)
        return;
    gameInfo.ShowHint("TrainISpyHint3");
    gameInfo.ShowHint("TrainISpyHint4");
    levelSounds().PlaySample("ISpyShowHint", false);
    // A count that was never stored reads as 1, so this hint brings it to 0.
    gameInfo.setLocalInt("HintsCount", math::saturatingSub(gameInfo.getLocalInt("HintsCount", 1), 1));
}

void CustomersDesk::developerFind(const Message& message)
{
    // The message carries the character code as decimal text, so a plus arrives as "43".
    if (!gameInfo.getBool("DevMode") || !parsesAs(message.getData(), kTypedPlus))
        return;
    for (std::size_t seat = 0; seat < customers.size(); ++seat)
        if (customers[seat]->onClick(IPoint(-1, -1), true))
        {
            logMessage("Developer find at seat " + std::to_string(seat));
            return;
        }
}

// --- Drawing ----------------------------------------------------------------------------------------

float CustomersDesk::slideOffset() const
{
    // Runs in a straight line from shiftX to 0: with shiftX -200 and slideIn 0.25 the offset is
    // -150.
    if (slideIn <= 0.0f)
        return shiftX;
    if (slideIn >= 1.0f)
        return 0.0f;
    return shiftX * (1.0f - slideIn);
}

void CustomersDesk::Draw()
{
    Render::device->SetMatrixMode(1);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(slideOffset(), 0.0f, 0.0f));
    // The order makes the layers: the customers sit over the lower picture and under the upper
    // one, with items, clock and money on top.
    if (downTexture)
        downTexture->DrawAtPoint(IPoint(0, 0));
    if (!editMode)
        for (auto& customer : customers)
            customer->Draw();
    if (upTexture)
        upTexture->DrawAtPoint(IPoint(0, 0));
    for (auto& item : deskItems)
        item->Draw();
    clock.Draw();
    money.Draw();
    // Selects the mode again, so the pop acts on the stack that was pushed even if the drawing in
    // between changed it.
    Render::device->SetMatrixMode(1);
    Render::device->PopMatrix();
}

void CustomersDesk::DrawCustomerPass()
{
    Render::device->SetMatrixMode(1);
    Render::device->PushMatrix();
    // The same shift as in Draw keeps the wanted items in line with their seats during the slide.
    Render::device->Translate(math::Vector3(slideOffset(), 0.0f, 0.0f));
    for (auto& customer : customers)
        customer->drawWantedItem();
    Render::device->PopMatrix();
}
