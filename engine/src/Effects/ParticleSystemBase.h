#pragma once
// What the particle systems of the three versions share, so that each version's class holds only
// what is its own (its particle values, its life cycle, its drawing): the settings of a
// "ParticleSystem" record with one reader and writer for their XML and binary forms, the textures,
// the emitter's place, alpha and colour, the emitter shapes, the frame clock of animated particles
// and the quads they are drawn as.
//
// The versions' records differ in a few fields, given by each version's Traits: only version 2
// has the hot point, versions 2 and 3 the mask emitter, and version 1 stores its emitter shape
// differently. A version without a field keeps its default, which is neutral (the centre as the
// hot point, no mask).
//
// Loading may run on the resource-loader thread; everything else belongs to the main thread.
#include "Effects/AbstractParticleSystem.h"
#include "Effects/EmitterMask.h"
#include "math/Color.h"
#include "math/FPoint.h"
#include "math/FRect.h"
#include "math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <string>

class VertexBufferIndexed;

// What every particle holds, whatever drives its values.
struct ParticleState
{
    float life = 0.0f;
    float age = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f; // birth point on the emitter shape
    float originX = 0.0f, originY = 0.0f; // the emitter's position at birth
    float travelX = 0.0f, travelY = 0.0f; // velocity mode: the way travelled
    float direction = 0.0f;
    bool alive = false;
    int frame = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    float previousFps = 0.0f;
    float frameAccumulator = 0.0f;
};

class ParticleSystemBase : public AbstractParticleSystem
{
public:
    static constexpr int kMaxParticles = 300;
    static constexpr float kMinLife = 0.0001f;
    // π/180 in single precision: the files' degrees to the systems' radians.
    static constexpr float kDegToRad = 0.017453292f;

    // The twelve values of a particle (version 1's parameters, the blocks of versions 2 and 3), in
    // record order.
    enum Block
    {
        X, Y, Size, Angle, V, Spin, Red, Green, Blue, Alpha, Fps, YSize, BlockCount
    };
    // The name of a value in effect files ("x", "y", "size", ...); "" out of range.
    static const char* BlockName(int block);

    // How a version's record and frames differ from the others'.
    struct Traits
    {
        bool hotPoint = false;    // the hot point follows the flags (version 2)
        bool maskEmitter = false; // the mask shape and its fields (versions 2 and 3)
        // Version 1's binary record holds all six shape fields (line length, rectangle width and
        // height, ellipse radii and thickness) where later versions hold the three of the type.
        bool fieldsPerShape = false;
        // Version 2 counts frames only for an animated system and mends an empty frame size only
        // there; the others count frames in every case and take an empty frame size as 1 always.
        bool framesOnlyWhenAnimated = false;
    };

    void Upload() override;
    void Release() override;
    bool IsEndless() override { return !needStartDeadCounter; }
    void SetPosition(float x, float y) override;
    void SetAlpha(float alpha) override { alphaFactor = alpha; }
    float getAlpha() const { return alphaFactor; }
    void SetColor(float r, float g, float b) override;
    int getFrameWidth() override { return frameWidth; }
    int getFrameHeight() override { return frameHeight; }

    // (x, y) turned by angle radians about the origin.
    static void Turn(float angle, float& x, float& y);
    // Velocity mode: the particle travels dt × speed along its direction turned by spin.
    static void Travel(ParticleState& particle, float speed, float spin, float dt);
    // Moves a particle's frame by the frames that passed at the mean of its last and this frame
    // rate, wrapping within its frames; the caller checks that it has more than one frame.
    static void AdvanceFrames(ParticleState& particle, float fps, float dt);

    // A colour channel on the 0..255 scale times the device colour's channel and a factor,
    // truncated and kept within 0..255.
    static std::uint8_t Channel(float value, int deviceChannel, float factor = 1.0f);

    // --- Settings (angles in radians)
    std::string name;
    int numOfParticles = 1;
    float lifeInitial = 1.0f;
    float lifeVariation = 0.0f;
    float startTime = 0.0f;
    float deadCountTime = 0.0f;
    float bornTime = 0.0f;
    bool additive = false;
    bool linkedParticles = false;
    bool needStartDeadCounter = false;
    bool orientParticles = false;
    bool isVelocity = false;
    bool isEqual = false;
    float hotPointX = 0.5f; // version 2 only
    float hotPointY = 0.5f;
    std::string texture;
    int emitterType = EmitterPoint;
    std::string emitterMask; // versions 2 and 3 only, like showEmitter and mask
    bool showEmitter = false;
    float emitterAngle = 0.0f;
    float emitterRange = 0.0f;
    float emitterOrientation = 0.0f;
    float shapeA = 1.0f;
    float shapeB = 1.0f;
    float shapeC = 0.0f;
    bool isAnimation = false;
    int frameWidth = 1;
    int frameHeight = 1;
    bool isScaledNonproportional = false;
    bool isEqualCreateTime = false;
    EmitterMask mask;

protected:
    ParticleSystemBase(int version, const Traits& traits) : AbstractParticleSystem(version), traits(traits) {}
    ParticleSystemBase(const ParticleSystemBase&) = default;

