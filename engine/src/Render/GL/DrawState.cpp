#include "Render/GL/DrawState.h"

#include <cstddef>

namespace Render {

std::array<StageState, TEXTURE_STAGES> defaultStageStates()
{
    // Stage 0 starts as the default combiner of a bind (texture × vertex colour, both for colour
    // and alpha), so that untextured drawing before the first bind keeps the vertex alpha.
    std::array<StageState, TEXTURE_STAGES> stages;
    applyBindMode(stages[0], 0, 1);
    return stages;
}

namespace {

// Colour presets 0-7 and alpha presets 0-6 share the operations and arguments of one table;
// an argument of -1 is left unchanged.
struct Preset
{
    int op;
    int arg1;
    int arg2;
};

constexpr Preset PRESETS[] = {
    {OP_SELECTARG1, ARG_CURRENT, -1},
    {OP_SELECTARG1, ARG_TEXTURE, -1},
    {OP_MODULATE, ARG_CURRENT, ARG_TEXTURE},
    {OP_MODULATE, ARG_CURRENT, ARG_TEXTURE | ARG_COMPLEMENT},
    {OP_ADD, ARG_CURRENT, ARG_TEXTURE},
    {OP_SUBTRACT, ARG_CURRENT, ARG_TEXTURE},
    {OP_BLENDDIFFUSEALPHA, ARG_TEXTURE, ARG_CURRENT},
    {OP_BLENDTEXTUREALPHA, ARG_TEXTURE, ARG_CURRENT},
};

constexpr int COLOUR_PRESETS = 8;
constexpr int ALPHA_PRESETS = 7;

void setPreset(int& op, int& arg1, int& arg2, const Preset& preset)
{
    op = preset.op;
    arg1 = preset.arg1;
    if (preset.arg2 >= 0)
        arg2 = preset.arg2;
}

} // namespace

void applyBindMode(StageState& stage, int mode, int colourOp)
{
    if (mode == 0)
    {
        stage.colorOp = colourOp == 1 ? OP_MODULATE : OP_ADD;
        stage.colorArg1 = ARG_CURRENT;
        stage.colorArg2 = ARG_TEXTURE;
        stage.alphaOp = OP_MODULATE;
        stage.alphaArg1 = ARG_CURRENT;
        stage.alphaArg2 = ARG_TEXTURE;
        return;
    }
    const int alphaPreset = mode & 0xFF;
    const int colourPreset = (mode >> 8) & 0xFF;
    if (alphaPreset < ALPHA_PRESETS)
        setPreset(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, PRESETS[alphaPreset]);
    if (colourPreset < COLOUR_PRESETS)
        setPreset(stage.colorOp, stage.colorArg1, stage.colorArg2, PRESETS[colourPreset]);
}

namespace {

// Whether an argument is the vertex colour (at the first stage, the current colour is it), as is.
bool isVertexColour(int code, int stage)
{
    const int which = code & ~32;   // a white colour's alpha spread over its channels is white
    return which == ARG_DIFFUSE || (stage == 0 && which == ARG_CURRENT);
}

void dropWhiteFactor(int& op, int arg1, int arg2, int stage)
{
    if (op != OP_MODULATE)
        return;
    if (isVertexColour(arg2, stage))
        op = OP_SELECTARG1;
    else if (isVertexColour(arg1, stage))
        op = OP_SELECTARG2;
}

} // namespace

DrawState withWhiteVertices(const DrawState& state)
{
    DrawState white = state;
    for (int i = 0; i < TEXTURE_STAGES; ++i)
    {
        StageState& stage = white.stages[std::size_t(i)];
        if (stage.colorOp == OP_DISABLE)
            break;
        dropWhiteFactor(stage.colorOp, stage.colorArg1, stage.colorArg2, i);
        dropWhiteFactor(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, i);
    }
    return white;
}

std::array<std::array<float, 4>, 4> clipRectPlanes(float x, float y, float width, float height,
                                                   const float world[16])
{
    struct Point
    {
        float x, y;
    };
    auto map = [world](float px, float py) {
        return Point{px * world[0] + py * world[4] + world[12], px * world[1] + py * world[5] + world[13]};
    };
    const float x0 = x, x1 = x + width, y0 = y, y1 = y + height;
    const Point p00 = map(x0, y0), p01 = map(x0, y1), p11 = map(x1, y1), p10 = map(x1, y0);
    auto plane = [](Point from, Point to, Point opposite) {
        std::array<float, 4> result = {to.y - from.y, from.x - to.x, 0.0f, from.y * to.x - to.y * from.x};
        if (result[0] * opposite.x + result[1] * opposite.y + result[3] < 0.0f)
            for (float& value : result)
                value = -value;
        return result;
    };
    return {plane(p00, p01, p11), plane(p01, p11, p10), plane(p11, p10, p00), plane(p10, p00, p01)};
}

} // namespace Render
