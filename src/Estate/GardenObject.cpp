/*
 * Keeps the state shared by scene objects and supplies their default behaviour. Updates, pointer
 * input, messages and resets are handed down to the owned children, while the drawing methods do
 * nothing here. Reset or a "trigger2" message starts an appearance; StepAppearance, called by the
 * kinds that use it, spends the delay, raises the progress and finally clears appearing. A trigger
 * moves between pending and satisfied according to the history kept by gameInfo.
 */
#include "Estate/GardenObject.h"

#include <algorithm>

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Core/Util/Parse.h"
#include "Estate/EstateObjectFactory.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/ScriptInterface/Unavailable.h"
#include "Xml/Attributes.h"

GardenObject::GardenObject(const rapidxml::xml_node<char>& node, std::string objectName)
    : type(Xml::getStringAttribute(&node, "type")),
      name(std::move(objectName)),
      x(Xml::getFloatAttribute(&node, "x")),
      y(Xml::getFloatAttribute(&node, "y")),
      yBound(Xml::getFloatAttribute(&node, "yBound")),
      buyTimeScale(Xml::getFloatAttribute(&node, "buyTimeScale", 1.0f)),
      buyPause(Xml::getFloatAttribute(&node, "buyPause")),
      sampleClickEnable(Xml::getBoolAttribute(&node, "sample_click_enable", true)),
      tPause(Xml::getFloatAttribute(&node, "tPause"))
{
    appearDelay = buyPause;
    // The state starts as pending without asking the history; a trigger message or an appearing
    // Reset reads it later.
    if (Xml::hasAttribute(&node, "trigger")) {
        trigger = Xml::getStringAttribute(&node, "trigger");
        triggerState = kTriggerPending;
    }
    // Children are made while the base is still being constructed, before any subclass constructor
    // body has run.
    if (const rapidxml::xml_node<char>* childrenNode = node.first_node("Children"))
        readChildren(*childrenNode);
}

GardenObject::GardenObject(std::string objectName) : name(std::move(objectName)) {}

// The list is kept by hand: a field added to the class must be added here too, or copies silently
// get its default. The texture pointers are shared with the source, not duplicated.
GardenObject::GardenObject(const GardenObject& other)
    : type(other.type), drawn(other.drawn), name(other.name), x(other.x), y(other.y), yBound(other.yBound),
      appearing(other.appearing), appearProgress(other.appearProgress), buyTimeScale(other.buyTimeScale),
      appearDelay(other.appearDelay), buyPause(other.buyPause), underMouse(other.underMouse),
      activeObject(other.activeObject), activeUnderMouse(other.activeUnderMouse), alpha(other.alpha),
      posAura(other.posAura), auraTexture(other.auraTexture), texAuraID(other.texAuraID),
      sampleClickEnable(other.sampleClickEnable), trigger(other.trigger), triggerState(other.triggerState),
      tPause(other.tPause), texID(other.texID), texture(other.texture), grabOffset(other.grabOffset)
{
}

GardenObject::~GardenObject() = default;

void GardenObject::readChildren(const rapidxml::xml_node<char>& childrenNode)
{
    for (const rapidxml::xml_node<char>* child = childrenNode.first_node(); child; child = child->next_sibling()) {
        // Text between the tags also comes up as nodes, so anything but an element is skipped. The
        // element's tag name is not checked; its "type" attribute picks the kind.
        if (child->type() != rapidxml::node_element)
            continue;
        EstateObjectFactory* factory = childObjectFactory();
        if (!factory) {
            logOnce("Scene object \"" + name + "\": no scene object factory yet; its children are not made");
            return;
        }
        // A kind the factory does not make adds nothing.
        if (GardenObject* made = factory->CreateObject(Xml::getStringAttribute(child, "type"), *child,
                                                       Xml::getStringAttribute(child, "name")))
            children.emplace_back(made);
    }
}

GardenObject* GardenObject::GetPreviousChild(const GardenObject* child) const
{
    // Starting at 1 keeps i - 1 in range and lets the first child, or an empty list, fall through
    // to null.
    for (std::size_t i = 1; i < children.size(); ++i)
        if (children[i].get() == child)
            return children[i - 1].get();
    return nullptr;
}

GardenObject* GardenObject::GetLastChild() const { return children.empty() ? nullptr : children.back().get(); }

bool GardenObject::IsClickSampleEnabled() { return sampleClickEnable; }
void GardenObject::ReservedHook1() {}

void GardenObject::SetDrawn(bool value)
{
    drawn = value;
    for (const auto& child : children)
        child->SetDrawn(value);
}

bool GardenObject::IsDrawn() { return drawn; }

void GardenObject::CollectChildren(std::vector<GardenObject*>& out)
{
    // Goes through the virtual GetChildren, so an override there changes what is collected. With
    // children B and C, a list holding A becomes B, C, A.
    std::vector<GardenObject*> own = GetChildren();
    out.insert(out.begin(), own.begin(), own.end());
}

bool GardenObject::HasChild(const GardenObject* object)
{
    // Looks at direct children only; a grandchild is not found.
    return std::any_of(children.begin(), children.end(), [object](const auto& child) { return child.get() == object; });
}

bool GardenObject::HasChildren() { return !children.empty(); }

// The returned pointers do not own the children and are valid only while this object keeps them.
std::vector<GardenObject*> GardenObject::GetChildren()
{
    std::vector<GardenObject*> list;
    list.reserve(children.size());
    for (const auto& child : children)
        list.push_back(child.get());
    return list;
}

