// The scene side of a quest item: clicks on it, using a held item on it, showing and hiding, its
// scene picture with the delayed script callbacks, and an open area's close-up.
#include "Quests/QuestItem.h"

#include <algorithm>
#include <cmath>

#include "Core/App/InputState.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneSounds.h"
#include "Lua/CallLuaFunction.h"
#include "Quests/QuestManager.h"
#include "Quests/QuestRegistry.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/GameState/MyDataStore.h"
#include "Shell/ScriptInterface/DataStoreCall.h"
#include "math/CheckedMath.h"

namespace Quest {

namespace {

// A timer fires once between -10000 and 0; a fired one is parked below that.
constexpr float kParked = -11000.0f;

bool fires(const ParticleEffect* effect, float timer)
{
    return effect && timer <= 0.0f && timer > -10000.0f;
}

MyDataStore namePair(const std::string& first, const std::string& second)
{
    MyDataStore store;
    store.setString("name1", first);
    store.setString("name2", second);
    return store;
}

MyDataStore nameOnly(const std::string& itemName)
{
    MyDataStore store;
    store.setString("name", itemName);
    return store;
}

} // namespace

bool Item::SceneClick(const IPoint& point)
{
    if (scene != sceneName() || !visible || !working)
        return false;
    if (std::fabs(static_cast<float>(point.x) - std::trunc(x)) > width / 2.0f ||
        std::fabs(static_cast<float>(point.y) - std::trunc(y)) > height / 2.0f)
        return false;
    return Activate();
}

bool Item::Activate()
{
    if (!quest)
        return false;
    CallLuaFunctionWithString(quest->Callback("ItemMouseDown").c_str(), name);
    Item* held = quest->heldItem;
    if ((kind == Means || kind == Part) && !held) {
        UserGet();
        return true;
    }
    if (kind == Area && !areaLocked) {
        quest->openArea = this;
        areaProgress = 0.0f;
        state = Opening;
        return true;
    }
    if (kind != Plain || !working)
        return false;
    if (needs.empty()) {
        if (held)
            return false;
        useSucceeded(nullptr);
        return true;
    }
    if (!held || std::find(needs.begin(), needs.end(), held->name) == needs.end()) {
        wrongUse("ItemWrongActivate", held ? held->name : std::string(), true);
        return false;
    }
    if (held->kind == Collection && held->collected < held->number) {
        wrongUse("ItemWrongNumberActivate", held->name, false);
        return false;
    }
    useSucceeded(held);
    return true;
}

void Item::placeLastQuestEffect(ParticleEffect* effect)
{
    if (!effect)
        return;
    const IPoint mouse = Core::InputState::getMousePos();
    effect->SetPosition(FPoint(static_cast<float>(mouse.x), static_cast<float>(mouse.y)));
    effect->Reset();
}

void Item::wrongUse(const char* callback, const std::string& heldName, bool withSample)
{
    placeLastQuestEffect(quest->effects.AddEffect("QuestWrongUseFromArea"));
    CallLuaFunctionWithDataStore(quest->Callback(callback), namePair(name, heldName));
    if (withSample)
        sceneSounds().PlaySample("quest_item_wrong", false);
}

ParticleEffect* Item::startStageEffects(const std::vector<EffectPlace>& places)
{
    ParticleEffect* last = nullptr;
    for (const EffectPlace& place : places)
        if (ParticleEffect* effect = stageEffects.AddEffect(place.name)) {
            effect->SetPosition(FPoint(x + place.x, y + place.y));
            effect->Reset();
            last = effect;
        }
    return last;
}

void Item::useSucceeded(Item* held)
{
    Manager* owner = quest;
    working = false;
    // Done effects that the library lacks start nothing: "ItemActivate" then comes at once, as for
    // an item without done effects, instead of never.
    ParticleEffect* lastDone = startStageEffects(doneEffects);
    if (lastDone) {
        doneEffect = lastDone;
        doneTimer = doneTime;
    }
    if (name == "Pipe" && loopingSound() >= 0)
        stopLoopingSound();
    placeLastQuestEffect(owner->effects.AddEffect("QuestUseFromArea"));
    const MyDataStore names = namePair(name, held ? held->name : std::string());
    usedItemName = held ? held->name : std::string();
    if (held) {
        held->RemoveFromPanel();
        owner->heldItem = nullptr;
        sceneSounds().PlaySample("quest_use", false);
    }
    CallLuaFunctionWithDataStore(owner->Callback("AtOnceItemActivate"), names);
    if (!lastDone)
        CallLuaFunctionWithDataStore(owner->Callback("ItemActivate"), names);
}

void Item::CloseArea(int lock)
{
    // An area still opening closes from where it is: a script that closes it as soon as its last
    // item is taken (a quick player's click) must not be lost, leaving it open for good.
    if (state != InScene && state != Opening)
        return;
    if (state == InScene)
        areaProgress = 1.0f;
    state = Closing;
    areaLocked = lock != 0;
}

void Item::SetVisible(bool show, bool now)
{
    if (visible && !show) {
        endEffect = startStageEffects(endEffects);
        endTimer = endTime;
        if (!endEffect && quest)
            CallLuaFunctionWithDataStore(quest->Callback("ItemEnd"), nameOnly(name));
        if (frontEffectEndTime >= 0.0f)
            fadeTimer = frontEffectEndTime + 1.0f;
        visible = false;
        if (now && beginEffect) {
            if (stageEffects.IsAlive(beginEffect))
                beginEffect->Finish();
            beginEffect = nullptr;
        }
    } else if (!visible && show) {
        beginEffect = startStageEffects(beginEffects);
        beginTimer = beginTime;
        if (!beginEffect || now)
            visible = true;
    }
}

IRect Item::Ward::GetRect()
{
    const IRect size = texture ? texture->getBitmapRect() : IRect();
    // A script may place the item anywhere: its place clamps to the int range.
    return IRect(math::toIntClamped(x), math::toIntClamped(y), size.width, size.height);
}

void Item::Ward::Draw()
{
    item.stageEffects.Draw();
    // The callbacks wait for the quest's next update: the hall or the garden is walking its draw
    // list now, and a script may start a quest or change items.
    if (fires(item.doneEffect, item.doneTimer)) {
        item.doneTimer = kParked;
        if (item.quest)
            item.quest->QueueCallback("ItemActivate", namePair(item.name, item.usedItemName));
    }
    if (fires(item.endEffect, item.endTimer)) {
        item.endTimer = kParked;
        if (item.quest)
            item.quest->QueueCallback("ItemEnd", nameOnly(item.name));
    }
    if (fires(item.beginEffect, item.beginTimer)) {
        item.beginTimer = kParked;
        item.visible = true;
    }
    float opacity = item.alpha;
    if (!item.visible) {
        if (item.fadeTimer <= 0.0f)
            return;
        opacity = std::clamp(item.fadeTimer, 0.0f, 1.0f) * item.alpha;
    }
    Render::BeginAlpha(opacity);
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    device.Translate(math::Vector3(x, y, 0.0f));
    device.Rotate(math::Vector3(0.0f, 0.0f, 1.0f), item.angle);
    device.ScaleUniform(item.scale);
    device.Translate(math::Vector3(-item.baseX, -item.baseY, 0.0f));
    if (texture)
        texture->DrawAtPoint(IPoint(0, 0));
    device.PopMatrix();
    item.frontEffects.Draw();
    Render::EndAlpha();
}

void Item::DrawArea()
{
    if (!visible || !inShownScene(scene) || !quest || areaPath.getKeys().empty())
        return;
    const float t = areaProgress;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    Render::BeginAlpha(areaAlpha.getGlobalFrame(t));
    const FPoint at = areaPath.getGlobalFrame(t);
    device.Translate(math::Vector3(at.x, at.y, 0.0f));
    device.ScaleUniform(areaScale.getGlobalFrame(t));
    device.Translate(math::Vector3(areaOffsetX, areaOffsetY, 0.0f));
    for (const std::string& inside : insideNames)
        if (Item* item = quest->find(inside); item && item->visible)
            item->ward.Draw();
    device.PopMatrix();
    Render::EndAlpha();
}

} // namespace Quest
