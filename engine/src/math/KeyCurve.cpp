/*
 * Evaluates a scalar curve of Hermite segments and its gradient. Once all keys are added in
 * ascending time, CalculateGradient fills the automatic tangents; getValue and getGradient then
 * look up the segment around t and evaluate its cubic. Adding or editing keys does not refresh
 * tangents, so CalculateGradient must run again.
 */
#include "math/KeyCurve.h"

void KeyCurve::addKey(float time, float value) { keys.push_back(Key{time, value, 0.0f, 0.0f, false}); }

void KeyCurve::addKey(float time, float value, float inTangent, float outTangent) {
    keys.push_back(Key{time, value, inTangent, outTangent, true});
}

void KeyCurve::CalculateGradient() {
    const size_t n = keys.size();
    if (n < 2) return;
    // Automatic end keys are flat, so the curve leaves the first key and reaches the last one with
    // zero slope.
    if (!keys[0].fixed) keys[0].outTangent = 0.0f;
    if (!keys[n - 1].fixed) keys[n - 1].inTangent = 0.0f;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (keys[i].fixed) continue;
        const float span = keys[i + 1].time - keys[i - 1].time;
        // Slope between the two neighbours: values 0 and 4 at times 0 and 0.5 give 8. The key's
        // own value plays no part.
        const float tangent = span != 0.0f ? (keys[i + 1].value - keys[i - 1].value) / span : 0.0f;
        keys[i].inTangent = tangent;
        keys[i].outTangent = tangent;
    }
}

size_t KeyCurve::firstKeyAtOrAfter(float t) const {
    // The scan stops at the first match, so it depends on ascending times; with duplicates the
    // earliest one is found.
    for (size_t k = 0; k < keys.size(); ++k)
        if (keys[k].time >= t) return k;
    return keys.size();
}

float KeyCurve::getValue(float t) const {
    if (keys.empty()) return 0.0f;
    if (keys.size() == 1 || t <= 0.0f) return keys.front().value;
    if (t >= 1.0f) return keys.back().value;
    const size_t k = firstKeyAtOrAfter(t);
    // Keys that do not span [0, 1]: hold the nearest end's value.
    if (k == keys.size()) return keys.back().value;
    // After this return t lies strictly between keys k - 1 and k, so dt below is positive.
    if (k == 0 || keys[k].time == t) return keys[k].value;

    const Key& a = keys[k - 1];
    const Key& b = keys[k];
    const float delta = b.value - a.value;
    if (a.outTangent == 0.0f && b.inTangent == 0.0f && delta == 0.0f) return a.value;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    // Tangents are slopes per unit of time; dt converts them to the local parameter s.
    const float m0 = a.outTangent * dt;
    const float m1 = b.inTangent * dt;
    return a.value + s * (m0 + s * (3.0f * delta - 2.0f * m0 - m1 + s * (m0 + m1 - 2.0f * delta)));
}

float KeyCurve::getGradient(float t) const {
    if (keys.size() < 2) return 0.0f;
    if (t <= 0.0f) return keys.front().outTangent;
    if (t >= 1.0f) return keys.back().inTangent;
    const size_t k = firstKeyAtOrAfter(t);
    if (k == keys.size()) return keys.back().inTangent;
    if (k == 0) return keys.front().outTangent;
    // The two sides may have different tangents at a key, so their mean is used.
    if (keys[k].time == t) return (keys[k].outTangent + keys[k].inTangent) / 2.0f;

    const Key& a = keys[k - 1];
    const Key& b = keys[k];
    const float delta = b.value - a.value;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float m0 = a.outTangent * dt;
    const float m1 = b.inTangent * dt;
    // Derivative of the cubic in getValue: s = 0 gives m0 and s = 1 gives m1.
    return m0 + s * (s * (3.0f * m0 + 3.0f * m1 - 6.0f * delta) + 6.0f * delta - 4.0f * m0 - 2.0f * m1);
}
