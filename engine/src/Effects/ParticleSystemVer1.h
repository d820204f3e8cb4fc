#pragma once
// The particle generator of version-1 effect files, the older generation: the life cycle, emitter
// shapes (point, line, rectangle, elliptic ring), update loop and drawing of version 2, but each
// particle value is a start value with a rate and an acceleration, or a timed spline, drawn at
// random per particle. Version 1 is read only: its save operations write nothing.
//
// Loading may run on the resource-loader thread; everything else belongs to the main thread.
#include "Effects/ParticleLifeCycle.h"
#include "Effects/ParticleParamVer1.h"

#include <array>
#include <initializer_list>
#include <string>

struct ParticleVer1 : ParticleState
{
    // Fresh copies of the system's parameters at each reset, redrawn at each emission.
    std::array<ParticleParamVer1, ParticleSystemBase::BlockCount> params;
};

class ParticleSystemVer1 : public ParticleLifeCycle<ParticleVer1>
{
public:
    // The twelve parameters, in record order.
    using Param = Block;
    static constexpr int ParamCount = BlockCount;
    static const char* ParamName(int param) { return BlockName(param); }

    using Particle = ParticleVer1;

    ParticleSystemVer1();

    AbstractParticleSystem* Clone() override;
    bool LoadXml(const TiXmlElement* element) override;
    bool LoadBinary(BinaryReader& reader) override;
    void SaveXml(TiXmlElement*) override {}
    void SaveBinary(BinaryWriter&) override {}
    void Draw() override;
    void DrawBatched() override;
    void ShiftKeyRange(const std::string& paramName, int keyIndex, float value) override;

    std::array<ParticleParamVer1, ParamCount> params;

private:
    ParticleSystemVer1(const ParticleSystemVer1&) = default;

    static const DrawStyle kStyle;

    void readParams(const TiXmlElement* element, std::initializer_list<int> which);
    void prepare(Particle& particle) override;
    void drawValues(Particle& particle) override;
    void stepValues(Particle& particle, float t, float dt) override;
    std::array<float, BlockCount> valuesOf(const Particle& particle) const override;
    FPoint gradientOf(const Particle& particle, float t) const override;
};
