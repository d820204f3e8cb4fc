#pragma once
// The particle generator of version-2 effect files: up to 300 particles of one texture, placed on
// an emitter shape (point, line, rectangle, elliptic ring, or the opaque pixels of a mask picture),
// driven over their lives by twelve parameter curves drawn at random for each particle, and drawn
// as tinted, rotated, optionally frame-animated quads, optionally blended additively.
//
// Curve mode: a particle's place is its x and y curves around its birth point. Velocity mode: it
// travels at the "v" curve's speed along its heading turned by the "spin" curve.
//
// Loading may run on the resource-loader thread; everything else belongs to the main thread.
#include "Effects/AbstractParticleSystem.h"
#include "Effects/EmitterMask.h"
#include "Effects/ParticleParam.h"
#include "math/KeyCurve.h"

#include <array>
#include <string>
#include <vector>

class ParticleSystemVer2 : public AbstractParticleSystem
{
public:
    static constexpr int kMaxParticles = 300;
    // Systems with more particles draw them as one batch through the shared quad buffer.
    static constexpr int kMaxSingleQuads = 10;
    static constexpr float kMinLife = 0.0001f;

    // The twelve blocks, in record order.
    enum Block
    {
        X, Y, Size, Angle, V, Spin, Red, Green, Blue, Alpha, Fps, YSize, BlockCount
    };
    static const char* BlockName(int block);

    struct Particle
    {
        float life = 0.0f;
        float age = 0.0f;
        float offsetX = 0.0f, offsetY = 0.0f;
        float originX = 0.0f, originY = 0.0f;
        float travelX = 0.0f, travelY = 0.0f;
        float direction = 0.0f;
        bool alive = false;
        int frame = 0;
        int firstFrame = 0;
        int lastFrame = 0;
        float previousFps = 0.0f;
        float frameAccumulator = 0.0f;
        std::array<float, BlockCount> value{};
        std::array<KeyCurve, BlockCount> curve;
    };

    ParticleSystemVer2();

    AbstractParticleSystem* Clone() override;
    void Upload() override;
    void Release() override;
    bool LoadXml(const TiXmlElement* element) override;
    bool LoadBinary(BinaryReader& reader) override;
    void SaveXml(TiXmlElement* element) override;
    void SaveBinary(BinaryWriter& writer) override;
    void Reset() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawBatched() override;
    bool IsFinished() override { return finished; }
    bool IsEndless() override { return !needStartDeadCounter; }
    void Finish() override;
    void SetPosition(float x, float y) override;
    void SetAlpha(float alpha) override { alphaFactor = alpha; }
    void SetColor(float r, float g, float b) override;
    void ShiftKeyRange(const std::string& blockName, int keyIndex, float value) override;
    int getFrameWidth() override { return frameWidth; }
    int getFrameHeight() override { return frameHeight; }
    void SetFogSuppression(int value) { fogSuppression = value; }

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
    float hotPointX = 0.5f;
    float hotPointY = 0.5f;
    std::string texture;
    int emitterType = EmitterPoint;
    std::string emitterMask;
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
    std::array<ParticleParam, BlockCount> blocks;
    EmitterMask mask;

    // --- Run-time state (read by tests and the effect)
    const std::vector<Particle>& particles() const { return particleList; }
    bool isWaiting() const { return waiting; }
    bool isEmitting() const { return emitting; }
    bool isDying() const { return dying; }
    float getTime() const { return time; }

private:
    ParticleSystemVer2(const ParticleSystemVer2&) = default;

    void loadTexture();
    // An animation frame of 0 pixels is taken as 1 (logged): frames are counted by dividing by it.
    void checkFrameSize();
    // Logs a damaged binary record; false.
    bool refuseRecord();
    void loadMask();
    float drawLife() const;
    int lastFrameOfTexture() const;
    void emit(Particle& particle, int index, int count);
    void stepCurves(Particle& particle, float t, float dt);
    void stepVelocity(Particle& particle, float t, float dt);
    void stepFrames(Particle& particle, float t, float dt);
    // The texture rectangle (left, right, bottom, top) of a particle's frame.
    void frameRectangle(const Particle& particle, float& left, float& right, float& bottom, float& top) const;
    void drawMaskOutline();
    void drawParticles(bool batched);

    float time = 0.0f;
    float emitterX = 0.0f;
    float emitterY = 0.0f;
    float alphaFactor = 1.0f;
    float colourR = 1.0f, colourG = 1.0f, colourB = 1.0f;
    Render::Texture* particleTexture = nullptr;
    Render::Texture* maskTexture = nullptr;
    bool waiting = true;
    bool finished = false;
    bool emitting = true;
    bool dying = false;
    int deadCount = 0;
    int fogSuppression = 0;
    std::vector<Particle> particleList;
};
