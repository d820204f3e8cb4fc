#pragma once
// The part of the draw state that decides the text of a shader program: what each texture stage
// samples and how it combines, the texture-coordinate source of each stage, the alpha test, the fog
// and the number of clip planes. Everything else (matrices, colours, references, distances) stays
// in uniforms. One key, one specialised program; the GLSL is generated from the key, so a sprite
// that needs "texture × vertex colour" runs exactly that and nothing else.
// Pure data and text, no GL.
#include "Render/GL/DrawState.h"

#include <array>
#include <cstdint>
#include <string>

namespace Render {

// What a stage samples, as the programs see it.
enum StageSample : std::uint8_t
{
    SAMPLE_WHITE = 0,     // no texture: opaque white
    SAMPLE_2D = 1,
    SAMPLE_3D = 2,
    SAMPLE_CUBE = 3,
    SAMPLE_MISSING = 4,   // bound, but its texture could not be made: transparent black
};

// Texture coordinates of a stage.
enum StageCoordinates : std::uint8_t
{
    COORDS_PLAIN = 0,        // the vertex's own coordinates
    COORDS_TRANSFORMED = 1,  // through the stage's texture matrix
    COORDS_PROJECTED = 2,    // the camera-space position through the matrix, divided by w
};

// Only uint8_t members: no padding, so keys compare byte by byte.
struct StageKey
{
    std::uint8_t sample = SAMPLE_WHITE;
    std::uint8_t coordinates = COORDS_PLAIN;
    std::uint8_t colorOp = OP_DISABLE;
    std::uint8_t colorArg1 = 0;
    std::uint8_t colorArg2 = 0;
    std::uint8_t alphaOp = OP_DISABLE;
    std::uint8_t alphaArg1 = 0;
    std::uint8_t alphaArg2 = 0;
};

enum FogKey : std::uint8_t
{
    FOG_KEY_OFF = 0,
    // mode 1 exp, 2 exp2, 3 linear; FOG_KEY_PER_VERTEX or-ed in for vertex fog (kind 1)
    FOG_KEY_PER_VERTEX = 0x10,
};

struct ProgramKey
{
    std::uint8_t stageCount = 0;          // stages before the first disabled one
    std::uint8_t alphaTest = 0;
    std::uint8_t fog = FOG_KEY_OFF;
    std::uint8_t clipPlanes = 0;
    std::array<StageKey, TEXTURE_STAGES> stages{};   // the ones past stageCount stay default

    bool operator==(const ProgramKey& other) const;
    bool operator<(const ProgramKey& other) const;
};

// The key of a draw state. Arguments an operation does not read are left out, so that states
// that draw alike share a program.
ProgramKey programKeyOf(const DrawState& state);

// A short readable description for log lines: "2D mod(cur,tex)/mod(cur,tex) alpha-test".
std::string describe(const ProgramKey& key);

// Texture units: the 2-D texture of stage i is on unit i, a volume texture on UNIT_3D + i, a cube
// texture on UNIT_CUBE + i (the general program declares all three kinds for every stage, and GLSL
// forbids samplers of two kinds on one unit).
constexpr int UNIT_2D = 0;
constexpr int UNIT_3D = TEXTURE_STAGES;
constexpr int UNIT_CUBE = 2 * TEXTURE_STAGES;
constexpr int TEXTURE_UNITS = 3 * TEXTURE_STAGES;

} // namespace Render
