/*
 * Builds one GLSL program, looks up its uniforms once, and from then on turns draw state into
 * uniform values, sending a value only when it differs from the one last sent. create() has to
 * succeed first, since it fills the slots the setters work through. The setters hand their values
 * to setFloats, setMatrices or setInts, which ask changed() before they call GL. None of the
 * setters binds the program, and glUniform calls act on the current one, so the caller makes it
 * current first. A uniform the program lacks has location -1 and is skipped.
 */
#include "Render/GL/FixedFunctionProgram.h"

#include "Render/GL/GlslProgramBuild.h"
#include "Render/GL/ProgramKey.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace Render {

// Shifts each byte down and divides by 255: 0x80FF0000 gives red 1.0, green 0.0, blue 0.0 and
// alpha 128/255, about 0.50. The top byte needs no mask because argb is unsigned.
std::array<float, 4> unpackColour(uint32_t argb)
{
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
            float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f};
}

// Makes no GL call; the program is deleted by destroy(), which needs the context current.
FixedFunctionProgram::~FixedFunctionProgram() = default;

bool FixedFunctionProgram::create(const std::string& vertexSource, const std::string& fragmentSource,
                                  std::string& error)
{
    // The old program goes before the new build starts, so after a failure isValid() is false.
    destroy();
    program = buildGlslProgram(vertexSource, fragmentSource, {"vertex shader: ", "fragment shader: ", "link: "}, error);
    if (!program)
        return false;

    // glUniform1i acts on the current program, so this one is bound first; it stays bound on
    // return.
    glUseProgram(program);
    for (int stage = 0; stage < TEXTURE_STAGES; ++stage)
    {
        // Each sampler kind counts from its own base unit, because GL refuses a draw in which
        // samplers of different types share a unit. A name the program lacks gives -1, which
        // glUniform1i ignores.
        const std::string i = std::to_string(stage);
        glUniform1i(glGetUniformLocation(program, ("uTex2D" + i).c_str()), UNIT_2D + stage);
        glUniform1i(glGetUniformLocation(program, ("uTex3D" + i).c_str()), UNIT_3D + stage);
        glUniform1i(glGetUniformLocation(program, ("uCube" + i).c_str()), UNIT_CUBE + stage);
    }
    const std::pair<Slot*, const char*> slots[] = {
        {&world, "uWorld"}, {&view, "uView"}, {&viewProj, "uViewProj"}, {&worldViewProj, "uWorldViewProj"}, {&textureMatrices, "uTexMatrix"},
        {&textureFactor, "uTextureFactor"}, {&alphaRef, "uAlphaRef"}, {&fog, "uFog"},
        {&fogColour, "uFogColour"}, {&clipPlanes, "uClipPlanes"}, {&texTransform, "uTexTransform"},
        {&stageKind, "uStageKind"}, {&colorOp, "uColorOp"}, {&colorArg1, "uColorArg1"},
        {&colorArg2, "uColorArg2"}, {&alphaOp, "uAlphaOp"}, {&alphaArg1, "uAlphaArg1"},
        {&alphaArg2, "uAlphaArg2"}, {&fogMode, "uFogMode"}, {&fogPerVertex, "uFogPerVertex"},
        {&clipPlaneCount, "uClipPlaneCount"}};
    // The caches start empty, so the first value set after a build is sent even if the previous
    // program held the same one.
    for (const auto& [slot, uniform] : slots)
        *slot = Slot{glGetUniformLocation(program, uniform), {}, {}};
    return true;
}

void FixedFunctionProgram::destroy()
{
    if (program)
        glDeleteProgram(program);
    program = 0;
}

// A different size counts as a change, so an empty slot takes its first value, and going from 2
// clip planes to 1 compares 8 kept floats with 4 and sends. The new value is stored here, before
// the GL call, so a caller that gets true must send it.
bool FixedFunctionProgram::changed(Slot& slot, const float* values, std::size_t count)
{
    if (slot.location < 0)
        return false;
    if (slot.floats.size() == count && std::equal(values, values + count, slot.floats.begin()))
        return false;
    slot.floats.assign(values, values + count);
    return true;
}

// The same test on the slot's ints; a uniform goes through one overload, so its slot's other
// vector stays empty.
bool FixedFunctionProgram::changed(Slot& slot, const int* values, std::size_t count)
{
    if (slot.location < 0)
        return false;
    if (slot.ints.size() == count && std::equal(values, values + count, slot.ints.begin()))
        return false;
    slot.ints.assign(values, values + count);
    return true;
}

// count is in floats, not vectors: 8 floats with vectorSize 4 go out as 2 vec4s.
void FixedFunctionProgram::setFloats(Slot& slot, const float* values, std::size_t count, int vectorSize)
{
    if (!changed(slot, values, count))
        return;
    ++uploads;
    const GLsizei vectors = GLsizei(count / std::size_t(vectorSize));
    if (vectorSize == 4)
        glUniform4fv(slot.location, vectors, values);
    else
        glUniform1fv(slot.location, vectors, values);
}

// count is in matrices here, 16 floats each; they are sent in memory order, without a transpose.
void FixedFunctionProgram::setMatrices(Slot& slot, const float* values, int count)
{
    if (!changed(slot, values, std::size_t(count) * 16))
        return;
    ++uploads;
    glUniformMatrix4fv(slot.location, count, GL_FALSE, values);
}