void GardenObject::Draw() {}
void GardenObject::DrawAppearing() {}
void GardenObject::DrawHighlighted(float) {}
void GardenObject::DrawOverlay() {}
void GardenObject::DrawBlinking() {}

void GardenObject::Update(float dt)
{
    // The object's own appearance is not advanced here. An override that does not call this
    // version must update the children itself.
    for (const auto& child : children)
        child->Update(dt);
}

void GardenObject::UpdateAppearing(float) { appearing = false; }
bool GardenObject::IsFinished() { return false; }

bool GardenObject::MouseDown(const IPoint& pos)
{
    // Every child gets the press and its result is dropped, so a child that handled it does not
    // stop the others.
    for (const auto& child : children)
        child->MouseDown(pos);
    return false;
}

void GardenObject::MouseMove(const IPoint& pos)
{
    for (const auto& child : children)
        child->MouseMove(pos);
}

void GardenObject::MouseUp(const IPoint& pos)
{
    for (const auto& child : children)
        child->MouseUp(pos);
}

void GardenObject::BindSceneObjects(SceneObjectMap&) {}
bool GardenObject::IsUnderMouse() { return underMouse; }
float GardenObject::GetYBound() { return yBound; }
bool GardenObject::IsActiveUnderMouse() { return activeUnderMouse; }
bool GardenObject::HitTest(const IPoint&) { return false; }
IRect GardenObject::GetRect() { return IRect(0, 0, 0, 0); }

int GardenObject::triggerStateFromHistory() const
{
    // Both callers check for kNoTrigger first, so an object without a trigger never asks about an
    // empty name.
    return gameInfo.HistoryWasNotShow(trigger) ? kTriggerPending : kTriggerSatisfied;
}

void GardenObject::AcceptMessage(const Message& message)
{
    for (const auto& child : children)
        child->AcceptMessage(message);
    if (message.is("trigger2")) {
        // Only a pending trigger can fire, so a repeated "trigger2" does not restart an
        // appearance. The delay set here is buyPause alone, without the tPause that Reset adds.
        if (triggerState == kTriggerPending && !gameInfo.HistoryWasNotShow(trigger)) {
            appearing = true;
            appearDelay = buyPause;
            triggerState = kTriggerSatisfied;
            appearProgress = 0.0f;
        }
    } else if (message.is("triggerSet")) {
        // Only re-reads the state and starts no appearance; a satisfied trigger can go back to
        // pending.
        if (triggerState != kNoTrigger)
            triggerState = triggerStateFromHistory();
    }
}

Message GardenObject::QueryState(const Message&) { return Message(); }

void GardenObject::Reset(bool appear, float pause)
{
    for (const auto& child : children)
        child->Reset(appear, pause);
    // With tPause 0.5 and buyPause 1.2 the object waits 1.7 seconds. The pause argument matters
    // only to the children, which have already received it.
    appearDelay = tPause + buyPause;
    appearProgress = 0.0f;
    if (triggerState != kNoTrigger && appear)
        triggerState = triggerStateFromHistory();
    appearing = appear;
}

void GardenObject::ResetTakingPause(bool appear, float pause)
{
    // The exact comparison works because -1000 has an exact float value. Any other pause
    // overwrites buyPause, so after a reset with 2 a later -1000 waits 2 as well, and WriteXml
    // saves that 2.
    if (pause == kConfiguredPause) {
        appearDelay = buyPause;
    } else {
        appearDelay = pause;
        buyPause = pause;
    }
    appearing = appear;
    appearProgress = 0.0f;
}

void GardenObject::StepAppearance(float dt, float speed)
{
    // The call that uses up the delay returns too, and its surplus time is not carried over: a
    // delay of 0.05 with dt 0.1 ends at -0.05, and progress starts on the next call.
    if (appearDelay > 0.0f) {
        appearDelay -= dt;
        return;
    }
    appearProgress += dt * speed;
    // Reaching exactly 1 does not end it: at speed 1 with dt 0.25 the fourth step gives 1 and the
    // fifth finishes. Progress is back at 0 afterwards, so completion shows in appearing, not in
    // the progress.
    if (appearProgress > 1.0f) {
        appearProgress = 0.0f;
        appearing = false;
        appearDelay = 0.0f;
    }
}

void GardenObject::WriteXml(TiXmlElement* element)
{
    element->SetAttribute("name", name);
    element->SetAttribute("x", FloatToString(x));
    element->SetAttribute("y", FloatToString(y));
    element->SetAttribute("yBound", FloatToString(yBound));
    element->SetAttribute("buyPause", FloatToString(buyPause));
    // Optional attributes are left out when they equal the default the constructor assumes, so
    // reading the element back gives the same value.
    if (tPause != 0.0f)
        element->SetAttribute("tPause", FloatToString(tPause));
    if (buyTimeScale != 1.0f)
        element->SetAttribute("buyTimeScale", FloatToString(buyTimeScale));
    if (!trigger.empty())
        element->SetAttribute("trigger", trigger);
    element->SetAttribute("activeObject", activeObject ? "true" : "false");
    element->SetAttribute("type", type);
    if (!sampleClickEnable)
        element->SetAttribute("sample_click_enable", "false");
    if (children.empty())
        return;
    // InsertEndChild stores a copy and returns it, so the children must be written into the
    // returned element, not the temporary.
    TiXmlElement* childrenElement = element->InsertEndChild(TiXmlElement("Children"))->ToElement();
    for (const auto& child : children)
        child->WriteXml(childrenElement->InsertEndChild(TiXmlElement("Child"))->ToElement());
}

void GardenObject::ReservedHook2() {}
void GardenObject::ReservedHook3() {}
