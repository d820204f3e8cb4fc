/*
 * Turns a value band, stored as keys with a lower and an upper edge, into one random curve per
 * call. The keys come from SetDefault, LoadXml or LoadBinary; MakeCurve then picks a place between
 * the edges of a key, applies removal and unit, and lets the curve work out its gradients. The two
 * save methods write the keys in the form the matching loader reads. Loading replaces the key
 * list, and MakeCurve needs at least two keys to produce anything.
 */
#include "Effects/ParticleParam.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Core/Util/Parse.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"
#include "math/Random.h"

namespace {

const char* flagText(bool value)
{
    return value ? "1" : "0";
}

} // namespace

ParticleParam::ParticleParam()
{
    SetDefault(0.0f, 0.0f);
}

void ParticleParam::SetDefault(float value, float spread)
{
    // Fresh keys clear old tangents and fixedGrad flags as well as values. With value 5 and spread
    // 2 the band starts at exactly 5 and opens to 3..7 at time 1.
    keys.assign(2, ParticleParamKey{});
    keys[0].valueLower = keys[0].valueUpper = value;
    keys[1].time = 1.0f;
    keys[1].valueLower = value - spread;
    keys[1].valueUpper = value + spread;
}

void ParticleParam::LoadXml(const TiXmlElement* element)
{
    // The old keys go before the null test, so a missing element leaves a block without keys, for
    // which MakeCurve returns 0.
    keys.clear();
    if (element == nullptr)
        return;
    ReadXmlStringAttribute(element, "name", name);
    // The current value is passed as the fallback, so a missing attribute leaves the flag as it
    // was.
    similar = Xml::getBoolAttribute(element, "similar", similar);
    ReadXmlFloatAttribute(element, "removal", removal);
    // An attribute missing from a key repeats the previous key's value.
    ParticleParamKey key;
    // Keys beyond kMaxKeys are ignored here, whereas LoadBinary rejects a record that claims more.
    for (const TiXmlElement* child = element->FirstChildElement("Key"); child && int(keys.size()) < kMaxKeys;
         child = child->NextSiblingElement("Key"))
    {
        ReadXmlFloatAttribute(child, "time", key.time);
        key.fixedGrad = Xml::getBoolAttribute(child, "fixedGrad", key.fixedGrad);
        ReadXmlFloatAttribute(child, "valueLower", key.valueLower);
        ReadXmlFloatAttribute(child, "valueUpper", key.valueUpper);
        ReadXmlFloatAttribute(child, "lgradLower", key.lgradLower);
        ReadXmlFloatAttribute(child, "lgradUpper", key.lgradUpper);
        ReadXmlFloatAttribute(child, "rgradLower", key.rgradLower);
        ReadXmlFloatAttribute(child, "rgradUpper", key.rgradUpper);
        keys.push_back(key);
    }
}

void ParticleParam::SaveXml(TiXmlElement* element) const
{
    element->SetAttribute("name", name.c_str());
    element->SetAttribute("similar", flagText(similar));
    element->SetAttribute("removal", FloatToString(removal).c_str());
    // All attributes of a key are written, so reading them back never depends on values inherited
    // from the key before.
    for (const ParticleParamKey& key : keys)
    {
        TiXmlElement child("Key");
        child.SetAttribute("time", FloatToString(key.time).c_str());
        child.SetAttribute("fixedGrad", flagText(key.fixedGrad));
        child.SetAttribute("valueLower", FloatToString(key.valueLower).c_str());
        child.SetAttribute("valueUpper", FloatToString(key.valueUpper).c_str());
        child.SetAttribute("lgradLower", FloatToString(key.lgradLower).c_str());
        child.SetAttribute("lgradUpper", FloatToString(key.lgradUpper).c_str());
        child.SetAttribute("rgradLower", FloatToString(key.rgradLower).c_str());
        child.SetAttribute("rgradUpper", FloatToString(key.rgradUpper).c_str());
        element->InsertEndChild(child);
    }
}

