/*
 * Runs the play side of a hidden-object field: timers, clicks and the drawing passes. Screen
 * points lose the field's x offset on entry and the scene passes shift the matrix by the same
 * amount, so clicks and pictures agree. Each update advances the click moderator before the
 * cursor, then the timers, desk and objects. A click goes to the desk first, then to the objects,
 * and may end as a miss. In play, an object's found state moves it out of the scene pass into the
 * flying and found passes.
 */
#include "Levels/ISpyField.h"

#include "Editors/AttributeDesc.h"
#include "Levels/FieldEditorState.h"

#include "Core/App/InputState.h"
#include "Core/Util/Log.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelScreenLink.h"
#include "Quests/TaskTutorial.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "SceneObjects/ISpyItem.h"
#include "Shell/Cursor/MyCursor.h"
#include "Shell/GameState/GameInfo.h"
#include "math/MathUtils.h"
#include "math/Random.h"
#include "math/CheckedMath.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

ISpyField* ISpyField::instance = nullptr;

namespace {

// The list must not be empty, since there would be no valid index to draw; each caller tests that
// first.
ISpyItem* randomOf(const std::vector<ISpyItem*>& list)
{
    return list[math::RandomInt(static_cast<int>(list.size()))];
}

// Drawing in field coordinates.
class FieldTransform
{
public:
    FieldTransform()
    {
        Render::device->SetMatrixMode(1);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(ISpyField::kOffsetX, 0.0f, 0.0f));
    }
    // Selects the matrix mode again before the pop, because drawing inside the scope may have
    // changed it and the pop has to match the push made in the constructor.
    ~FieldTransform()
    {
        Render::device->SetMatrixMode(1);
        Render::device->PopMatrix();
    }
};

} // namespace

ISpyField::ISpyField()
{
    instance = this;
    // The list keeps working on this field's own items; the field cannot be copied, so the address
    // stays good for its whole life.
    objectList.attach(&items, this);
    // The editors' texture check asks the level's own lookup.
    levelTextureLookup() = [this](const std::string& id) { return getTexture(id) != nullptr; };
}

ISpyField::~ISpyField()
{
    // Objects go before the level textures are released, and while the instance pointer is still
    // set.
    Clear();
    ReleaseLevelTextures();
    // Only the current field withdraws itself. If a newer field has taken over, its pointer and
    // lookup stay; otherwise the lookup would keep a dangling this.
    if (instance == this)
    {
        instance = nullptr;
        levelTextureLookup() = nullptr;
    }
}

IPoint ISpyField::toField(const IPoint& screenPoint)
{
    return IPoint(screenPoint.x - getScreenOffsetX(), screenPoint.y);
}

// The moderator is null until this has run, which is why the other methods test it. A null root
// gives the desk a null node.
void ISpyField::LoadSettings(rapidxml::xml_node<char>* settingsRoot)
{
    Clear();
    moderator = std::make_unique<ClickModerator>(settingsRoot);
    desk.LoadSettings(settingsRoot ? settingsRoot->first_node("Desk") : nullptr, this);
    if (gameInfo.getBool("DevMode"))
        LoadEditorSettings();
    else
        toolbarCells.clear();
}

void ISpyField::Clear()
{
    // The pickup lists, coins and prepared orders hold bare pointers into items, so they are
    // emptied before items destroys the objects. Level textures are not touched here.
    bonusTexts.clear();
    photoFlash = 0.0f;
    attributePanels.clear();
    preparedOrders.clear();
    effects.KillAll();
    showHintPickups.clear();
    termoHintPickups.clear();
    photoHintPickups.clear();
    coins.clear();
    glitters.clear();
    items.clear();
    light.reset();
    selected = -1;
}

// The key positions are values of photoFlash, which counts down. A flash starting at 1 therefore
// climbs to full white at 0.9 and then fades slowly to 0.
void ISpyField::buildPhotoSpline()
{
    photoSpline.Clear();
    photoSpline.addKey(0.0f, 0.0f);
    photoSpline.addKey(0.9f, 1.0f);
    photoSpline.addKey(1.0f, 0.0f);
    photoSpline.CalculateGradient(false);
}

void ISpyField::resetModerator()
{
    if (moderator)
        moderator->Reset();
}

float ISpyField::getProgress() const
{
    const int ordered = desk.firstOrderSize();
    if (ordered <= 0)
        return 0.0f; // no order yet: nothing found, and no division by zero
    // With 4 objects ordered and 1 remaining this gives 1 - 1/4 = 0.75.
    return 1.0f - static_cast<float>(desk.firstOrderRemaining()) / static_cast<float>(ordered);
}

