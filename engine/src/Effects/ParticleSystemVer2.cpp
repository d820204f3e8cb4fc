#include "Effects/ParticleSystemVer2.h"

#include "Core/Files/BinaryReader.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/TinyXml.h"
#include "math/IRect.h"
#include "math/Vector3.h"

namespace {


// The hot point and the mask emitter; frames only for an animated system.
constexpr ParticleSystemBase::Traits kVer2Traits{true, true, false, true};

// In record order.
constexpr BlockDefault kVer2Blocks[ParticleSystemBase::BlockCount] = {
    {1.0f, 0.0f, 300.0f, 0.0f},      {1.0f, 0.0f, 300.0f, 0.0f},   {1.0f, 5.0f, 0.0f, 0.0f},     // x, y, size
    {ParticleSystemBase::kDegToRad, 0.0f, 0.0f, 0.0f},   {1.0f, 0.0f, 0.0f, 0.0f},     {ParticleSystemBase::kDegToRad, 0.0f, 0.0f, 0.0f}, // angle, v, spin
    {1.0f, 255.0f, 0.0f, 0.0f},      {1.0f, 255.0f, 0.0f, 0.0f},   {1.0f, 255.0f, 0.0f, 0.0f},   // red, green, blue
    {1.0f, 255.0f, 0.0f, 0.0f},      {1.0f, 0.0f, 0.0f, 0.0f},     {1.0f, 0.0f, 0.0f, 0.0f},     // alpha, fps, ySize
};

} // namespace

// Draw moves quads onto the hot point and draws a small system quad by quad. The batched
// operation differs on purpose: it takes the alpha factor, orients a curve-mode particle by its x
// and y values rather than their slopes, and always fills the shared quad buffer.
const ParticleSystemVer2::DrawStyle ParticleSystemVer2::kSingle{false, false, true, kMaxSingleQuads};
const ParticleSystemVer2::DrawStyle ParticleSystemVer2::kBatched{true, true, false, 0};

ParticleSystemVer2::ParticleSystemVer2() : ParticleLifeCycle(2, kVer2Traits)
{
    SetUpBlocks(blocks, kVer2Blocks);
}

AbstractParticleSystem* ParticleSystemVer2::Clone()
{
    return new ParticleSystemVer2(*this);
}

// --- Records -----------------------------------------------------------------------------------

bool ParticleSystemVer2::LoadXml(const TiXmlElement* element)
{
    if (element == nullptr)
        return false;
    // Each block takes the first "Param" of its name.
    for (ParticleParam& block : blocks)
        for (const TiXmlElement* param = element->FirstChildElement("Param"); param;
             param = param->NextSiblingElement("Param"))
        {
            const char* paramName = param->Attribute("name");
            if (paramName && block.name == paramName)
            {
                block.LoadXml(param);
                break;
            }
        }
    readSettingsXml(element);
    finishLoading();
    return true;
}

bool ParticleSystemVer2::LoadBinary(BinaryReader& reader)
{
    if (!readSettingsBinary(reader) || !ReadBlocksBinary(blocks, reader) || !reader.isOk())
        return refuseRecord();
    finishLoading();
    return true;
}

void ParticleSystemVer2::SaveXml(TiXmlElement* element)
{
    writeSettingsXml(*element);
    WriteBlocksXml(blocks, *element);
}

void ParticleSystemVer2::SaveBinary(BinaryWriter& writer)
{
    writeSettingsBinary(writer);
    WriteBlocksBinary(blocks, writer);
}

void ParticleSystemVer2::ShiftKeyRange(const std::string& blockName, int keyIndex, float value)
{
    ShiftBlockKeyRange(blocks, blockName, keyIndex, value);
}

// --- Running -----------------------------------------------------------------------------------

void ParticleSystemVer2::drawValues(Particle& particle)
{
    DrawCurves(particle, blocks, true);
}

void ParticleSystemVer2::stepValues(Particle& particle, float t, float dt)
{
    StepCurves(particle, t, dt, isVelocity);
}

// --- Drawing -----------------------------------------------------------------------------------

void ParticleSystemVer2::drawMaskOutline()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!showEmitter || !maskTexture || !device)
        return;
    const IRect drawn = maskTexture->getBitmapRect();
    device->PushMatrix();
    device->Translate(math::Vector3(emitterX + blocks[X].removal, emitterY + blocks[Y].removal, 0.0f));
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), emitterOrientation / ParticleSystemBase::kDegToRad);
    device->Scale(mask.scaleX, mask.scaleY, 1.0f);
    device->Translate(math::Vector3(-float(drawn.width) / 2.0f, -float(drawn.height) / 2.0f, 0.0f));
    maskTexture->Draw(0, 0);
    device->PopMatrix();
}

void ParticleSystemVer2::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    // A system without a texture has nothing to show.
    if (waiting || !device || !particleTexture)
        return;
    drawMaskOutline();
    bool fogOff = false;
    if (additive)
    {
        device->SetBlendMode(Render::BLEND_ADD);
        if (device->IsFogEnabled() && fogSuppression)
        {
            device->EnableFog(false);
            fogOff = true;
        }
    }
    drawParticles(kSingle);
    if (additive)
    {
        device->SetBlendMode(Render::BLEND_ALPHA);
        if (fogOff)
            device->EnableFog(true);
    }
}

void ParticleSystemVer2::DrawBatched()
{
    if (waiting || !Render::device || !particleTexture)
        return;
    drawParticles(kBatched);
}

FPoint ParticleSystemVer2::gradientOf(const Particle& particle, float t) const
{
    return FPoint(particle.curve[X].getGradient(t), particle.curve[Y].getGradient(t));
}