    // --- Records
    // The settings' attributes of a "ParticleSystem" element, in the order they are read (the
    // textures are acquired as they come); an absent attribute leaves its setting, and "additive"
    // counts as true when absent.
    void readSettingsXml(const TiXmlElement* element);
    // The settings' fields of a binary record; false when the record ends before the textures can
    // be acquired (the caller refuses the record).
    bool readSettingsBinary(BinaryReader& reader);
    void writeSettingsXml(TiXmlElement& element) const;
    void writeSettingsBinary(BinaryWriter& writer) const;
    // After a record: an empty animation frame is logged and mended, then the loading screen ticks.
    void finishLoading();
    // Logs a damaged binary record; false.
    bool refuseRecord() const;

    // --- Running
    // The start of a reset: the clock back to 0 and the particle count kept within
    // 0..kMaxParticles; returns the count.
    int restart();
    // A particle still waiting for its birth follows the emitter; then it ages by dt.
    void growOlder(ParticleState& particle, float dt) const;
    float drawLife() const;
    // The last frame of the particle texture's frame grid; 0 without one.
    int lastFrameOfTexture() const;
    // The start of the emission direction: isEqual spreads the range evenly over the particles,
    // otherwise each draws its own.
    float drawDirection(float heading, int index, int count) const;
    // Where a particle is born on the emitter shape, relative to the emitter and not yet turned by
    // its orientation. onShape is false for the point (and an unknown type); heading is what the
    // shape adds to the direction (before the orientation).
    struct BirthPoint
    {
        float x = 0.0f, y = 0.0f;
        float heading = 0.0f;
        bool onShape = false;
    };
    BirthPoint drawBirthPoint() const;
    // Birth point and heading as versions 1 and 2 place a particle: turned by the orientation on a
    // shape, unturned at the point; sets the particle's origin and offset, returns the heading.
    float placeOnShape(ParticleState& particle) const;

    // --- Drawing
    // The particle's centre from its x and y values (curve mode) or its travel (velocity mode).
    FPoint centreOf(const ParticleState& particle, float originX, float originY, float x, float y) const;
    // The texture rectangle (left, right, bottom, top) of a frame: the whole texture unless
    // animated.
    FRect frameRectangle(int frame) const;
    // The corners of a particle's quad: centred on (x, y), half sizes hw and hh, turned by angle
    // radians, optionally moved so that its hot point lies on the centre; uv is the frame's
    // texture rectangle, as the texture adjusts it for padding.
    void quadCorners(float x, float y, float hw, float hh, float angle, int frame, bool hotPointShift,
                     math::Vector3 (&corners)[4], FRect& uv) const;
    // The shared particle quad buffer, grown to hold count quads; null when there is none.
    static VertexBufferIndexed* QuadBuffer(std::size_t count);
    // Uploads and draws the first quads quads of the shared buffer.
    static void DrawQuads(VertexBufferIndexed* buffer, int quads);

    const Traits traits;
    float time = 0.0f;
    float emitterX = 0.0f;
    float emitterY = 0.0f;
    float alphaFactor = 1.0f;
    float colourR = 1.0f, colourG = 1.0f, colourB = 1.0f;
    Render::Texture* particleTexture = nullptr;
    Render::Texture* maskTexture = nullptr;

private:
    void loadTexture();
    void loadMask();
    void readShapeXml(const TiXmlElement* element);
    void readShapeBinary(BinaryReader& reader);
};

// One step of a particle's values, in the order every version advances them: in curve mode x and
// y first; the size, angle and colours; the frame clock; ySize; in velocity mode then the travel
// at the current speed and spin, and only after it the speed and spin themselves.
template <class Advance, class Frames, class Move>
void StepParticleValues(bool velocity, Advance advance, Frames frames, Move move)
{
    using B = ParticleSystemBase;
    if (!velocity)
    {
        advance(B::X);
        advance(B::Y);
    }
    for (int block : {B::Size, B::Angle, B::Red, B::Green, B::Blue, B::Alpha})
        advance(block);
    frames();
    advance(B::YSize);
    if (velocity)
    {
        move();
        advance(B::V);
        advance(B::Spin);
    }
}

// A particle's fresh values at emission, in the order every version draws them (random numbers
// are taken in this order); draw(block) returns the value's start.
template <class Draw>
void DrawParticleValues(ParticleState& particle, Draw draw)
{
    using B = ParticleSystemBase;
    for (int block : {B::X, B::Y, B::Size, B::Angle, B::Red, B::Green, B::Blue, B::Alpha})
        draw(block);
    particle.frameAccumulator = 0.0f;
    particle.previousFps = draw(B::Fps);
    particle.frame = particle.firstFrame;
    for (int block : {B::YSize, B::V, B::Spin})
        draw(block);
}
