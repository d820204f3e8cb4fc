/*
 * Builds a smooth curve through 2-D keys and samples position and gradient along it.
 * CalculateParams turns chord lengths into key parameters and stores the tangents; getPoint and
 * getGradient then find the segment around t and evaluate a cubic on it. Run CalculateParams again
 * after adding a key or changing whether the path is closed, since those calls leave parameters,
 * tangents and length as they were.
 */
#include "math/FPointPath.h"

void FPointPath::addKey(const FPoint& position, bool backward, bool forward) {
    Key key;
    key.position = position;
    key.backward = backward;
    key.forward = forward;
    keys.push_back(key);
}

size_t FPointPath::prev(size_t i) const {
    const size_t n = keys.size();
    if (n < 2) return i;
    // The first key of an open path is its own predecessor, so a centred difference there becomes
    // one-sided.
    if (i == 0) return closed ? n - 1 : 0;
    return i - 1;
}

size_t FPointPath::next(size_t i) const {
    const size_t n = keys.size();
    if (n < 2) return i;
    if (i == n - 1) return closed ? 0 : n - 1;
    return i + 1;
}

FPoint FPointPath::diff(size_t j, size_t k) const {
    float step = keys[j].t - keys[k].t;
    // With the last key at 0.75 and key 0 at 0, the step is -0.75 and wraps to 0.25.
    if (step < 0.0f) step += 1.0f;  // the closing segment of a closed path
    if (step == 0.0f) return FPoint(0.0f, 0.0f);
    return (keys[j].position - keys[k].position) / step;
}

FPoint FPointPath::inTangent(size_t i) const {
    if (i >= keys.size()) return FPoint(0.0f, 0.0f);
    const Key& key = keys[i];
    // With both flags set, the in tangent follows the previous key and the out tangent the next
    // one, which makes a corner.
    if (key.backward) return diff(i, prev(i));
    if (key.forward) return diff(next(i), i);
    return diff(next(i), prev(i));
}

FPoint FPointPath::outTangent(size_t i) const {
    if (i >= keys.size()) return FPoint(0.0f, 0.0f);
    const Key& key = keys[i];
    if (key.forward) return diff(next(i), i);
    if (key.backward) return diff(i, prev(i));
    return diff(next(i), prev(i));
}

void FPointPath::CalculateParams() {
    const size_t n = keys.size();
    if (n < 2) return;
    float length = 0.0f;
    keys[0].t = 0.0f;
    for (size_t i = 1; i < n; ++i) {
        // The extra 0.01 gives coincident neighbours a parameter step too; it also counts towards
        // the total length. Keys (0, 0), (3, 4), (3, 4) accumulate 5.01, then 5.02.
        length += keys[i].position.GetDistanceTo(keys[i - 1].position) + 0.01f;
        keys[i].t = length;
    }
    if (closed) length += keys[0].position.GetDistanceTo(keys[n - 1].position) + 0.01f;
    totalLength = length;
    // An open path's last key lands on 1; a closed path's stays below 1, leaving the rest for the
    // closing segment.
    for (size_t i = 1; i < n; ++i) keys[i].t /= length;
    // Tangents divide by parameter steps, so they must wait until every t is normalized.
    for (size_t i = 0; i < n; ++i) {
        keys[i].inTangent = inTangent(i);
        keys[i].outTangent = outTangent(i);
    }
}

void FPointPath::findSegment(float t, size_t& a, size_t& b, float& u, float& span) const {
    const size_t n = keys.size();
    // Past the last key of a closed path i reaches n, so a is the last key and next wraps b to key
    // 0.
    size_t i = 1;
    while (i < n && t > keys[i].t) ++i;
    a = i - 1;
    b = next(a);
    span = keys[b].t - keys[a].t;
    if (span < 0.0f) span += 1.0f;
    // Parameters not yet assigned leave no span: stay at the segment's start.
    u = span != 0.0f ? (t - keys[a].t) / span : 0.0f;
}

FPoint FPointPath::getPoint(float t) const {
    const size_t n = keys.size();
    if (n == 0) return FPoint(0.0f, 0.0f);
    if (n == 1 || t <= 0.0f) return keys[0].position;
    if (t >= 1.0f) return closed ? keys[0].position : keys[n - 1].position;

    size_t a = 0, b = 0;
    float u = 0.0f, span = 0.0f;
    findSegment(t, a, b, u, span);
    const FPoint delta = keys[b].position - keys[a].position;
    // Stored tangents are per unit of path parameter; the span converts them to the local u.
    const FPoint m0 = keys[a].outTangent * span;
    const FPoint m1 = keys[b].inTangent * span;
    // Cubic Hermite in nested form: u = 0 gives key a, and at u = 1 the tangent terms cancel,
    // leaving key b.
    return keys[a].position + u * (m0 + u * (3.0f * delta - 2.0f * m0 - m1 + u * (m0 + m1 - 2.0f * delta)));
}

FPoint FPointPath::getGradient(float t) const {
    const size_t n = keys.size();
    if (n < 2) return FPoint(0.0f, 0.0f);
    if (t <= 0.0f) return outTangent(0);
    if (t >= 1.0f) return closed ? inTangent(0) : inTangent(n - 1);

    size_t a = 0, b = 0;
    float u = 0.0f, span = 0.0f;
    findSegment(t, a, b, u, span);
    const FPoint delta = keys[b].position - keys[a].position;
    const FPoint m0 = keys[a].outTangent * span;
    const FPoint m1 = keys[b].inTangent * span;
    return m0 + u * (u * (3.0f * m0 + 3.0f * m1 - 6.0f * delta) + 6.0f * delta - 4.0f * m0 - 2.0f * m1);
}
