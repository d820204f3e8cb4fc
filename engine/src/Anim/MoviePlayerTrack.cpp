/*
 * Evaluates one animated value from keys sorted by time. Load turns frame numbers into times,
 * stores the keys and works out their tangents; Sample finds the two keys around t and blends
 * them, along a straight line or a Hermite curve. SetKey just marks the tangents as out of date,
 * and Sample does not look at that mark, so ComputeTangents has to run after keys are set by hand.
 * Angle tracks turn the short way round between keys.
 */
#include "Anim/MoviePlayerTrack.h"

#include "Xml/Attributes.h"
#include "math/MathUtils.h"

#include <tinyxml.h>

#include <cmath>
#include <iterator>
#include <vector>

MoviePlayerTrack::MoviePlayerTrack(bool angleTrack, float empty) : angle(angleTrack), emptyValue(empty) {}

float MoviePlayerTrack::FrameTime(int frame, int frameCount)
{
    // Frames count from 0, so 101 of them span 100 and frame 50 is time 0.5. A count of 1 or less
    // uses a span of 1, which avoids a division by zero.
    const int span = frameCount > 1 ? frameCount - 1 : 1;
    return static_cast<float>(frame) / static_cast<float>(span);
}

float MoviePlayerTrack::NearerAngle(float a, float b)
{
    // From 350 to 10 the target becomes 370, a turn of 20 instead of −340; from 10 to 350 it
    // becomes −10. One turn at most is added, so both angles should lie within 0 to 360.
    if (a < 180.0f && b - a > 180.0f)
        return b - 360.0f;
    if (a >= 180.0f && a - b > 180.0f)
        return b + 360.0f;
    return b;
}

float MoviePlayerTrack::wrapAngle(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    // fmod first: a wild value would otherwise take millions of steps.
    degrees = std::fmod(degrees, 360.0f);
    while (degrees < 0.0f)
        degrees += 360.0f;
    // Still needed after the first loop: a tiny negative value plus 360 rounds to 360 and has to
    // become 0.
    while (degrees >= 360.0f)
        degrees -= 360.0f;
    return degrees;
}

void MoviePlayerTrack::Load(const TiXmlElement* channel, int frameCount)
{
    keys.clear();
    computed = false;
    for (const TiXmlElement* key = channel ? channel->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        const float t = FrameTime(Xml::getIntAttribute(key, "t"), frameCount);
        // Only the exact text "true" sets a flag.
        SetKey(t, Xml::getFloatAttribute(key, "value"), Xml::getStringAttribute(key, "const") == "true",
               Xml::getStringAttribute(key, "linear") == "true");
    }
    ComputeTangents();
}

void MoviePlayerTrack::SetKey(float t, float value, bool flat, bool linear)
{
    MoviePlayerTrackKey& key = keys[t];
    // A second key at the same time replaces the first, and starting afresh keeps nothing of the
    // old one, tangents included.
    key = MoviePlayerTrackKey();
    key.value = value;
    key.flat = flat;
    key.linear = linear;
    computed = false;
}

void MoviePlayerTrack::ComputeTangents()
{
    computed = true;
    if (keys.size() < 2)
        return;
    std::vector<float> t;
    std::vector<MoviePlayerTrackKey*> k;
    // The map gives distinct times in rising order, so no time difference used as a divisor below
    // is zero.
    for (auto& [time, key] : keys) {
        t.push_back(time);
        k.push_back(&key);
    }
    const std::size_t n = k.size() - 1;

    MoviePlayerTrackKey& first = *k[0];
    // An end key has a neighbour on one side only, so half the change towards it serves as the
    // tangent.
    const float firstChange = difference(first.value, k[1]->value);
    if (first.linear && k[1]->linear)
        first.outTangent = firstChange / (t[1] - t[0]);
    else
        first.outTangent = first.flat ? 0.0f : firstChange * 0.5f;
    first.meanTangent = first.outTangent;

    for (std::size_t i = 1; i < n; ++i) {
        MoviePlayerTrackKey& key = *k[i];
        const float before = difference(k[i - 1]->value, key.value);
        const float after = difference(key.value, k[i + 1]->value);
        // The slope over both neighbours is scaled by the length of each side, because the curve
        // runs over u from 0 to 1. With times 0, 0.25 and 1 and changes of 10 and 30, the slope is
        // 40, the in tangent 10 and the out tangent 30.
        const float slope = (before + after) / (t[i + 1] - t[i - 1]);
        if (key.linear && k[i + 1]->linear)
            key.outTangent = after / (t[i + 1] - t[i]);
        else
            key.outTangent = key.flat ? 0.0f : (t[i + 1] - t[i]) * slope;
        if (k[i - 1]->linear && key.linear)
            key.inTangent = before / (t[i] - t[i - 1]);
        else
            key.inTangent = key.flat ? 0.0f : (t[i] - t[i - 1]) * slope;
        key.meanTangent = (key.inTangent + key.outTangent) * 0.5f;
    }

    MoviePlayerTrackKey& last = *k[n];
    const float lastChange = difference(k[n - 1]->value, last.value);
    if (last.linear && k[n - 1]->linear)
        last.inTangent = lastChange / (t[n] - t[n - 1]);
    else
        last.inTangent = last.flat ? 0.0f : lastChange * 0.5f;
    last.meanTangent = last.inTangent;
}

float MoviePlayerTrack::Sample(float t) const
{
    if (keys.empty())
        return emptyValue;
    if (!(t > keys.begin()->first)) // at or before the first key, or NaN
        return keys.begin()->second.value;
    if (t >= keys.rbegin()->first)
        return keys.rbegin()->second.value;
    // The tests above put t strictly between the first and the last key, so this key exists and
    // has one before it.
    const auto after = keys.lower_bound(t);
    if (after->first == t)
        return after->second.value;
    const auto before = std::prev(after);
    const MoviePlayerTrackKey& p = before->second;
    const MoviePlayerTrackKey& q = after->second;
    const float u = (t - before->first) / (after->first - before->first);
    const float from = p.value;
    const float to = angle ? NearerAngle(p.value, q.value) : q.value;
    float value;
    // Both ends must be linear for a straight line. A "const" key merely flattens the curve at
    // that key; the value still moves on to the next one.
    if (p.linear && q.linear)
        value = from + (to - from) * math::clamp(0.0f, 1.0f, u);
    else
        value = math::hermite(from, to, p.outTangent, q.inTangent, u);
    return angle ? wrapAngle(value) : value;
}
