// The panel side of a quest item: taking it, its moves, the per-frame update, picking it up,
// merging, collections and drawing in the panel.
#include "Quests/QuestItem.h"

#include <algorithm>
#include <cmath>

#include "Core/App/InputState.h"
#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneSounds.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestRegistry.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Text/TextStyle.h"
#include "Render/Texture.h"
#include "Shell/GameState/MyDataStore.h"
#include "Shell/ScriptInterface/DataStoreCall.h"
#include "math/MathUtils.h"
#include "math/Random.h"
#include "math/CheckedMath.h"

namespace Quest {

namespace {

// Takes an item into the quest panel and runs it until it leaves. UserGet lists the item, lets
// LayoutPanel assign its slot and starts the "present" move; Update then advances the move, and
// finishMove chains it into the flight that ends in the panel. From there PanelClick picks the
// item up or merges it with the held one. The state field decides which step applies, and slots
// must be laid out before a move to them starts, because StartMove copies the slot into its keys.
// Parts report to their collection by name, changing its look, alpha and count.
constexpr float kPanelY = 45.0f;
constexpr int kFirstSlotX = 210;
// Slots without margins lie at x 210, 290, 370 and so on.
constexpr int kSlotStep = 80;

// The clamp makes the frame that overshoots end on the last key: a moveTime of 1.03 reads as 1.
float easedMove(float t)
{
    return ease(std::clamp(t, 0.0f, 1.0f), 0.2f, 0.2f);
}

void playSample(const std::string& sample)
{
    sceneSounds().PlaySample(sample, false);
}

} // namespace

// Each call adds one key to all four tracks, so they stay equally long and a single time reads a
// matching position, angle and scale.
void Item::addMoveKey(float kx, float ky, float kangle, float kscale)
{
    moveX.addKey(kx);
    moveY.addKey(ky);
    moveAngle.addKey(kangle);
    moveScale.addKey(kscale);
}

// Rebuilds the tracks from the item's present pose, so a move can start anywhere. The slot is
// copied here; a later LayoutPanel does not redirect a move already under way. An unknown name
// leaves the state as it was.
void Item::StartMove(const std::string& move)
{
    for (SplinePath<float>* track : {&moveX, &moveY, &moveAngle, &moveScale})
        track->Clear();
    const float x0 = x, y0 = y, a0 = angle, s0 = scale;
    const float sx = static_cast<float>(slotX), sy = static_cast<float>(slotY);
    addMoveKey(x0, y0, a0, s0);
    if (move == "present") {
        // Tilts by a random amount starting at -30: a random value of 16384 gives 16384 / 32768 *
        // 60 - 30 = 0, no tilt. The next key restores the angle.
        addMoveKey(x0, y0, a0 - 30.0f + static_cast<float>(math::rand()) / 32768.0f * 60.0f, s0 + 0.5f);
        addMoveKey(x0, y0, a0, s0);
        state = Presenting;
        playSample("quest_item_found");
    } else if (move == "moveToPanel") {
        // The middle key is the midpoint with 50 added to y, which bends the path. From y 300 to
        // slot y 45 it is (45 + 300 + 100) / 2 = 222.5 instead of 172.5.
        addMoveKey((sx + x0) / 2.0f, (sy + y0 + 100.0f) / 2.0f, a0 + 180.0f, s0);
        // The item arrives one full turn on, so it looks unturned, and at its panel size, which
        // later moves keep by starting from the current scale.
        addMoveKey(sx, sy, a0 + 360.0f, panelResize);
        state = FlyingToPanel;
        startFlyEffect();
    } else if (move == "backToPanel") {
        addMoveKey(sx, sy + 100.0f, a0, s0);
        addMoveKey(sx, sy, a0, s0);
        state = ReturningToPanel;
        startFlyEffect();
        playSample("quest_item_wrong");
    } else if (move == "moveInPanel") {
        addMoveKey(sx, sy, a0, s0);
        state = SlidingInPanel;
        playSample("quest_item_found");
    }
    for (SplinePath<float>* track : {&moveX, &moveY, &moveAngle, &moveScale})
        track->CalculateGradient(false);
    moveTime = 0.0f;
    moving = true;
    // moveTime grows by twice dt, so one move lasts 0.5 in the units of dt.
    moveSpeed = 2.0f;
}

void Item::startFlyEffect()
{
    // Ends the previous effect before its pointer is overwritten; otherwise nothing here could
    // finish it any more.
    finishFlyEffect();
    flyEffect = flyEffects.AddEffect("QuestFlyEffect");
    if (flyEffect) {
        flyEffect->SetPosition(FPoint(x, y));
        flyEffect->Reset();
    }
}

void Item::finishFlyEffect()
{
    // The container is asked first, so an effect it no longer holds alive is not touched.
    if (flyEffect && flyEffects.IsAlive(flyEffect))
        flyEffect->Finish();
    flyEffect = nullptr;
}

void Item::Update(float dt)
{
    updateSound(dt);
    beginTimer -= dt;
    endTimer -= dt;
    doneTimer -= dt;
    // Sound and the three effect timers run on in a scene that is not shown; moves, the area and
    // the fade stand still.
    if (!inShownScene(scene))
        return;
    // Without a move, moveTime still runs, at plain speed, because drawTransformed uses it as the
    // clock for blending from previousTexture to texture.
    if (moving)
        updateMove(dt);
    else
        moveTime += dt;
    if (state == Held) {
        const IPoint mouse = Core::InputState::getMousePos();
        x = static_cast<float>(mouse.x);
        y = static_cast<float>(mouse.y);
    } else if (state == Opening) {
        areaProgress += 2.0f * dt;
        if (areaProgress > 1.0f) {
            areaProgress = 1.0f;
            state = InScene;
        }
    } else if (state == Closing) {
        areaProgress -= 2.0f * dt;
        if (areaProgress < 0.0f) {
            areaProgress = 0.0f;
            // Another area may have been opened while this one was closing; its entry must stay.
            if (quest && quest->openArea == this)
                quest->openArea = nullptr;
            state = InScene;
        }
    }
    // Ward::Draw turns this timer into opacity, capped at 1. SetVisible starts it at
    // frontEffectEndTime + 1, so with 2 the item stays full for 2 and fades over the last 1.
    if (!visible && fadeTimer > 0.0f)
        fadeTimer -= dt;
}

void Item::updateSound(float dt)
{
    if (sound.empty() || soundDone || !visible)
        return;
    soundTimer += dt;
    // A negative timer is a pause still running. Mode 0 sets a new random pause after each play;
    // other modes play once.
    if (soundTimer < 0.0f)
        return;
    if (soundMode != 0)
        soundDone = true;
    else
        soundTimer = -math::RandomFloatRange(soundPause0, soundPause1);
    if (sound == "Kaplya") {
        playSample("Kaplya" + std::to_string(math::RandomIntRange(1, 4)));
    } else if (sound == "WaterFlow") {
        stopLoopingSound();
        setLoopingSound(sceneSounds().PlaySample("WaterFlow", true));
        // The empty name stops later updates from starting the loop again, even in mode 0.
        sound.clear();
    } else {
        playSample(sound);
    }
}

void Item::updateMove(float dt)
{
    moveTime += dt * moveSpeed;
    // Must come before finishMove, which counts the part: the fade relies on collected still being
    // the number landed before this one.
    if (state == FlyingToPanel && kind == Part && quest)
        if (Item* collection = quest->find(collectionName))
            updatePartFade(*collection);
    const float t = easedMove(moveTime);
    x = moveX.getGlobalFrame(t);
    y = moveY.getGlobalFrame(t);
    angle = moveAngle.getGlobalFrame(t);
    scale = moveScale.getGlobalFrame(t);
    if (flyEffect && flyEffects.IsAlive(flyEffect))
        flyEffect->SetPosition(FPoint(x, y));
    // Stays last, since finishMove may start the next move and replace the tracks and moveTime.
    if (moveTime >= 1.0f)
        finishMove();
}

// A part fades out over the end of its flight while its collection fades in, or changes its look.
void Item::updatePartFade(Item& collection)
{
    if (moveTime > 0.6f && !collection.mosaic) {
        // Goes from 1 at moveTime 0.6 to 0 at 1.0; at 0.8 the value eased is 0.2 * 2.5 = 0.5.
        alpha = std::clamp(ease((1.0f - moveTime) * 2.5f, 0.2f, 0.2f), 0.0f, 1.0f);
        if (collection.collected == 0) {
            collection.visible = true;
            collection.alpha = 1.0f - alpha;
        } else if (!collection.previousTexture && collection.collected < static_cast<int>(collection.looks.size())) {
            // The second part finds collected at 1 and brings in looks[1]. Keeping the old texture
            // enables the blend and also blocks a second change while it lasts.
            collection.previousTexture = collection.texture;
            collection.texture = collection.looks[static_cast<std::size_t>(collection.collected)];
            collection.moveTime = 0.0f;
        }
    }
    // A mosaic skips the fade above, so it stays at the alpha of 0 given by UserGet until its
    // first piece arrives, then shows at once.
    if (moveTime >= 1.0f && collection.collected == 0) {
        if (collection.mosaic)
            visible = false;
        collection.alpha = 1.0f;
    }
}

void Item::finishMove()
{
    switch (state) {
    case Presenting:
        // StartMove leaves moving set, so the flight follows without a gap and reads the slot as
        // it is now.
        StartMove("moveToPanel");
        break;
    case FlyingToPanel:
        state = InPanel;
        moving = false;
        landInPanel();
        finishFlyEffect();
        break;
    case ReturningToPanel:
        finishFlyEffect();
        state = InPanel;
        moving = false;
        break;
    case SlidingInPanel:
        moving = false;
        state = InPanel;
        break;
    default:
        moving = false;
        break;
    }
}

// A landed part counts for its collection; a completed mosaic plays its sound and done effect.
void Item::landInPanel()
{
    if (kind != Part || !quest)
        return;
    // Hides the part itself, which LayoutPanel then skips; drawMosaic still draws a mosaic piece,
    // as it goes by scene and state, not by visible.
    visible = false;
    Item* collection = quest->find(collectionName);
    if (!collection)
        return;
    ++collection->collected;
    if (collection->collected != collection->number || !collection->mosaic || collection->doneEffects.empty())
        return;
    if (!collection->collectSound.empty())
        playSample(collection->collectSound);
    const EffectPlace& first = collection->doneEffects.front();
    collection->doneEffect = collection->stageEffects.AddEffect(first.name);
    if (collection->doneEffect) {
        collection->doneEffect->SetPosition(FPoint(collection->x + first.x, collection->y + first.y));
        collection->doneEffect->Reset();
    }
    // Keeps the done effect on show: drawMosaic drops it, and shows the whole picture, once this
    // has run out.
    collection->doneTimer = collection->doneTime;
}

// Assigns slots in list order and skips hidden items, so the rest close up. Only the slots change
// here; the items get there through StartMove or SetPosition.
void Manager::LayoutPanel()
{
    int counter = kFirstSlotX;
    for (Item* item : panelItems) {
        if (!item->visible)
            continue;
        // Parts use their collection's slot and take none of their own. The collection must come
        // earlier in the list to have its new slotX, which is why UserGet adds it before the part.
        if (item->kind == Item::Part) {
            Item* collection = find(item->collectionName);
            if (!collection)
                continue;
            // Cancels the pivot shift made when drawing. With the collection at 210, margin 12 and
            // baseX 20, the piece flies to 242 and its unscaled left edge is 222, where drawMosaic
            // puts it.
            const float pivotX = collection->mosaic ? item->baseX : 0.0f;
            const float pivotY = collection->mosaic ? item->baseY : 0.0f;
            // Margins and pivots come from the quest file: the slot clamps to the int range.
            item->slotX = math::toIntClamped(static_cast<float>(collection->slotX) + item->panelMarginX + pivotX);
            item->slotY = math::toIntClamped(item->panelMarginY + kPanelY + pivotY);
            continue;
        }
        item->slotX = math::toIntClamped(static_cast<float>(counter) + item->panelMarginX);
        item->slotY = math::toIntClamped(item->panelMarginY + kPanelY);
        counter += kSlotStep;
    }
}

void Item::UserGet()
{
    if (!quest)
        return;
    // Taken twice (a script's "QuestItemUserGet" for an item already taken), it would sit in two
    // slots at once.
    if (std::find(quest->panelItems.begin(), quest->panelItems.end(), this) != quest->panelItems.end()) {
        logError("Quests", "item \"" + name + "\" is already in the panel; it is not taken again");
        return;
    }
    // Marks the item as taken before the script runs; drawMosaic requires this scene name of a
    // landed part.
    scene = "Shop";
    CallLuaFunctionWithString(quest->Callback("ItemUserGet").c_str(), name);
    quest->AddEffect("QuestPickItem", x, y);
    // The first part taken brings its collection into the panel, invisible through alpha 0, for
    // updatePartFade to fade in. Later parts find it visible and skip this.
    if (kind == Part)
        if (Item* collection = quest->find(collectionName); collection && !collection->visible) {
            collection->SetPosition(FPoint(x, y));
            if (!collection->mosaic) {
                collection->texture = texture;
                if (!collection->looks.empty())
                    collection->texture = collection->looks.front();
            }
            collection->state = InPanel;
            collection->visible = true;
            collection->alpha = 0.0f;
            quest->panelItems.push_back(collection);
            quest->LayoutPanel();
            collection->SetPosition(FPoint(static_cast<float>(collection->slotX), static_cast<float>(collection->slotY)));
        }
    // Must precede LayoutPanel, which gives hidden items no slot.
    visible = true;
    auto& waiting = quest->sceneItems;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
    quest->panelItems.push_back(this);
    quest->LayoutPanel();
    StartMove("present");
}

// The item is only hidden and stays in panelItems, so UserGet refuses to take it again. The
// visible items slide to their new slots.
void Item::RemoveFromPanel()
{
    finishFlyEffect();
    visible = false;
    if (!quest)
        return;
    for (Item* item : quest->panelItems)
        if (item->visible) {
            quest->LayoutPanel();
            item->StartMove("moveInPanel");
        }
}

// Also refreshes hovered, which drawTooltip reads, so it has to run whenever the mouse may have
// left the item.
bool Item::HitTest(const IPoint& point)
{
    hovered = false;
    if (state == InPanel) {
        if (std::fabs(static_cast<float>(point.x) - x) < 32.0f && std::fabs(static_cast<float>(point.y) - y) < 32.0f) {
            hovered = true;
            return true;
        }
        return false;
    }
    // With x 100.7 and width 50, points from 75 to 125 hit, edges included.
    if (state == InScene)
        return std::fabs(static_cast<float>(point.x) - std::trunc(x)) <= width / 2.0f &&
               std::fabs(static_cast<float>(point.y) - std::trunc(y)) <= height / 2.0f && visible && working;
    return false;
}

bool Item::PanelClick(const IPoint& point)
{
    // A held item is not InPanel, so a click never merges it with itself.
    if (state != InPanel || std::fabs(static_cast<float>(point.x) - std::trunc(x)) > 32.0f ||
        std::fabs(static_cast<float>(point.y) - std::trunc(y)) > 32.0f || !quest)
        return false;
    if (Item* held = quest->heldItem)
        return merge(*held);
    const bool showingDone = doneEffect != nullptr;
    // An unfinished collection, say 2 of 3, cannot be picked up, nor can a full one until its done
    // effect is over. The click still counts as handled.
    if (!(kind == Collection && (collected < number || showingDone))) {
        quest->heldItem = this;
        state = Held;
        playSample("quest_item_take");
    }
    return true;
}

bool Item::merge(Item& held)
{
    // Either item may name the other. A mismatch changes nothing: the held item stays held, and
    // the click is still handled.
    if (held.name != mergeWith && held.mergeWith != name)
        return true;
    // Both leave the panel first, so the result's slot is laid out without them.
    held.RemoveFromPanel();
    RemoveFromPanel();
    MyDataStore names;
    std::string resultName;
    // name1 is the item whose mergeWith matched, and the result comes from that same item.
    if (held.name == mergeWith) {
        names.setString("name1", name);
        names.setString("name2", held.name);
        resultName = mergeResult;
    } else {
        names.setString("name1", held.name);
        names.setString("name2", name);
        resultName = held.mergeResult;
    }
    Manager* owner = quest;
    if (Item* result = owner->find(resultName)) {
        result->SetPosition(FPoint(x, y + 20.0f));
        owner->AddEffect("QuestUseFromArea", x, y);
        result->UserGet();
    } else {
        owner->AddEffect("QuestUseFromArea", x, y);
    }
    owner->heldItem = nullptr;
    // Called last, when the result is taken and nothing is held any more.
    CallLuaFunctionWithDataStore(owner->Callback("ItemMerge"), names);
    return true;
}

void Item::drawTransformed()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(x, y, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    device.ScaleUniform(scale);
    // Puts the picture's pivot on x, y, so turning and scaling go around it.
    device.Translate(math::Vector3(-baseX, -baseY, 0.0f));
    if (previousTexture && moveTime >= 0.0f && moveTime < 1.0f) {
        Render::BeginAlpha(1.0f - moveTime);
        previousTexture->DrawAtPoint(IPoint(0, 0));
        Render::EndAlpha();
        Render::BeginAlpha(moveTime);
        if (texture)
            texture->DrawAtPoint(IPoint(0, 0));
        Render::EndAlpha();
    } else {
        if (texture)
            texture->DrawAtPoint(IPoint(0, 0));
        // Clearing it once the blend is over lets updatePartFade change the look for the next
        // part.
        previousTexture = nullptr;
    }
    device.PopMatrix();
}

void Item::drawMosaic()
{
    const bool showingDone = doneEffect != nullptr;
    if (collected < number && !showingDone) {
        Render::RenderDeviceInterface& device = *Render::device;
        device.PushMatrix();
        device.Translate(math::Vector3(x, y, 0.0f));
        device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
        device.ScaleUniform(scale);
        // Draws the landed pieces at their margins inside the collection's own transform. A piece
        // still flying is left out, as it draws itself.
        for (const std::string& partName : partNames)
            if (Item* part = quest ? quest->find(partName) : nullptr;
                part && part->scene == "Shop" && part->state == InPanel && part->texture)
                part->texture->DrawAtPoint(IPoint(math::roundToIntClamped(part->panelMarginX),
                                                  math::roundToIntClamped(part->panelMarginY)));
        device.PopMatrix();
        return;
    }
    if (showingDone) {
        stageEffects.Draw();
        if (doneTimer <= 0.0f)
            doneEffect = nullptr;
        return;
    }
    doneEffect = nullptr;
    if (collected == number)
        drawTransformed();
}

void Item::drawCounter()
{
    Render::BindFont("Myriad_Pro14");
    Render::BeginAlpha(0.8f);
    Render::PrintStringXY(static_cast<int>(std::trunc(x)) - 9, static_cast<int>(std::trunc(y)) - 34,
                          std::to_string(collected) + "/" + std::to_string(number), 1.0f, 0, false, true);
    Render::EndAlpha();
}

void Item::drawTooltip()
{
    if (!hovered || !tooltip)
        return;
    TextStyle style;
    style.width = 240;
    style.valign = TEXT_VALIGN_BOTTOM;
    style.setFont("Myriad_Pro15");
    TText text(tooltip->getText(), "", &style);
    text.Draw(x, y + 48.0f);
}

void Item::DrawInPanel()
{
    Render::BeginAlpha(alpha);
    if (kind == Collection && mosaic)
        drawMosaic();
    else
        drawTransformed();
    // A mosaic shows its progress by its pieces, and a collection in the hand needs no count.
    if (kind == Collection && !mosaic && !(quest && quest->heldItem == this))
        drawCounter();
    drawTooltip();
    Render::EndAlpha();
}

void Item::DrawFlyEffect()
{
    // Drawn apart from DrawInPanel, so the effect does not fade with the item's alpha.
    if (inShownScene(scene))
        flyEffects.Draw();
}

} // namespace Quest