IRect ISpyField::getObjectHintPosition(const std::string& type) const
{
    for (const auto& item : items)
        if (item->getType() == type && !item->IsFound())
        {
            const IRect r = item->GetRect();
            return IRect(r.x + r.width / 2, r.y + r.height / 2, r.width, r.height);
        }
    return IRect(-1000, -1000, -1, -1);
}

ISpyItem* ISpyField::findItem(const std::string& objectId) const
{
    for (const auto& item : items)
        if (item->getObjectId() == objectId)
            return item.get();
    return nullptr;
}

// --- Update -------------------------------------------------------------------------------------

void ISpyField::Update(float dt)
{
    if (moderator)
        moderator->Update(dt);
    updateCursor();
    if (hintTimersRun())
    {
        updatePickupGlitter(dt);
        updateOrderGlitter(dt);
    }
    updatePhotoFlash(dt);
    fieldTime += dt;
    updateStreak(dt);
    desk.Update(dt);
    for (auto& item : items)
        item->Update(dt);
    if (editMode)
        updateEditor(dt);
    for (auto& text : bonusTexts)
        text->Update(dt);
}

void ISpyField::updateCursor()
{
    // Acts only when cursor and moderator disagree, so a steady state causes neither a switch nor
    // a log line.
    if (!gameCursor)
        return;
    // Each change is logged as the cursor reports it afterwards.
    if (isBlocked() && !gameCursor->IsForbidden())
    {
        gameCursor->SetForbidden();
        logMessage(gameCursor->IsForbidden() ? "Cursor: forbidden" : "Cursor: not forbidden while blocked");
    }
    else if (!isBlocked() && gameCursor->IsForbidden())
    {
        gameCursor->SetNormal();
        logMessage(gameCursor->IsForbidden() ? "Cursor: still forbidden" : "Cursor: normal");
    }
}

bool ISpyField::hintTimersRun() const
{
    return isTutorialStep("") && levelState != LevelStatistics;
}

void ISpyField::updatePickupGlitter(float dt)
{
    glitterTimer -= dt;
    if (glitterTimer >= 0.0f)
        return;
    // Restarted before a candidate is sought, so a round with nothing to glitter still waits the
    // full time.
    glitterTimer = kGlitterTime;
    // The first matching case wins: level 1 favours hint pickups until the hint is taught, level 2
    // favours coins until they are taught. Otherwise hint pickups get about an even chance while
    // untaught, and coins take the rest when hints are on.
    const int level = gameInfo.getLocalInt("AbsoluteLevelNumber", 0);
    const bool hintsOn = gameInfo.getBool("ISpyHint");
    const bool hintTaught = gameInfo.HintWasShowed("TrainISpyHint1");
    if (level == 1 && !hintTaught && !showHintPickups.empty())
        randomOf(showHintPickups)->RunGlitter("glitter15");
    else if (hintsOn && level == 2 && !gameInfo.HintWasShowed("TrainISpyCoins") && !coins.empty())
        randomOf(coins)->RunGlitter("glitter15");
    else if (math::RandomInt(100) < 50 && !showHintPickups.empty() && !hintTaught)
        randomOf(showHintPickups)->RunGlitter("glitter");
    else if (hintsOn && !coins.empty())
        randomOf(coins)->RunGlitter("glitter");
}

void ISpyField::updateOrderGlitter(float dt)
{
    if (!gameInfo.getBool("ISpyHint"))
        return;
    // Counts only while hints are on; switching them off freezes the remaining time.
    helpTimer -= dt;
    if (helpTimer >= 0.0f)
        return;
    helpTimer = math::RandomFloatRange(20.0f, 30.0f);
    desk.GlitterRandomOrder();
}

void ISpyField::updatePhotoFlash(float dt)
{
    if (photoFlash <= 0.0f)
        return;
    // At this rate a flash from 1 lasts about 1.5 seconds.
    photoFlash -= dt * 0.67f;
    if (isTutorialStep("TrainISpyPhoto2") && photoFlash < 0.9f)
    {
        photoFlash = 0.9f; // held at full white while the step explains the photo
        photoTimer = photoPause;
    }
    photoFlash = std::max(photoFlash, 0.0f);
}

void ISpyField::updateStreak(float dt)
{
    // While the photo pause runs, the time since the last find stands still, so the pause cannot
    // break a streak.
    if (photoTimer > 0.0f)
    {
        photoTimer -= dt;
        return;
    }
    timeSinceLastFind += dt;
    if (timeSinceLastFind > streakWindow && findStreak > 0)
        findStreak = 0;
}

