/*
 * Fills the one shared set of sale sticker times and paths from an XML element. Read empties the
 * paths, adds the keys of each child element in document order and computes the gradients last,
 * once all keys are in. slotSaleAnimation hands every caller the same object, built on the first
 * call.
 */
#include "Shop/SlotSaleAnimation.h"

#include "Core/Util/Log.h"
#include "Xml/TinyXml.h"

namespace {

// A missing attribute leaves the 0 set here, so a key without its value still adds a key of 0.
float floatAttribute(const TiXmlElement* element, const char* name)
{
    double value = 0.0;
    element->QueryDoubleAttribute(name, &value);
    return static_cast<float>(value);
}

template <class Read>
void readSaleKeys(const TiXmlElement* slotInfo, const char* child, Read read)
{
    // A null slotInfo or an absent child means read is not called at all, which leaves that path
    // empty.
    const TiXmlElement* path = slotInfo ? slotInfo->FirstChildElement(child) : nullptr;
    for (const TiXmlElement* key = path ? path->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key"))
        read(key);
}

} // namespace

bool SlotSaleAnimation::HasSplines() const
{
    return scalePath.getSectors() >= 0 && posPath.getSectors() >= 0 && anglePath.getSectors() >= 0;
}

void SlotSaleAnimation::Read(const TiXmlElement* slotInfo)
{
    scalePath.Clear();
    posPath.Clear();
    anglePath.Clear();
    timeJump = slotInfo ? floatAttribute(slotInfo, "timeJump") : 0.0f;
    timeScale = slotInfo ? floatAttribute(slotInfo, "timeScale") : 1.0f;
    readSaleKeys(slotInfo, "ScaleSpline", [this](const TiXmlElement* key) { scalePath.addKey(floatAttribute(key, "value")); });
    readSaleKeys(slotInfo, "PosSpline", [this](const TiXmlElement* key) {
        posPath.addKey(FPoint(floatAttribute(key, "x"), floatAttribute(key, "y")));
    });
    readSaleKeys(slotInfo, "AngleSpline", [this](const TiXmlElement* key) { anglePath.addKey(floatAttribute(key, "value")); });
    scalePath.CalculateGradient(false);
    posPath.CalculateGradient(false);
    anglePath.CalculateGradient(false);
    if (!HasSplines())
        logError("Shop", "\"SlotInfo\" lacks a spline of the sale animation: the sale sticker appears without it");
}

SlotSaleAnimation& slotSaleAnimation()
{
    static SlotSaleAnimation animation;
    return animation;
}
