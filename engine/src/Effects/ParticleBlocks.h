#pragma once
// The twelve parameter blocks of versions 2 and 3 and the particles they drive: a particle draws
// its own curve from every block when it is emitted and evaluates the curves as it ages.
#include "Effects/ParticleParam.h"
#include "Effects/ParticleSystemBase.h"
#include "math/KeyCurve.h"

#include <array>
#include <string>

using ParticleBlocks = std::array<ParticleParam, ParticleSystemBase::BlockCount>;

struct CurveParticle : ParticleState
{
    std::array<float, ParticleSystemBase::BlockCount> value{};
    std::array<KeyCurve, ParticleSystemBase::BlockCount> curve;
};

// A block's setting before loading: its unit factor, its two-key default and its removal.
struct BlockDefault
{
    float unit;
    float value;
    float spread;
    float removal;
};

// Names the blocks and gives them their defaults.
void SetUpBlocks(ParticleBlocks& blocks, const BlockDefault (&defaults)[ParticleSystemBase::BlockCount]);
// One "Param" child per block, in block order.
void WriteBlocksXml(const ParticleBlocks& blocks, TiXmlElement& element);
// False when a block is cut short or damaged.
bool ReadBlocksBinary(ParticleBlocks& blocks, BinaryReader& reader);
void WriteBlocksBinary(const ParticleBlocks& blocks, BinaryWriter& writer);
// Moves key keyIndex of the block named blockName; nothing for an unknown name or key.
void ShiftBlockKeyRange(ParticleBlocks& blocks, const std::string& blockName, int keyIndex, float value);
// A particle's fresh curves and start values; constantShortcut as ParticleParam::MakeCurve takes it.
void DrawCurves(CurveParticle& particle, const ParticleBlocks& blocks, bool constantShortcut);
// One step: the curves at normalised age t, the frame clock and, in velocity mode, the travel.
void StepCurves(CurveParticle& particle, float t, float dt, bool velocity);