// --- Mouse --------------------------------------------------------------------------------------

bool ISpyField::MouseDown(const IPoint& point)
{
    const IPoint p = toField(point);
    return editMode ? editMouseDown(p) : playMouseDown(p);
}

bool ISpyField::playMouseDown(const IPoint& p)
{
    if (Core::InputState::isRightButtonDown())
        return false;
    // The desk is asked before the block test, so it still receives clicks while the field is
    // blocked.
    if (desk.Click(p))
        return true;
    // Points left of the field, and clicks while blocked, are not counted as misses.
    if (p.x <= 0 || isBlocked())
        return false;
    const bool stepAllowsFinding = isTutorialStep("") || isTutorialStep("TrainISpyHint2")
                                   || isTutorialStep("TrainISpyPhoto1") || isTutorialStep("TrainISpyTermo1");
    // Objects are tried from index 0, the topmost, so of two overlapping ones the front one takes
    // the click.
    if (stepAllowsFinding)
        for (auto& item : items)
            if (item->OnClick(p))
            {
                sendToLevelScreen(Message("ResetTutorialTime"));
                sendToLevelScreen(Message("OnFindISpyItem", item->getObjectId()));
                return true;
            }
    if (moderator)
        moderator->OnMiss();
    return false;
}

void ISpyField::MouseUp(const IPoint& point)
{
    dragging = false;
    if (editMode)
        editMouseUp(point);
}

void ISpyField::MouseMove(const IPoint& point)
{
    if (editMode)
    {
        // Passes the screen point on unconverted, unlike the edit branch of MouseDown.
        editMouseMove(point);
        return;
    }
    const IPoint p = toField(point);
    desk.MouseMove(p);
    for (auto& item : items)
        item->MouseMove(p);
}


// --- Drawing ------------------------------------------------------------------------------------

void ISpyField::DrawScene()
{
    FieldTransform inField;
    const int count = static_cast<int>(items.size());
    if (!editMode)
    {
        // Back to front, so index 0 ends up on top.
        for (int i = count - 1; i >= 0; --i)
            if (!items[i]->IsFound())
                items[i]->Draw();
        return;
    }
    // A selection outside the list counts as none. With 5 objects and 2 selected, 4 and 3 are
    // drawn first, then 2 pulsing, then 1 and 0.
    const int chosen = selected >= 0 && selected < count ? selected : -1;
    if (showAfterSelection)
        for (int i = count - 1; i > chosen; --i)
            items[i]->Draw();
    if (chosen >= 0)
    {
        // The opacity swings between 0.2 and 0.9, so the selected object never vanishes entirely.
        Render::BeginAlpha(std::fabs(std::sin(fieldTime * 3.0f)) * 0.7f + 0.2f);
        items[chosen]->Draw();
        Render::EndAlpha();
    }
    if (showBeforeSelection)
        for (int i = (chosen >= 0 ? chosen : count) - 1; i >= 0; --i)
            items[i]->Draw();
}

void ISpyField::DrawFlying()
{
    {
        FieldTransform inField;
        for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
            if (items[i]->IsFound())
                items[i]->DrawFlyingShadow();
        // Leaving here still restores the matrix through the scope's destructor.
        if (photoFlash <= 0.0f)
            return;
    }
    // Kept within 0 to 255 because it is narrowed to a byte below.
    const int a = math::toIntInRange(std::round(photoSpline.getValue(photoFlash) * 255.0f), 0, 255, 0);
    {
        FieldTransform inField;
        Render::device->EnableTexturing(false);
        Render::BeginColor(Color(255, 255, 255, static_cast<unsigned char>(a)));
        Render::DrawRect(IRect(0, 0, 800, 600));
        Render::EndColor();
        Render::device->EnableTexturing(true);
    }
    // The customers are dimmed as the white grows: at a = 255 the grey is 255 - 51 = 204, at a = 0
    // it is 255. They are drawn outside the field shift.
    const auto grey = static_cast<unsigned char>(std::lround(255.0f - a * 0.2f));
    Render::BeginColor(Color(grey, grey, grey));
    desk.DrawCustomerPass();
    Render::EndColor();
}

void ISpyField::DrawDesk()
{
    desk.Draw();
}

void ISpyField::DrawFound()
{
    // Found objects run in ascending index here, the reverse of the scene pass; effects, light and
    // bonus texts then go over them.
    FieldTransform inField;
    for (auto& item : items)
        if (item->IsFound())
            item->Draw();
    effects.Draw();
    if (light)
        light->Draw();
    for (auto& text : bonusTexts)
        text->Draw();
}
