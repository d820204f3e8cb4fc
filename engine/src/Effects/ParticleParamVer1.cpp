/*
 * Draws and steps one particle quantity, either by a start value, rate and acceleration or by a
 * spline through randomly drawn key values. The loaders fill in the settings and draw at once, so
 * value is ready after a successful load; DrawValues can then be called again for a new emission.
 * Step moves value forward and Gradient reports its slope, both choosing their source by isSpline.
 * The unit is applied while drawing, so it must be set before the draw it should affect.
 */
#include "Effects/ParticleParamVer1.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Util/Parse.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <cmath>

namespace {

// initial × f, or a random value within ±variation of it; spreads below 0.001 count as none.
float drawAround(float initial, float variation, float f)
{
    // A negligible spread returns without using a random number. Otherwise initial 10, variation 2
    // and f 0.5 give a value in 4..6.
    if (std::fabs(variation) < 0.001f)
        return initial * f;
    return math::RandomFloatRange((initial - variation) * f, (initial + variation) * f);
}

} // namespace

ParticleParamVer1::ParticleParamVer1()
{
    // Keys at both ends of the life with value 0; they stay idle until isSpline is set.
    keys = {Key{0.0f, 0.0f, 0.0f, 0.0f, false}, Key{0.0f, 1.0f, 0.0f, 0.0f, false}};
}

void ParticleParamVer1::SetSplineDefault(float firstAndLast)
{
    isSpline = true;
    keys = {Key{0.0f, 0.0f, firstAndLast, 0.0f, false}, Key{0.0f, 1.0f, firstAndLast, 0.0f, false}};
    // Draws immediately so that the spline and value match the new keys without waiting for an
    // emission.
    DrawValues();
}

// Clears the plain settings and turns the spline off. The unit, yRemoval, the keys and the built
// spline are left alone, so loaders replace the keys themselves.
void ParticleParamVer1::resetValues()
{
    value = initial = variation = rate = acceleration = 0.0f;
    d = dVariation = d2 = d2Variation = 0.0f;
    isSpline = false;
}

void ParticleParamVer1::LoadXml(const TiXmlElement* element)
{
    resetValues();
    ReadXmlFloatAttribute(element, "initial", initial);
    ReadXmlFloatAttribute(element, "variation", variation);
    ReadXmlFloatAttribute(element, "d", d);
    ReadXmlFloatAttribute(element, "dVariation", dVariation);
    ReadXmlFloatAttribute(element, "d2", d2);
    ReadXmlFloatAttribute(element, "d2Variation", d2Variation);
    // isSpline is still off here, so this draws the plain values; readKeys draws again when a
    // spline child follows.
    DrawValues();
    if (const TiXmlElement* spline = element->FirstChildElement("spline"))
        readKeys(spline);
}

void ParticleParamVer1::readKeys(const TiXmlElement* splineElement)
{
    keys.clear();
    spline.Clear();
    isSpline = true;
    ReadXmlFloatAttribute(splineElement, "yRemoval", yRemoval);
    const TiXmlElement* first = splineElement->FirstChildElement("key");
    // The first key decides for the whole list: if it has no time, times on later keys are ignored
    // and the even spread below replaces them.
    const bool timed = first && first->Attribute("time");
    Key key; // absent attributes repeat the previous key's; the first key's start at 0
    for (const TiXmlElement* k = first; k && keys.size() < std::size_t(kMaxKeys); k = k->NextSiblingElement("key"))
    {
        if (timed)
            ReadXmlFloatAttribute(k, "time", key.time);
        ReadXmlFloatAttribute(k, "initial", key.initial);
        ReadXmlFloatAttribute(k, "variation", key.variation);
        std::string offset;
        // Unlike the other attributes, offset is not inherited: a key without it gets false.
        key.offset = ReadXmlStringAttribute(k, "offset", offset) && ParseBool(offset.c_str());
        keys.push_back(key);
    }
    if (!timed)
    {
        // Untimed keys are spread evenly over the life; the last one sits at 1.
        const std::size_t n = keys.size();
        // Five keys land at 0, 0.25, 0.5, 0.75 and 1. A single key avoids the division by zero
        // here and is then moved to 1.
        for (std::size_t i = 0; i < n; ++i)
            keys[i].time = n > 1 ? float(i) / float(n - 1) : 0.0f;
        if (n > 0)
            keys.back().time = 1.0f;
    }
    // A spline without keys has nothing to draw from: the parameter keeps its plain values.
    if (keys.empty())
        isSpline = false;
    DrawValues();
}

