#pragma once
// One key-framed parameter of a movie object (its x, its zoom, its alpha ...) over the scene's
// progress 0..1. Keys are read from a channel element of a scene file: "key" children with a frame
// "t", a "value" and the flags "const" (flat tangents: the curve eases in and out of the key) and
// "linear" (a segment whose two ends are linear is straight). Without either flag the curve is a
// smooth Hermite spline whose tangents follow the neighbouring keys, scaled by the segment lengths.
//
// The angle track (degrees) goes the short way round between keys and reports values in [0, 360).
#include <map>

class TiXmlElement;

struct MoviePlayerTrackKey
{
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float meanTangent = 0.0f;   // kept with the key; sampling does not use it
    bool flat = false;          // "const"
    bool linear = false;        // "linear"
};

class MoviePlayerTrack
{
public:
    // emptyValue is what a track without keys samples to (1 for zooms, alpha and colours, so an
    // object whose file lacks those channels still shows).
    explicit MoviePlayerTrack(bool angleTrack = false, float emptyValue = 0.0f);

    // Replaces the keys by the channel's; frame f lies at f / (frameCount - 1).
    void Load(const TiXmlElement* channel, int frameCount);
    // Adds (or replaces) the key at time t (0..1); tangents wait for ComputeTangents.
    void SetKey(float t, float value, bool flat, bool linear);
    void ComputeTangents();
    float Sample(float t) const;

    bool isAngle() const { return angle; }
    bool isComputed() const { return computed; }
    const std::map<float, MoviePlayerTrackKey>& getKeys() const { return keys; }

    // The time of frame f in a scene of frameCount frames; a scene of fewer than two frames counts
    // its frames as times directly (its keys cannot spread over a range).
    static float FrameTime(int frame, int frameCount);
    // The value of b nearest to a, when angles are compared the short way round.
    static float NearerAngle(float a, float b);

private:
    float difference(float from, float to) const { return angle ? NearerAngle(from, to) - from : to - from; }
    static float wrapAngle(float degrees);

    bool angle;
    float emptyValue;
    bool computed = false;
    std::map<float, MoviePlayerTrackKey> keys;
};