bool ParticleParam::LoadBinary(BinaryReader& reader)
{
    keys.clear();
    name = reader.readString();
    similar = reader.readBool();
    removal = reader.readFloat();
    const int count = reader.readInt32();
    // The count is checked before any key is read, so a damaged number cannot start a huge loop.
    // The name, similar and removal have already been replaced when this fails.
    if (!reader.isOk() || count < 0 || count > kMaxKeys)
        return false;
    for (int i = 0; i < count; ++i)
    {
        ParticleParamKey key;
        key.time = reader.readFloat();
        key.fixedGrad = reader.readBool();
        key.valueLower = reader.readFloat();
        key.valueUpper = reader.readFloat();
        key.lgradLower = reader.readFloat();
        key.lgradUpper = reader.readFloat();
        key.rgradLower = reader.readFloat();
        key.rgradUpper = reader.readFloat();
        // Checked per key so that a half-read key is never stored; the keys read before it are
        // dropped too, leaving the list empty rather than partial.
        if (!reader.isOk())
        {
            keys.clear();
            return false;
        }
        keys.push_back(key);
    }
    return true;
}

void ParticleParam::SaveBinary(BinaryWriter& writer) const
{
    writer.writeString(name);
    writer.writeBool(similar);
    writer.writeFloat(removal);
    // The count must precede the keys, and the fields must keep the order in which LoadBinary
    // reads them, because nothing in the record labels them.
    writer.writeInt32(int32_t(keys.size()));
    for (const ParticleParamKey& key : keys)
    {
        writer.writeFloat(key.time);
        writer.writeBool(key.fixedGrad);
        writer.writeFloat(key.valueLower);
        writer.writeFloat(key.valueUpper);
        writer.writeFloat(key.lgradLower);
        writer.writeFloat(key.lgradUpper);
        writer.writeFloat(key.rgradLower);
        writer.writeFloat(key.rgradUpper);
    }
}

// True when the band has no width and both keys agree in value and tangents, so each draw would
// give the same result. The comparisons are exact, and the times and fixedGrad flags are not
// looked at.
bool ParticleParam::isConstantBand() const
{
    if (keys.size() != 2)
        return false;
    const ParticleParamKey& a = keys[0];
    const ParticleParamKey& b = keys[1];
    return a.valueLower == a.valueUpper && b.valueLower == b.valueUpper && b.valueLower == a.valueLower &&
           a.lgradLower == a.lgradUpper && b.lgradLower == b.lgradUpper && b.lgradLower == a.lgradLower &&
           a.rgradLower == a.rgradUpper && b.rgradLower == b.rgradUpper && b.rgradLower == a.rgradLower;
}

float ParticleParam::MakeCurve(KeyCurve& curve, bool constantShortcut) const
{
    if (keys.size() < 2)
        return 0.0f;
    std::vector<KeyCurve::Key>& out = curve.getKeys();
    if (constantShortcut && isConstantBand())
    {
        const ParticleParamKey& key = keys[0];
        // No random number is used on this path. The single key carries the first key's time, and
        // the second key is not needed because it holds the same value and tangents.
        out.assign(1, KeyCurve::Key{key.time, (key.valueLower + removal) * unit, key.lgradLower * unit,
                                    key.rgradLower * unit, key.fixedGrad});
    }
    else
    {
        // A particle keeps its curve's size from one emission to the next.
        out.resize(keys.size());
        float r = math::RandomFloat(1.0f);
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            const ParticleParamKey& key = keys[i];
            // One r places the value and both tangents of a key at the same height in the band.
            // For a band of 2..6 with r 0.25, removal 1 and unit 2, the value is (3 + 1) * 2 = 8.
            // Tangents take the unit but not removal, since moving a curve up or down does not
            // change its slope.
            out[i] = KeyCurve::Key{key.time, (math::lerp(key.valueLower, key.valueUpper, r) + removal) * unit,
                                   math::lerp(key.lgradLower, key.lgradUpper, r) * unit,
                                   math::lerp(key.rgradLower, key.rgradUpper, r) * unit, key.fixedGrad};
            // A new r is drawn after each key, the last included, so n independent keys use n + 1
            // random numbers while a similar block uses one. Changing this shifts the random
            // sequence for whatever is drawn next.
            if (!similar)
                r = math::RandomFloat(1.0f);
        }
    }
    // Gradients depend on the finished key list, so this must follow the loop and come before the
    // curve is evaluated.
    curve.CalculateGradient();
    return curve.getValue(0.0f);
}

bool ParticleParam::ShiftKeyRange(int keyIndex, float value)
{
    if (keyIndex < 0 || std::size_t(keyIndex) >= keys.size())
        return false;
    ParticleParamKey& key = keys[std::size_t(keyIndex)];
    // A band of 2..6 has its centre at 4; moving it to 10 shifts both edges by 6, giving 8..12
    // with the width kept. Curves drawn earlier do not change.
    const float shift = value - (key.valueLower + key.valueUpper) * 0.5f;
    key.valueLower += shift;
    key.valueUpper += shift;
    return true;
}