bool ParticleParamVer1::LoadBinary(BinaryReader& reader)
{
    // The string must still be read to bring the reader to the next field.
    reader.readString(); // the name: the position decides the parameter
    const bool splineFlag = reader.readInt32() != 0;
    if (!reader.isOk())
        return false;
    resetValues();
    if (splineFlag)
    {
        keys.clear();
        spline.Clear();
        yRemoval = reader.readFloat();
        const int count = reader.readInt32();
        const std::size_t remaining = reader.size() - reader.getPosition();
        // A key takes 12 bytes, three floats, so a count of 10 needs 120 bytes left in the data.
        // Testing this first refuses an impossible count before the list grows.
        if (!reader.isOk() || count < 0 || count > kMaxKeys || std::size_t(count) * 12 > remaining)
            return false;
        for (int i = 0; i < count; ++i)
        {
            Key key;
            key.time = reader.readFloat();
            key.initial = reader.readFloat();
            key.variation = reader.readFloat();
            keys.push_back(key);
        }
        // A spline record without keys falls back to the plain values, which resetValues has just
        // set to 0.
        isSpline = !keys.empty();
    }
    else
    {
        initial = reader.readFloat();
        variation = reader.readFloat();
        d = reader.readFloat();
        dVariation = reader.readFloat();
        d2 = reader.readFloat();
        d2Variation = reader.readFloat();
    }
    if (!reader.isOk())
        return false;
    DrawValues();
    return true;
}

// The draws run in a fixed order: start value, rate, acceleration, then the spline keys. The plain
// values are drawn for a spline too, and drawSpline then overwrites value.
void ParticleParamVer1::DrawValues()
{
    value = drawAround(initial, variation, unit);
    rate = drawAround(d, dVariation, unit);
    acceleration = drawAround(d2, d2Variation, unit);
    if (isSpline)
        drawSpline();
}

void ParticleParamVer1::drawSpline()
{
    if (keys.empty())
        return;
    // Refilled in place: the spline keeps its storage from one emission to the next.
    spline.Clear();
    for (Key& key : keys)
    {
        key.value = math::RandomFloatRange((key.initial - key.variation) * unit, (key.initial + key.variation) * unit);
        spline.addKey(key.time, key.value);
    }
    // The slopes need the neighbouring keys, so they are computed once all keys are in.
    spline.CalculateGradient(false);
    // The particle starts at its first key's value, whatever time that key has.
    value = keys.front().value;
}

void ParticleParamVer1::Step(float dt, float t)
{
    if (isSpline)
        value = spline.getValue(t);
    else
    {
        // The value moves with the old rate before the rate changes. From value 0, rate 10 and
        // acceleration -4, a step of 0.5 gives value 5 and rate 8, the next one value 9 and rate
        // 6. Swapping the two lines would change each path.
        value += rate * dt;
        rate += dt * acceleration;
    }
}

float ParticleParamVer1::Gradient(float t) const
{
    // The spline's slope is measured over normalised age, the rate over the time unit of dt, so
    // the two differ in scale.
    return isSpline ? spline.getGradient(t) : rate;
}

bool ParticleParamVer1::ShiftKeyRange(int keyIndex, float newInitial)
{
    if (keyIndex < 0 || std::size_t(keyIndex) >= keys.size())
        return false;
    // Sets the centre of the key's random range and keeps its variation. The drawn key value and
    // the spline follow at the next DrawValues.
    keys[std::size_t(keyIndex)].initial = newInitial;
    return true;
}
