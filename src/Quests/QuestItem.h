#pragma once
// One thing of a quest, read from an "item" element of "GameQuests.xml": something to pick up in a
// scene, a tool, a collection assembled from parts, a scene object the player uses a held item on,
// or an area that opens a close-up. Its scene object (Ward) is drawn by the hall or the garden among
// their own objects; once taken it flies into the quest panel, from where it is held, merged or used.
// A permanent item belongs to no quest: it is only drawn, and shown or hidden by scripts.
#include <memory>
#include <string>
#include <vector>

#include "Estate/GardenObject.h"
#include "GUI/EffectsContainer.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

class ParticleEffect;
class TiXmlElement;
class TText;

namespace Render {
class Texture;
}

namespace Quest {

class Manager;

class Item
{
public:
    enum Kind { Means = 0, Plain = 1, Collection = 2, Part = 3, Area = 4 };
    enum State {
        InScene = 0,
        InPanel = 1,
        Held = 2,
        Presenting = 3,
        FlyingToPanel = 4,
        ReturningToPanel = 5,
        SlidingInPanel = 6,
        Opening = 7,
        Closing = 8
    };

    // The scene object that shows an item in the hall or the garden.
    class Ward : public GardenObject
    {
    public:
        Ward(std::string name, Item& item) : GardenObject(std::move(name)), item(item) {}
        void Draw() override;
        IRect GetRect() override;

        Item& item;
    };

    struct EffectPlace
    {
        float x = 0.0f;
        float y = 0.0f;
        std::string name;
    };

    // Reads the element and registers the item with the running quest (or, when permanent, with
    // the permanent items). Bad input is logged and read as the defaults.
    explicit Item(const TiXmlElement& element);
    ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    void Update(float dt);
    void DrawInPanel();
    void DrawFlyEffect();
    void DrawArea();
    bool HitTest(const IPoint& point);
    bool PanelClick(const IPoint& point);
    bool SceneClick(const IPoint& point);
    bool Activate();
    void UserGet();
    // "present", "moveToPanel", "backToPanel" or "moveInPanel".
    void StartMove(const std::string& move);
    void RemoveFromPanel();
    void CloseArea(int lock);
    // Showing and hiding as scripts ask ("now": without waiting for the begin effect).
    void SetVisible(bool show, bool now);
    // Moves the item and its scene object.
    void SetPosition(const FPoint& position);

    Ward ward;
    Manager* quest = nullptr;   // the quest that owns the item; none for a permanent item
    std::string name;
    std::string scene = "Hall";
    bool permanent = false;
    Render::Texture* texture = nullptr;
    Render::Texture* previousTexture = nullptr;
    float x = 0.0f, y = 0.0f;
    float width = 0.0f, height = 0.0f;
    bool visible = true;
    std::string collectSound;
    std::vector<Render::Texture*> looks;
    int kind = Plain;
    bool working = true;
    bool mosaic = false;
    std::vector<std::string> partNames;
    std::vector<std::unique_ptr<Item>> parts;   // a collection owns its parts
    bool usable = true;   // false when read without a texture: logged and never registered
    float angle = 0.0f, scale = 1.0f;
    float panelMarginX = 0.0f, panelMarginY = 0.0f, panelResize = 1.0f, panelAngle = 0.0f;
    int collected = 0;
    int number = 0;
    int state = InScene;
    bool areaLocked = false;
    bool moving = false;
    bool hovered = false;
    TText* tooltip = nullptr;
    float alpha = 1.0f;
    EffectsContainer frontEffects;
    EffectsContainer stageEffects;
    EffectsContainer flyEffects;
    SplinePath<FPoint> areaPath;
    SplinePath<float> areaAlpha, areaScale;
    float areaOffsetX = 0.0f, areaOffsetY = 0.0f;
    float areaProgress = 0.0f;
    std::string sound;
    float soundTimer = 0.0f, soundPause0 = 1.0f, soundPause1 = 1.0f;
    int soundMode = 3;
    bool soundDone = false;
    float beginTimer = 0.0f, endTimer = 0.0f, doneTimer = 0.0f;
    float beginTime = 1.0f, endTime = 1.0f, doneTime = 1.0f;
    float frontEffectEndTime = -1.0f;
    float fadeTimer = 0.0f;
    float moveTime = 0.0f, moveSpeed = 2.0f;
    SplinePath<float> moveX, moveY, moveAngle, moveScale;
    float baseX = 0.0f, baseY = 0.0f;
    int slotX = 0, slotY = 0;
    std::vector<std::string> insideNames;
    std::string collectionName;
    std::string areaName;
    std::vector<std::string> needs;
    std::string mergeWith, mergeResult;
    ParticleEffect* flyEffect = nullptr;
    std::vector<EffectPlace> doneEffects, beginEffects, endEffects;
    ParticleEffect* doneEffect = nullptr;
    ParticleEffect* endEffect = nullptr;
    ParticleEffect* beginEffect = nullptr;
    std::string usedItemName;

private:
    void readPlace(const TiXmlElement& element);
    void readTexture(const TiXmlElement& element);
    void readShape(const TiXmlElement& element);
    void readSpline(const TiXmlElement& spline);
    void readFrontEffects(const TiXmlElement& element);
    void readStageEffects(const TiXmlElement& element);
    void readKind(const TiXmlElement& element, const std::string& type);
    void readCollection(const TiXmlElement& element);
    void registerItem();

    void updateSound(float dt);
    void updateMove(float dt);
    void updatePartFade(Item& collection);
    void finishMove();
    void landInPanel();
    void addMoveKey(float kx, float ky, float kangle, float kscale);
    void startFlyEffect();
    void finishFlyEffect();
    void drawTransformed();
    void drawMosaic();
    void drawCounter();
    void drawTooltip();
    bool merge(Item& held);
    // Starts the effects of the list in stageEffects; the last started is returned.
    ParticleEffect* startStageEffects(const std::vector<EffectPlace>& places);
    void useSucceeded(Item* held);
    void wrongUse(const char* callback, const std::string& heldName, bool withSample);
    void placeLastQuestEffect(ParticleEffect* effect);
};

} // namespace Quest
