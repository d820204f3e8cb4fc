#pragma once
// The third generation of particle system: the settings, parameter blocks and binary record of
// version 2 without the hot point, plus nested systems: a "ParticleSystem" element may hold further
// "ParticleSystem" elements, and every particle of the outer system then carries its own copies of
// them, emitting from the particle's place. Effect files never carry it (their loaders accept
// versions 1 and 2); the version factory makes it for version 3.
//
// A system finishes once it is dying (Finish, or its dead-count time) and every particle is dead
// with its nested systems finished; a particle's death finishes its nested systems.
//
// Loading may run on the resource-loader thread; everything else belongs to the main thread.
#include "Effects/AbstractParticleSystem.h"
#include "Effects/EmitterMask.h"
#include "Effects/ParticleParam.h"
#include "math/KeyCurve.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class ParticleSystemVer3 : public AbstractParticleSystem
{
public:
    static constexpr int kMaxParticles = 300;
    static constexpr float kMinLife = 0.0001f;
    // Levels of systems, the outer one included; deeper nesting is refused (every level multiplies
    // the particles by up to 300).
    static constexpr int kMaxNesting = 2;

    enum State
    {
        Waiting = 0,
        Emitting = 1,
        Dying = 2,
        Finished = 3
    };
    // The twelve blocks, in the order "Param" elements fill them and the binary record holds them.
    enum Block
    {
        X, Y, Size, Angle, V, Spin, Red, Green, Blue, Alpha, Fps, YSize, BlockCount
    };
    static const char* BlockName(int block);

    struct Particle
    {
        float life = 0.0f;
        float age = 0.0f;
        float curveTime = 0.0f; // age / life, advanced step by step, evaluated up to 1
        float offsetX = 0.0f, offsetY = 0.0f;
        float originX = 0.0f, originY = 0.0f;
        float travelX = 0.0f, travelY = 0.0f;
        float direction = 0.0f;
        bool alive = false;
        bool dead = false;
        int frame = 0;
        int lastFrame = 0;
        float previousFps = 0.0f;
        float frameAccumulator = 0.0f;
        std::array<float, BlockCount> value{};
        std::array<KeyCurve, BlockCount> curve;
        std::vector<std::unique_ptr<AbstractParticleSystem>> nested;

        Particle() = default;
        Particle(const Particle& other);
        Particle& operator=(const Particle& other);
        Particle(Particle&&) = default;
        Particle& operator=(Particle&&) = default;
    };

    ParticleSystemVer3();
    ~ParticleSystemVer3() override;

    AbstractParticleSystem* Clone() override;
    void Upload() override;
    void Release() override;
    bool LoadXml(const TiXmlElement* element) override;
    bool LoadBinary(BinaryReader& reader) override;
    // Appends a "ParticleSystem" element, with the nested systems inside it.
    void SaveXml(TiXmlElement* parent) override;
    void SaveBinary(BinaryWriter& writer) override;
    void Reset() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawBatched() override { Draw(); }
    bool IsFinished() override { return state == Finished; }
    bool IsEndless() override { return !needStartDeadCounter; }
    void Finish() override;
    void SetPosition(float x, float y) override;
    void SetAlpha(float alpha) override { alphaFactor = alpha; }
    void SetColor(float r, float g, float b) override;
    void ShiftKeyRange(const std::string& blockName, int keyIndex, float value) override;
    int getFrameWidth() override { return frameWidth; }
    int getFrameHeight() override { return frameHeight; }

    // --- Settings (angles in radians)
    std::string name;
    int numOfParticles = 10;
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
    // The nested templates, in file order; every particle gets clones of them.
    std::vector<std::unique_ptr<AbstractParticleSystem>> nested;

    // --- Run-time state (read by tests)
    int getState() const { return state; }
    const std::vector<Particle>& particles() const { return particleList; }

private:
    ParticleSystemVer3(const ParticleSystemVer3& other);

    bool loadXml(const TiXmlElement* element, int depth);
    void loadTexture();
    void loadMask();
    void checkFrameSize();
    bool refuseRecord();
    float drawLife() const;
    int lastFrameOfTexture() const;
    void emit(Particle& particle, int index, int count);
    void step(Particle& particle, float dt);
    void stepFrames(Particle& particle, float dt);
    void stepNested(Particle& particle, float dt);
    FPoint centreOf(const Particle& particle) const;
    bool isDone(const Particle& particle) const;
    void drawQuads();

    int state = Waiting;
    float time = 0.0f;
    float emitterX = 0.0f;
    float emitterY = 0.0f;
    float alphaFactor = 1.0f;
    float colourR = 1.0f, colourG = 1.0f, colourB = 1.0f;
    Render::Texture* particleTexture = nullptr;
    Render::Texture* maskTexture = nullptr;
    std::vector<Particle> particleList;
};