void FixedFunctionProgram::setInts(Slot& slot, const int* values, std::size_t count)
{
    if (!changed(slot, values, count))
        return;
    ++uploads;
    if (count == 1)
        glUniform1i(slot.location, values[0]);
    else
        glUniform1iv(slot.location, GLsizei(count), values);
}

void FixedFunctionProgram::setTransforms(const math::Matrix4& worldMatrix, const math::Matrix4& viewMatrix,
                                         const math::Matrix4& projection)
{
    setMatrices(world, worldMatrix.m, 1);
    setMatrices(view, viewMatrix.m, 1);
    // A program that takes neither product is spared the multiplication.
    if (viewProj.location < 0 && worldViewProj.location < 0)
        return;
    const math::Matrix4 viewProjection = viewMatrix * projection;
    setMatrices(viewProj, viewProjection.m, 1);
    if (worldViewProj.location >= 0)
    {
        // The batch's vertices are already in the world: no product to make there.
        const math::Matrix4 all = worldMatrix == math::Matrix4::IDENTITY ? viewProjection : worldMatrix * viewProjection;
        setMatrices(worldViewProj, all.m, 1);
    }
}

void FixedFunctionProgram::setTextureMatrices(const std::array<math::Matrix4, 8>& matrices)
{
    if (textureMatrices.location < 0)
        return;
    // Packed end to end because the uniform array is sent in one call: stage 1 starts at float 16.
    // Of the eight matrices the first TEXTURE_STAGES are used.
    float values[16 * TEXTURE_STAGES];
    for (int stage = 0; stage < TEXTURE_STAGES; ++stage)
        std::copy(matrices[size_t(stage)].m, matrices[size_t(stage)].m + 16, values + stage * 16);
    setMatrices(textureMatrices, values, TEXTURE_STAGES);
}

void FixedFunctionProgram::setState(const DrawState& state, bool perspective)
{
    const std::array<float, 4> factor = unpackColour(state.textureFactor);
    setFloats(textureFactor, factor.data(), 4, 4);
    setInts(alphaRef, &state.alphaTestReference, 1);
    const FogState& fogState = state.fog;
    // The fourth component is a flag, 1 for a perspective projection, that travels with the fog
    // range.
    const float fogValues[4] = {fogState.start, fogState.end, fogState.density, perspective ? 1.0f : 0.0f};
    setFloats(fog, fogValues, 4, 4);
    const std::array<float, 4> fogRGBA = unpackColour(fogState.colour);
    setFloats(fogColour, fogRGBA.data(), 4, 4);
    // Only the planes in use; a specialised program declares as many as its key has.
    if (state.clipPlaneCount > 0)
        setFloats(clipPlanes, &state.clipPlanes[0][0], std::size_t(state.clipPlaneCount) * 4, 4);
    // Having uStageKind is what marks the general program; the others skip the per-stage choices.
    if (stageKind.location >= 0)
        setGeneralState(state);
}

void FixedFunctionProgram::setGeneralState(const DrawState& state)
{
    int transform[TEXTURE_STAGES], kind[TEXTURE_STAGES], cOp[TEXTURE_STAGES], cArg1[TEXTURE_STAGES],
        cArg2[TEXTURE_STAGES], aOp[TEXTURE_STAGES], aArg1[TEXTURE_STAGES], aArg2[TEXTURE_STAGES];
    for (int i = 0; i < TEXTURE_STAGES; ++i)
    {
        const StageState& stage = state.stages[size_t(i)];
        // Projected wins when a stage is both projected and transformed.
        transform[i] = stage.projected ? COORDS_PROJECTED : (stage.transformOn ? COORDS_TRANSFORMED : COORDS_PLAIN);
        // A stage whose texture could not be made samples transparent black: it draws nothing.
        kind[i] = stage.textureKind == STAGE_TEXTURE_NONE ? SAMPLE_WHITE
                                                          : (stage.texture ? stage.textureKind : SAMPLE_MISSING);
        cOp[i] = stage.colorOp;
        cArg1[i] = stage.colorArg1;
        cArg2[i] = stage.colorArg2;
        aOp[i] = stage.alphaOp;
        aArg1[i] = stage.alphaArg1;
        aArg2[i] = stage.alphaArg2;
    }
    // Each array is compared whole: a change in one stage's colorOp sends that array again and
    // leaves the others alone.
    setInts(texTransform, transform, TEXTURE_STAGES);
    setInts(stageKind, kind, TEXTURE_STAGES);
    setInts(colorOp, cOp, TEXTURE_STAGES);
    setInts(colorArg1, cArg1, TEXTURE_STAGES);
    setInts(colorArg2, cArg2, TEXTURE_STAGES);
    setInts(alphaOp, aOp, TEXTURE_STAGES);
    setInts(alphaArg1, aArg1, TEXTURE_STAGES);
    setInts(alphaArg2, aArg2, TEXTURE_STAGES);
    const FogState& fogState = state.fog;
    // Fog that is off, or has a mode outside 1 to 3, becomes 0: an enabled mode 5 is sent as 0,
    // just like disabled fog.
    const int mode = fogState.enabled && fogState.mode >= 1 && fogState.mode <= 3 ? fogState.mode : 0;
    const int perVertex = fogState.perVertex ? 1 : 0;
    const int planes = int(state.clipPlaneCount);
    setInts(fogMode, &mode, 1);
    setInts(fogPerVertex, &perVertex, 1);
    setInts(clipPlaneCount, &planes, 1);
}

} // namespace Render
