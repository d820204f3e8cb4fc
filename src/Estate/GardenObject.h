#pragma once
// The base of every object placed in an estate scene: decorations of the garden and the hall, birds,
// butterflies, the characters and quest items. A scene owns its objects in a SceneObjectMap, makes
// them by the "type" of their XML element, drives them each frame through the virtual operations
// below (in this order; subclasses override them in the same order) and sends them Messages.
//
// The base holds what every kind shares: position and depth offset, the appearance cycle a bought
// object goes through, the story trigger that keeps an object back until a history has been shown,
// and the child objects read from "Children" (owned; deleted with the parent).
//
// The fields are public: scenes, the scene editors and the characters set them directly (position,
// depth, fades), as the kinds themselves do.
#include "Core/App/Message.h"
#include "Estate/SceneObjectMap.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/IRect.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}

class GardenObject
{
public:
    // Reads the base attributes of the element (see GardenObject.cpp) and makes the children of its
    // "Children" element through the scene object factory (EstateObjectFactory.h).
    GardenObject(const rapidxml::xml_node<char>& node, std::string name);
    // Defaults everywhere; no children, no trigger. Clicks may sound, as for objects read from XML.
    explicit GardenObject(std::string name);
    // Copies every field but the children: only childless objects kept by value (birds, butterflies)
    // are copied.
    GardenObject(const GardenObject& other);
    GardenObject& operator=(const GardenObject&) = delete;

    std::string GetName() const { return name; }
    // The child just before `child`; null for the first child or an object that is no child.
    GardenObject* GetPreviousChild(const GardenObject* child) const;
    GardenObject* GetLastChild() const;

    // --- Virtual operations, in their fixed order ------------------------------------------------
    virtual bool IsClickSampleEnabled();
    virtual void ReservedHook1();
    // Stores the flag and passes it to every child.
    virtual void SetDrawn(bool value);
    virtual bool IsDrawn();
    // Inserts the children, in order, at the front of out.
    virtual void CollectChildren(std::vector<GardenObject*>& out);
    virtual bool HasChild(const GardenObject* object);
    virtual bool HasChildren();
    virtual std::vector<GardenObject*> GetChildren();
    virtual ~GardenObject();
    virtual void Draw();
    virtual void DrawAppearing();
    // time: the scene's running time in seconds.
    virtual void DrawHighlighted(float time);
    virtual void DrawOverlay();
    virtual void DrawBlinking();
    // The children's updates.
    virtual void Update(float dt);
    // The base ends an appearance at once.
    virtual void UpdateAppearing(float dt);
    virtual bool IsFinished();
    // Passed to every child; the base never handles a press (false).
    virtual bool MouseDown(const IPoint& pos);
    virtual void MouseMove(const IPoint& pos);
    virtual void MouseUp(const IPoint& pos);
    // Called once by the scene after all its objects exist.
    virtual void BindSceneObjects(SceneObjectMap& objects);
    virtual bool IsUnderMouse();
    virtual float GetYBound();
    virtual bool IsActiveUnderMouse();
    virtual bool HitTest(const IPoint& pos);
    virtual IRect GetRect();
    // Children first, then the trigger messages "trigger2" and "triggerSet".
    virtual void AcceptMessage(const Message& message);
    virtual Message QueryState(const Message& message);
    // Children first; then the delay tPause + buyPause, the trigger re-read when appearing, and
    // `appearing` = appear. The base does not use pause (see ResetTakingPause).
    virtual void Reset(bool appear, float pause);
    // The base attributes and the children (one "Children" element of "Child" elements).
    virtual void WriteXml(TiXmlElement* element);
    virtual void ReservedHook2();
    virtual void ReservedHook3();

    // The reset of the kinds that take a pause: -1000 waits the configured buyPause, any other value
    // becomes both the delay and the new buyPause. Children, trigger and alpha are left alone.
    void ResetTakingPause(bool appear, float pause);
    // The standard appearance step at the given speed: wait out the delay, then raise the progress;
    // the appearance ends when the progress passes 1.
    void StepAppearance(float dt, float speed);

    // The pause value that means "the configured buyPause".
    static constexpr float kConfiguredPause = -1000.0f;

    // Trigger states.
    enum TriggerState { kNoTrigger = 0, kTriggerPending = 1, kTriggerSatisfied = 2 };

    // --- Fields, in their fixed order ------------------------------------------------------------
    std::string type;
    std::vector<std::unique_ptr<GardenObject>> children;
    bool drawn = false;
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
    float yBound = 0.0f;
    bool appearing = false;
    float appearProgress = 0.0f;
    float buyTimeScale = 1.0f;
    float appearDelay = 0.0f;
    float buyPause = 0.0f;
    bool underMouse = false;
    bool activeObject = false;
    bool activeUnderMouse = false;
    float alpha = 1.0f;
    IPoint posAura;
    Render::Texture* auraTexture = nullptr;   // the resource manager's
    std::string texAuraID;
    bool sampleClickEnable = true;
    std::string trigger;
    int triggerState = kNoTrigger;
    float tPause = 0.0f;
    std::string texID;
    Render::Texture* texture = nullptr;       // the resource manager's
    FPoint grabOffset;

private:
    void readChildren(const rapidxml::xml_node<char>& childrenNode);
    // 1 while the history has not been shown, else 2.
    int triggerStateFromHistory() const;
};
