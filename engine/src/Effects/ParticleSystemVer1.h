#pragma once
// The particle generator of version-1 effect files, the older generation: the life cycle, emitter
// shapes (point, line, rectangle, elliptic ring), update loop and drawing of version 2, but each
// particle value is a start value with a rate and an acceleration, or a timed spline, drawn at
// random per particle. Version 1 is read only: its save operations write nothing.
//
// Loading may run on the resource-loader thread; everything else belongs to the main thread.
#include "Effects/AbstractParticleSystem.h"
#include "Effects/ParticleParamVer1.h"

#include <array>
#include <string>
#include <vector>

class ParticleSystemVer1 : public AbstractParticleSystem
{
public:
    static constexpr int kMaxParticles = 300;
    static constexpr float kMinLife = 0.0001f;

    // The twelve parameters, in record order.
    enum Param
    {
        X, Y, Size, Angle, V, Spin, Red, Green, Blue, Alpha, Fps, YSize, ParamCount
    };
    static const char* ParamName(int param);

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
        std::array<ParticleParamVer1, ParamCount> params;
    };

    ParticleSystemVer1();

    AbstractParticleSystem* Clone() override;
    void Upload() override;
    void Release() override;
    bool LoadXml(const TiXmlElement* element) override;
    bool LoadBinary(BinaryReader& reader) override;
    void SaveXml(TiXmlElement*) override {}
    void SaveBinary(BinaryWriter&) override {}
    void Reset() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawBatched() override;
    bool IsFinished() override { return finished; }
    bool IsEndless() override { return !needStartDeadCounter; }
    void Finish() override;
    void SetPosition(float x, float y) override;
    void SetAlpha(float alpha) override { alphaFactor = alpha; }
    float getAlpha() const { return alphaFactor; }
    void SetColor(float r, float g, float b) override;
    void ShiftKeyRange(const std::string& paramName, int keyIndex, float value) override;
    int getFrameWidth() override { return frameWidth; }
    int getFrameHeight() override { return frameHeight; }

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
    std::string texture;
    int emitterType = EmitterPoint;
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
    std::array<ParticleParamVer1, ParamCount> params;

    // --- Run-time state (read by tests)
    const std::vector<Particle>& particles() const { return particleList; }
    bool isWaiting() const { return waiting; }
    bool isEmitting() const { return emitting; }
    bool isDying() const { return dying; }

private:
    ParticleSystemVer1(const ParticleSystemVer1&) = default;

    void loadTexture();
    void readParams(const TiXmlElement* element, std::initializer_list<int> which);
    void readShape(const TiXmlElement* element);
    void finishLoading();
    bool refuseRecord();
    float drawLife() const;
    int lastFrameOfTexture() const;
    void emit(Particle& particle, int index, int count);
    void stepCurves(Particle& particle, float t, float dt);
    void stepVelocity(Particle& particle, float t, float dt);
    void stepFrames(Particle& particle, float t, float dt);
    void frameRectangle(const Particle& particle, float& left, float& right, float& bottom, float& top) const;
    void drawParticles(bool batched);

    float time = 0.0f;
    float emitterX = 0.0f;
    float emitterY = 0.0f;
    float alphaFactor = 1.0f;
    float colourR = 1.0f, colourG = 1.0f, colourB = 1.0f;
    Render::Texture* particleTexture = nullptr;
    bool waiting = true;
    bool finished = false;
    bool emitting = true;
    bool dying = false;
    int deadCount = 0;
    std::vector<Particle> particleList;
};
