#pragma once
// One particle value of a version-1 system: either a start value that changes at a rate with an
// acceleration (each drawn at random around its setting), or a timed spline whose key values are
// drawn at random. The system holds twelve as templates; every particle holds its own copies and
// redraws them in place at each emission.
#include "math/TimedSpline.h"

#include <vector>

class BinaryReader;
class TiXmlElement;

class ParticleParamVer1
{
public:
    // Keys a record may hold: more cannot be meant and would only cost memory per particle.
    static constexpr int kMaxKeys = 1024;

    struct Key
    {
        float value = 0.0f; // drawn
        float time = 0.0f;
        float initial = 0.0f;
        float variation = 0.0f;
        bool offset = false; // kept, without effect
    };

    ParticleParamVer1();

    // Reads a "Param" element (with an optional "spline" child) and draws the values.
    void LoadXml(const TiXmlElement* element);
    // Reads a binary parameter and draws the values; false when the data ends early or claims an
    // impossible key count.
    bool LoadBinary(BinaryReader& reader);
    // Draws the start value, rate, acceleration and, for a spline, its key values.
    void DrawValues();
    // Advances by dt at normalised age t.
    void Step(float dt, float t);
    // The slope at t: the spline's when there is one, else the current rate.
    float Gradient(float t) const;
    bool ShiftKeyRange(int keyIndex, float newInitial);

    float value = 0.0f;
    float initial = 0.0f;
    float variation = 0.0f;
    float unit = 1.0f;
    float yRemoval = 0.0f;
    float d = 0.0f, dVariation = 0.0f;
    float d2 = 0.0f, d2Variation = 0.0f;
    float rate = 0.0f;
    float acceleration = 0.0f;
    bool isSpline = false;
    std::vector<Key> keys;
    TimedSpline spline;

    // Replaces the two default keys (used for the systems' built-in colour splines).
    void SetSplineDefault(float firstAndLast);

private:
    void resetValues();
    void drawSpline();
    void readKeys(const TiXmlElement* spline);
};
