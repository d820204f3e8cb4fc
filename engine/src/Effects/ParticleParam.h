#pragma once
// A parameter block ("Param" in effect files): how one quantity of a particle (an offset, its
// size, angle, a colour channel, speed...) changes over the particle's life, as a band between a
// lower and an upper curve. Every particle draws its own curve from the band when it is emitted.
//
// Keys stay in file order. "similar" blocks use one random number for every key, so a drawn curve
// keeps the band's shape; others draw one per key. "unit" (never stored) multiplies every drawn
// value and tangent; "removal" is added to every drawn value first.
#include "math/KeyCurve.h"

#include <string>
#include <vector>

class TiXmlElement;
class BinaryReader;
class BinaryWriter;

struct ParticleParamKey
{
    float time = 0.0f;
    bool fixedGrad = false;
    float valueLower = 0.0f;
    float valueUpper = 0.0f;
    float lgradLower = 0.0f;
    float lgradUpper = 0.0f;
    float rgradLower = 0.0f;
    float rgradUpper = 0.0f;
};

class ParticleParam
{
public:
    // Keys a record may hold: more cannot be meant and would only cost memory per particle.
    static constexpr int kMaxKeys = 1024;

    ParticleParam();

    // Two keys: time 0 at value, time 1 at value ± spread; no gradients.
    void SetDefault(float value, float spread);
    void LoadXml(const TiXmlElement* element);
    void SaveXml(TiXmlElement* element) const;
    // False (keys emptied) when the record is cut short or claims an impossible key count.
    bool LoadBinary(BinaryReader& reader);
    void SaveBinary(BinaryWriter& writer) const;
    // Draws a particle's curve into curve; returns its value at t = 0 (0 with fewer than two keys,
    // the curve then left as it was). A constant band gives a one-key curve unless constantShortcut
    // is off (version-3 systems draw every key).
    float MakeCurve(KeyCurve& curve, bool constantShortcut = true) const;
    // Moves key i's value band by one amount so that its centre becomes value; false without key i.
    bool ShiftKeyRange(int keyIndex, float value);

    std::string name;
    bool similar = false;
    float unit = 1.0f;
    float removal = 0.0f;
    std::vector<ParticleParamKey> keys;

private:
    bool isConstantBand() const;
};
