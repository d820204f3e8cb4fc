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
#include "Effects/ParticleBlocks.h"
#include "Effects/ParticleLifeCycle.h"

#include <array>
#include <string>

class ParticleSystemVer2 : public ParticleLifeCycle<CurveParticle>
{
public:
    // Systems with more particles draw them as one batch through the shared quad buffer.
    static constexpr int kMaxSingleQuads = 10;

    using Particle = CurveParticle;

    ParticleSystemVer2();

    AbstractParticleSystem* Clone() override;
    bool LoadXml(const TiXmlElement* element) override;
    bool LoadBinary(BinaryReader& reader) override;
    void SaveXml(TiXmlElement* element) override;
    void SaveBinary(BinaryWriter& writer) override;
    void Draw() override;
    void DrawBatched() override;
    void ShiftKeyRange(const std::string& blockName, int keyIndex, float value) override;
    void SetFogSuppression(int value) { fogSuppression = value; }

    ParticleBlocks blocks;

    // --- Run-time state (read by tests and the effect)
    float getTime() const { return time; }

private:
    ParticleSystemVer2(const ParticleSystemVer2&) = default;

    static const DrawStyle kSingle;
    static const DrawStyle kBatched;

    void drawValues(Particle& particle) override;
    void stepValues(Particle& particle, float t, float dt) override;
    std::array<float, BlockCount> valuesOf(const Particle& particle) const override { return particle.value; }
    FPoint gradientOf(const Particle& particle, float t) const override;
    void drawMaskOutline();

    int fogSuppression = 0;
};
