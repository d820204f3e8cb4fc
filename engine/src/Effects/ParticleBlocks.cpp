/*
 * Handles the parameter blocks as one array: defaults, XML and binary storage, and the curves
 * particles get from them. DrawCurves gives a particle its own curves and start values, and
 * StepCurves later evaluates those curves without going back to the blocks. DrawCurves must
 * therefore run before the first StepCurves.
 */
#include "Effects/ParticleBlocks.h"

#include "Xml/TinyXml.h"

void SetUpBlocks(ParticleBlocks& blocks, const BlockDefault (&defaults)[ParticleSystemBase::BlockCount])
{
    for (int b = 0; b < ParticleSystemBase::BlockCount; ++b)
    {
        ParticleParam& block = blocks[std::size_t(b)];
        // ShiftBlockKeyRange finds blocks by this name.
        block.name = ParticleSystemBase::BlockName(b);
        block.unit = defaults[b].unit;
        block.removal = defaults[b].removal;
        block.SetDefault(defaults[b].value, defaults[b].spread);
    }
}

void WriteBlocksXml(const ParticleBlocks& blocks, TiXmlElement& element)
{
    for (const ParticleParam& block : blocks)
    {
        TiXmlElement param("Param");
        block.SaveXml(&param);
        // InsertEndChild stores a copy, so the local element may go out of scope.
        element.InsertEndChild(param);
    }
}

bool ReadBlocksBinary(ParticleBlocks& blocks, BinaryReader& reader)
{
    // Blocks are read in array order, the order WriteBlocksBinary uses. On failure the blocks
    // already read keep their new contents.
    for (ParticleParam& block : blocks)
        if (!block.LoadBinary(reader))
            return false;
    return true;
}

void WriteBlocksBinary(const ParticleBlocks& blocks, BinaryWriter& writer)
{
    for (const ParticleParam& block : blocks)
        block.SaveBinary(writer);
}

void ShiftBlockKeyRange(ParticleBlocks& blocks, const std::string& blockName, int keyIndex, float value)
{
    for (ParticleParam& block : blocks)
        if (block.name == blockName)
        {
            block.ShiftKeyRange(keyIndex, value);
            return;
        }
}

void DrawCurves(CurveParticle& particle, const ParticleBlocks& blocks, bool constantShortcut)
{
    DrawParticleValues(particle, [&](int block) {
        const std::size_t b = std::size_t(block);
        // MakeCurve fills the particle's curve and returns its start value, which is both stored
        // and handed on.
        return particle.value[b] = blocks[b].MakeCurve(particle.curve[b], constantShortcut);
    });
}

void StepCurves(CurveParticle& particle, float t, float dt, bool velocity)
{
    using B = ParticleSystemBase;
    StepParticleValues(
        velocity,
        [&](int block) { particle.value[std::size_t(block)] = particle.curve[std::size_t(block)].getValue(t); },
        [&] {
            // With a single frame there is nothing to advance, so the Fps curve is not evaluated
            // and its value stays as drawn.
            if (particle.lastFrame == particle.firstFrame)
                return;
            particle.value[B::Fps] = particle.curve[B::Fps].getValue(t);
            B::AdvanceFrames(particle, particle.value[B::Fps], dt);
        },
        [&] { B::Travel(particle, particle.value[B::V], particle.value[B::Spin], dt); });
}
