// The field's messages: from the level screen (which hands on everything it receives), from scene
// objects, customers and the level start through ISpyField::instance, and from the editor. The
// first row that matches handles a message; one that matches nothing is ignored.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Effects/ParticleEffect.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelParameters.h"
#include "Levels/LevelScreenLink.h"
#include "SceneObjects/ISpyItem.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/CheckedMath.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// Sorts incoming messages by name and passes them to the desk, the scene objects, the effects or
// one of the field's own handlers. Customers are served from the back of preparedOrders, which the
// level start fills, while ordersGiven keeps them within the level's count. A glitter is
// remembered in glitters under its object's id, so that a later find can end it. A find also
// restarts the help timer, takes the object out of two pickup lists and reaches the history
// through RememberFind.
constexpr float kHelpTimeAfterFind = 30.0f;

// The key of a "KeyPress": the whole data as a decimal number; 0 for anything else.
int keyCode(const std::string& data)
{
    char* end = nullptr;
    // strtol sets errno only on failure, so a value left by an earlier call must be cleared first.
    errno = 0;
    const long value = std::strtol(data.c_str(), &end, 10);
    // "12" gives 12; "12a" stops at the letter and "1500" is out of range, so both give 0.
    if (data.empty() || *end != '\0' || errno != 0 || value < -1000 || value > 1000)
        return 0;
    return static_cast<int>(value);
}

// Drops only the pointer from the list, not the object it points to. An id that is not in the list
// changes nothing.
void forgetFirst(std::vector<ISpyItem*>& list, const std::string& objectId)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const ISpyItem* item) { return item->getObjectId() == objectId; });
    if (found != list.end())
        list.erase(found);
}

} // namespace

void ISpyField::AcceptMessage(const Message& message)
{
    // Edit mode does not consume the message: it still goes through the rows below.
    if (editMode)
        EditModeMessage(message);
    if (message.is("OnFreeCustomer"))
        onFreeCustomer();
    else if (message.is("RunGlitter"))
        runGlitter(message);
    else if (EditorTableMessage(message))
        return;
    else if (message.is("OnFindISpyItem"))
        onFindItem(message);
    else if (message.is("HideShadow") || message.is("OpenBox"))
        for (auto& item : items)
            item->AcceptMessage(message);
    else if (message.is("RunEffect"))
        runEffect(message);
    else if (message.is("OnEndFlyItem"))
        desk.AcceptMessage(message);
    else if (message.is("Hint"))
        hint();
    else if (message.is("TermoHint") || message.is("StartCustomers"))
        desk.AcceptMessage(message);
    else if (message.is("PhotoHint"))
        photoHint();
    else if (message.is("ShowHint"))
        showHint();
    else if (message.is("CreateBonus"))
        createBonus(message);
    else if (message.is("LoadLevelTextures"))
        loadLevelTexturesMessage();
    else if (message.is("KeyPress") && gameInfo.getBool("DevMode"))
        developerKey(message);
}

// The order prepared last is seated first.
void ISpyField::onFreeCustomer()
{
    // Without a level the count is 0, so nobody is seated.
    const int count = levelInfo ? levelInfo->count : 0;
    if (preparedOrders.empty() || ordersGiven >= count)
        return;
    ISpyOrder order = preparedOrders.back();
    // The order is taken out and counted before the desk hears of it, so a further request raised
    // while the customer is being added would get the next order, not this one again.
    preparedOrders.pop_back();
    ++ordersGiven;
    desk.AddCustomer(order);
}

