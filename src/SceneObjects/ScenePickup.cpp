/*
 * Keeps a pickup's active flag, find state and shadow flag in step, and passes its effects on as
 * messages, which are dropped when it has no field.
 */
#include "SceneObjects/ScenePickup.h"

#include "Levels/ISpyField.h"
#include "SceneObjects/ObjectAttributes.h"
#include "Xml/Attributes.h"

ScenePickup::ScenePickup(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    rapidxml::xml_node<char>* attributes = attributesOf(node);
    if (attributes && Xml::hasAttribute(attributes, "angle"))
        angle = attributeFloat(attributes, "angle", angle);
}

void ScenePickup::SetActive(bool on)
{
    active = on;
    findState = on ? InScene : Gone;
    // canTake() tests both the active flag and the find state, so they change together; switching
    // on also puts a pickup that was already taken back in the scene.
    noFlyingShadow = !on;
}

float ScenePickup::AdjustAngle(bool clockwise)
{
    angle += clockwise ? -0.1f : 0.1f;
    return angle;
}

bool ScenePickup::glitterNoControl(const std::string& effectName)
{
    return IsFound() ? false : sendGlitter(effectName, "no_control");
}

void ScenePickup::setScaleKeys(std::initializer_list<float> keys)
{
    // Without this the new keys would be added behind those of an earlier flight.
    scaleKeys.Clear();
    for (float key : keys)
        scaleKeys.addKey(key);
    scaleKeys.CalculateGradient(false);
}

void ScenePickup::runFieldEffect(const char* effectName, const IPoint& at)
{
    Message message("RunEffect", objectId);
    message.getVariables().setPoint("effPos", at);
    message.getVariables().setString("effName", effectName);
    if (field)
        field->AcceptMessage(message);
}
