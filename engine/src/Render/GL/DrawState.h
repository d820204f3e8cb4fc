#pragma once
// The fixed-function state that the device's shader programs emulate: texture stages with their
// combiner operations, texture factor, alpha test, fog, clip planes. Codes are those of the
// original platform's fixed-function pipeline, so that combiner presets read as they were meant.
// Pure data and arithmetic, no GL.
#include <array>
#include <cstdint>

namespace Render {

// Combiner operations of a stage.
enum StageOp : int
{
    OP_DISABLE = 1,
    OP_SELECTARG1 = 2,
    OP_SELECTARG2 = 3,
    OP_MODULATE = 4,
    OP_MODULATE2X = 5,
    OP_MODULATE4X = 6,
    OP_ADD = 7,
    OP_ADDSIGNED = 8,
    OP_SUBTRACT = 10,
    OP_BLENDDIFFUSEALPHA = 12,
    OP_BLENDTEXTUREALPHA = 13,
};

// Combiner arguments; COMPLEMENT may be or-ed in (1 − value).
enum StageArg : int
{
    ARG_DIFFUSE = 0,
    ARG_CURRENT = 1,
    ARG_TEXTURE = 2,
    ARG_TFACTOR = 3,
    ARG_COMPLEMENT = 0x10,
};

// What kind of texture a stage samples.
enum StageTextureKind : int
{
    STAGE_TEXTURE_NONE = 0,
    STAGE_TEXTURE_2D = 1,
    STAGE_TEXTURE_3D = 2,
    STAGE_TEXTURE_CUBE = 3,
};

struct StageState
{
    int colorOp = OP_DISABLE;
    int colorArg1 = ARG_TEXTURE;
    int colorArg2 = ARG_CURRENT;
    int alphaOp = OP_DISABLE;
    int alphaArg1 = ARG_TEXTURE;
    int alphaArg2 = ARG_CURRENT;
    bool transformOn = false;   // the stage's texture transform applies
    bool projected = false;     // coordinates from the camera-space position, divided (bit 16)
    unsigned texture = 0;       // GL object name, 0 for none
    int textureKind = STAGE_TEXTURE_NONE;
};

// Texture stages of the fixed-function pipeline, all evaluated by the shader programs.
constexpr int TEXTURE_STAGES = 8;
constexpr int MAX_CLIP_PLANES = 6;

// Stage 0 modulates texture and diffuse colour and alpha; the other stages are off.
std::array<StageState, TEXTURE_STAGES> defaultStageStates();

// Applies a bind mode to a stage: mode 0 (exactly) is the default combiner with COLOROP from
// colourOp (1 modulate, anything else add); otherwise the alpha preset (bits 0-7), then the
// colour preset (bits 8-15), so the projected bit alone (0x10000) means presets 0 and 0.
// Presets outside the tables change nothing. Bit 16 itself is the caller's.
void applyBindMode(StageState& stage, int mode, int colourOp);

struct FogState
{
    bool enabled = false;
    int mode = 3;          // FogMode: linear by default
    bool perVertex = false;    // kind 1: the factor is computed per vertex, else per pixel
    float start = 0.0f;
    float end = 1.0f;
    float density = 1.0f;
    uint32_t colour = 0xFF012F8Du;
};

struct DrawState
{
    std::array<StageState, TEXTURE_STAGES> stages = defaultStageStates();
    uint32_t textureFactor = 0xFFFFFFFFu;
    int alphaTestReference = 1;     // 0: off
    // A fragment whose 8-bit alpha is 0 leaves the target as it was: blending scales the source
    // by its alpha (alpha or additive blending) and nothing writes depth. A reference of 1 then
    // discards nothing visible, and the programs leave the test out.
    bool alphaZeroLeavesTarget = true;
    FogState fog;
    std::array<std::array<float, 4>, MAX_CLIP_PLANES> clipPlanes{};
    unsigned clipPlaneCount = 0;
    bool lighting = false;
    bool vertexBlending = false;
    // The uniforms of the program no longer match the fields above.
    bool dirty = true;
};

// The state for vertices that are all white: a modulation by the vertex colour selects the other
// argument (the same values), so the program reads no vertex colour and the rasteriser need not
// interpolate it.
DrawState withWhiteVertices(const DrawState& state);

// The planes (a, b, 0, c) of a clip rectangle's edges after the world transform's 2-D part, each
// facing the rectangle's inside, in the order left, top, right, bottom. x, y, width, height are
// the rectangle in logical units; world is row-major (v × M).
std::array<std::array<float, 4>, 4> clipRectPlanes(float x, float y, float width, float height,
                                                   const float world[16]);

} // namespace Render
