#include "Effects/ParticleSystemVer1.h"

#include "Core/Files/BinaryReader.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/TinyXml.h"

namespace {

// No hot point, no mask emitter, a binary field for every shape's size; frames counted whether
// the system is animated or not.
constexpr ParticleSystemBase::Traits kVer1Traits{false, false, true, false};

} // namespace

ParticleSystemVer1::ParticleSystemVer1() : ParticleLifeCycle(1, kVer1Traits)
{
    params[Angle].unit = params[Spin].unit = kDegToRad;
    params[X].dVariation = params[Y].dVariation = 300.0f;
    params[Size].initial = 5.0f;
    for (int colour : {Red, Green, Blue, Alpha})
        params[std::size_t(colour)].SetSplineDefault(255.0f);
    for (ParticleParamVer1& param : params)
        param.DrawValues();
}

AbstractParticleSystem* ParticleSystemVer1::Clone()
{
    return new ParticleSystemVer1(*this);
}

// --- Records -----------------------------------------------------------------------------------

void ParticleSystemVer1::readParams(const TiXmlElement* element, std::initializer_list<int> which)
{
    // Every matching "Param" is read in document order: a later one overrides an earlier one.
    for (int param : which)
        for (const TiXmlElement* child = element->FirstChildElement("Param"); child;
             child = child->NextSiblingElement("Param"))
        {
            const char* paramName = child->Attribute("name");
            if (paramName && std::string(paramName) == BlockName(param))
                params[std::size_t(param)].LoadXml(child);
        }
}

bool ParticleSystemVer1::LoadXml(const TiXmlElement* element)
{
    if (element == nullptr)
        return false;
    // Reading a parameter draws its values: the parameters keep their order (fps and ySize last).
    readParams(element, {X, Y, Size, Angle, Red, Green, Blue, Alpha, Spin, V});
    readSettingsXml(element);
    readParams(element, {Fps, YSize});
    finishLoading();
    return true;
}

bool ParticleSystemVer1::LoadBinary(BinaryReader& reader)
{
    if (!readSettingsBinary(reader))
        return refuseRecord();
    for (ParticleParamVer1& param : params)
        if (!param.LoadBinary(reader))
            return refuseRecord();
    if (!reader.isOk())
        return refuseRecord();
    finishLoading();
    return true;
}

void ParticleSystemVer1::ShiftKeyRange(const std::string& paramName, int keyIndex, float value)
{
    for (int param = 0; param < ParamCount; ++param)
        if (paramName == BlockName(param))
        {
            params[std::size_t(param)].ShiftKeyRange(keyIndex, value);
            return;
        }
}

// --- Running -----------------------------------------------------------------------------------

void ParticleSystemVer1::prepare(Particle& particle)
{
    particle.params = params;
}

void ParticleSystemVer1::drawValues(Particle& particle)
{
    DrawParticleValues(particle, [&](int param) {
        ParticleParamVer1& value = particle.params[std::size_t(param)];
        value.DrawValues();
        return value.value;
    });
}

void ParticleSystemVer1::stepValues(Particle& particle, float t, float dt)
{
    auto& p = particle.params;
    StepParticleValues(
        isVelocity, [&](int param) { p[std::size_t(param)].Step(dt, t); },
        [&] {
            if (particle.lastFrame == particle.firstFrame)
                return;
            p[Fps].Step(dt, t);
            AdvanceFrames(particle, p[Fps].value, dt);
        },
        [&] { Travel(particle, p[V].value, p[Spin].value, dt); });
}

// --- Drawing -----------------------------------------------------------------------------------

// Both drawing operations of version 1 draw alike: through the shared quad buffer, with the alpha
// factor, without a hot point.
const ParticleSystemVer1::DrawStyle ParticleSystemVer1::kStyle{};

void ParticleSystemVer1::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    // A system without a texture has nothing to show.
    if (waiting || !device || !particleTexture)
        return;
    device->SetBlendMode(additive ? Render::BLEND_ADD : Render::BLEND_ALPHA);
    drawParticles(kStyle);
    device->SetBlendMode(Render::BLEND_ALPHA);
}

void ParticleSystemVer1::DrawBatched()
{
    if (waiting || !Render::device || !particleTexture)
        return;
    drawParticles(kStyle);
}

std::array<float, ParticleSystemBase::BlockCount> ParticleSystemVer1::valuesOf(const Particle& particle) const
{
    std::array<float, BlockCount> values{};
    for (int param = 0; param < ParamCount; ++param)
        values[std::size_t(param)] = particle.params[std::size_t(param)].value;
    return values;
}

FPoint ParticleSystemVer1::gradientOf(const Particle& particle, float t) const
{
    return FPoint(particle.params[X].Gradient(t), particle.params[Y].Gradient(t));
}