void ISpyField::runGlitter(const Message& message)
{
    const VariableSet& vars = message.getVariables();
    // The effects collection may return no effect; then nothing is remembered for the object.
    ParticleEffect* effect = effects.AddEffect(readString(vars, "effName"));
    if (!effect)
        return;
    const IPoint at = readPoint(vars, "effPos");
    effect->SetPosition(FPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
    effect->Reset();
    glitters[readString(vars, "objectId")] = effect; // an earlier glitter runs on to its end
}

void ISpyField::runEffect(const Message& message)
{
    const VariableSet& vars = message.getVariables();
    if (ParticleEffect* effect = effects.AddEffect(readString(vars, "effName")))
    {
        const IPoint at = readPoint(vars, "effPos");
        effect->SetPosition(FPoint(static_cast<float>(at.x), static_cast<float>(at.y)));
        effect->Reset();
    }
}

void ISpyField::onFindItem(const Message& message)
{
    const std::string objectId = message.getData();
    const VariableSet& vars = message.getVariables();
    resetModerator();
    const auto glitter = glitters.find(objectId);
    if (glitter != glitters.end())
    {
        // The entry can outlast its effect, so the pointer is used only after the collection
        // confirms that the effect is still alive.
        if (effects.IsAlive(glitter->second))
            glitter->second->Finish();
        glitters.erase(glitter);
    }
    helpTimer = kHelpTimeAfterFind;
    if (vars.findName("effPos"))
    {
        // The found effect goes through runEffect as a message of its own, placed where the find
        // happened. A find without "effPos" shows none.
        Message foundEffect("RunEffect");
        foundEffect.getVariables().setString("effName", "FoundPredmet");
        foundEffect.getVariables().setPoint("effPos", readPoint(vars, "effPos"));
        runEffect(foundEffect);
    }
    for (auto& item : items)
        item->AcceptMessage(message);
    // The object leaves the lists after the items have handled the message; ids that were in
    // neither list pass without effect.
    forgetFirst(showHintPickups, objectId);
    forgetFirst(coins, objectId);
    RememberFind(message);
}

void ISpyField::hint()
{
    // An absent count reads as 0, so no hint is given. The count is checked here but not lowered.
    if (gameInfo.getLocalInt("HintsCount", 0) < 1)
        return;
    desk.AcceptMessage(Message("Hint"));
    sendToLevelScreen(Message("ResetTutorialTime"));
}

void ISpyField::photoHint()
{
    photoFlash = 1.0f;
    photoTimer = photoPause;
    // The streak and its clock start again, so finds made before the photo do not count towards a
    // later streak.
    findStreak = 0;
    timeSinceLastFind = 0.0f;
}

void ISpyField::showHint()
{
    // The sum stops at the int limit instead of wrapping. "hint_find" is the key SaveLevelResult
    // reads when it works out the hints used.
    gameInfo.setLocalInt("HintsCount", math::saturatingAdd(gameInfo.getLocalInt("HintsCount", 5), 1));
    addToLevelStat("hint_find", 1);
}

void ISpyField::createBonus(const Message& message)
{
    // With a screen offset of 100 and a half width of 150 the right limit is 550, so an object at
    // 600 gets its text at 550. The limit never falls below 15, because std::clamp needs its lower
    // bound not to exceed the upper one.
    const IPoint at = readPoint(message.getVariables(), "pos");
    const bool photo = message.getVariables().findName("photo");
    // The whole pop-up stays inside the field, which ends at the window's right edge: "+$25 Speed
    // bonus" over an object near it was cut.
    const int right = std::max(15, std::min(575, 800 - getScreenOffsetX() - ISpyBonusTexts::halfWidth(photo)));
    bonusTexts.push_back(
        std::make_unique<ISpyBonusTexts>(this, std::clamp(at.x, 15, right), std::clamp(at.y, 50, 593), photo));
}

void ISpyField::loadLevelTexturesMessage()
{
    if (!levelInfo)
        return;
    // The root node points into the document, which therefore has to live until the textures are
    // loaded.
    Xml::ReadOnlyDocument document;
    if (document.load(levelInfo->file) && document.root())
        LoadLevelTextures(document.root());
}

// --- Developer keys -------------------------------------------------------------------------------

void ISpyField::developerKey(const Message& message)
{
    // The desk gets the raw message first, then the editor the number; data that is no valid key
    // still arrives there as 0.
    desk.AcceptMessage(message);
    EditKey(keyCode(message.getData()));
}
