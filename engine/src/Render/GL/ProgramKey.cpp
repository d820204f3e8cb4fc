/*
 * Boils a draw state down to a few bytes and turns those bytes into log text. programKeyOf walks
 * the texture stages up to the first disabled one, and stageKeyOf blanks the arguments an
 * operation does not read, so that states differing only there give equal bytes. The comparisons
 * work on the raw bytes, which is why unused fields have to keep their defaults. describe reads a
 * finished key back, with the same fallbacks as the shader text.
 */
#include "Render/GL/ProgramKey.h"

#include <algorithm>
#include <cstring>

namespace Render {

bool ProgramKey::operator==(const ProgramKey& other) const
{
    return std::memcmp(this, &other, sizeof(ProgramKey)) == 0;
}

// Byte order from stageCount onwards: consistent enough for sorted containers, with no meaning of
// its own.
bool ProgramKey::operator<(const ProgramKey& other) const
{
    return std::memcmp(this, &other, sizeof(ProgramKey)) < 0;
}

namespace {

// Padding would hold arbitrary bytes and make equal keys compare unequal, so a member that changes
// either size stops the build here.
static_assert(sizeof(StageKey) == 8, "stage keys compare byte by byte");
static_assert(sizeof(ProgramKey) == 4 + 8 * TEXTURE_STAGES, "program keys compare byte by byte");

bool readsFirst(int op)
{
    return op != OP_SELECTARG2;
}

// Has to name the operations that operationExpression builds from both operands: one left out
// would get its second argument replaced by 0, which the programs read as the vertex colour.
bool readsSecond(int op)
{
    switch (op)
    {
    case OP_SELECTARG2:
    case OP_MODULATE:
    case OP_MODULATE2X:
    case OP_MODULATE4X:
    case OP_ADD:
    case OP_ADDSIGNED:
    case OP_SUBTRACT:
    case OP_BLENDDIFFUSEALPHA:
    case OP_BLENDTEXTUREALPHA:
        return true;
    default:
        return false;   // SELECTARG1 and operations the programs treat as it
    }
}

// Op and the arguments it reads; the others become 0.
void keepReadArguments(int op, int arg1, int arg2, std::uint8_t& keyArg1, std::uint8_t& keyArg2)
{
    keyArg1 = std::uint8_t(readsFirst(op) ? arg1 & 0xFF : 0);
    keyArg2 = std::uint8_t(readsSecond(op) ? arg2 & 0xFF : 0);
}

bool isTexture(int argument)
{
    return (argument & 15) == ARG_TEXTURE;
}

// Expects arguments already blanked by keepReadArguments: a blank is 0 and does not count as the
// texture, so a leftover texture code in an unread argument causes no sampling.
bool readsTexture(const StageKey& stage)
{
    const bool alphaOn = stage.alphaOp != OP_DISABLE;
    return isTexture(stage.colorArg1) || isTexture(stage.colorArg2) || stage.colorOp == OP_BLENDTEXTUREALPHA ||
           (alphaOn && (isTexture(stage.alphaArg1) || isTexture(stage.alphaArg2) ||
                        stage.alphaOp == OP_BLENDTEXTUREALPHA));
}

StageKey stageKeyOf(const StageState& stage)
{
    StageKey key;
    key.colorOp = std::uint8_t(stage.colorOp);
    keepReadArguments(stage.colorOp, stage.colorArg1, stage.colorArg2, key.colorArg1, key.colorArg2);
    key.alphaOp = std::uint8_t(stage.alphaOp);
    if (stage.alphaOp != OP_DISABLE)
        keepReadArguments(stage.alphaOp, stage.alphaArg1, stage.alphaArg2, key.alphaArg1, key.alphaArg2);
    if (!readsTexture(key))
        return key;   // white, plain: nothing sampled, no coordinates passed on
    // The kind is asked first, because a texture name of 0 means missing only when some kind is
    // bound.
    if (stage.textureKind == STAGE_TEXTURE_NONE)
        key.sample = SAMPLE_WHITE;
    else if (!stage.texture)
        key.sample = SAMPLE_MISSING;
    else
        key.sample = std::uint8_t(stage.textureKind);
    // Projection wins when both flags are set; the constant samples keep COORDS_PLAIN so that they
    // do not split keys.
    if (key.sample != SAMPLE_WHITE && key.sample != SAMPLE_MISSING)
        key.coordinates = stage.projected ? COORDS_PROJECTED : (stage.transformOn ? COORDS_TRANSFORMED : COORDS_PLAIN);
    return key;
}

} // namespace

ProgramKey programKeyOf(const DrawState& state)
{
    ProgramKey key;
    for (int i = 0; i < TEXTURE_STAGES; ++i)
    {
        const StageState& stage = state.stages[size_t(i)];
        // A disabled colour operation ends the chain, so later stages stay default even if they
        // are set up.
        if (stage.colorOp == OP_DISABLE)
            break;
        key.stages[size_t(i)] = stageKeyOf(stage);
        key.stageCount = std::uint8_t(i + 1);
    }
    // The test passes alpha >= reference: 0 rejects nothing, and 1 rejects just alpha 0, which
    // matters only if such a pixel would alter the target.
    const bool testChangesPixels = state.alphaTestReference > 1 ||
                                   (state.alphaTestReference == 1 && !state.alphaZeroLeavesTarget);
    key.alphaTest = testChangesPixels ? 1 : 0;
    const FogState& fog = state.fog;
    // Linear vertex fog gives 3 | 0x10 = 0x13; a mode outside 1 to 3 leaves the fog off.
    if (fog.enabled && fog.mode >= 1 && fog.mode <= 3)
        key.fog = std::uint8_t(fog.mode | (fog.perVertex ? FOG_KEY_PER_VERTEX : 0));
    key.clipPlanes = std::uint8_t(std::min<unsigned>(state.clipPlaneCount, MAX_CLIP_PLANES));
    return key;
}

namespace {

std::string argumentName(int code)
{
    static const char* names[] = {"dif", "cur", "tex", "tf"};
    const int which = code & 15;
    std::string name = which <= 3 ? names[which] : "cur";
    if (code & ARG_COMPLEMENT)
        name = "1-" + name;
    if (code & 32)
        name += ".a";
    return name;
}

std::string operationText(int op, int arg1, int arg2)
{
    switch (op)
    {
    case OP_DISABLE: return "off";
    case OP_SELECTARG2: return argumentName(arg2);
    case OP_MODULATE: return "mod(" + argumentName(arg1) + "," + argumentName(arg2) + ")";
    case OP_MODULATE2X: return "mod2x(" + argumentName(arg1) + "," + argumentName(arg2) + ")";
    case OP_MODULATE4X: return "mod4x(" + argumentName(arg1) + "," + argumentName(arg2) + ")";
    case OP_ADD: return "add(" + argumentName(arg1) + "," + argumentName(arg2) + ")";
    case OP_ADDSIGNED: return "adds(" + argumentName(arg1) + "," + argumentName(arg2) + ")";
    case OP_SUBTRACT: return "sub(" + argumentName(arg1) + "," + argumentName(arg2) + ")";
    case OP_BLENDDIFFUSEALPHA: return "blenddif(" + argumentName(arg1) + "," + argumentName(arg2) + ")";
    case OP_BLENDTEXTUREALPHA: return "blendtex(" + argumentName(arg1) + "," + argumentName(arg2) + ")";
    default: return argumentName(arg1);
    }
}

} // namespace

std::string describe(const ProgramKey& key)
{
    static const char* samples[] = {"white", "2D", "3D", "cube", "missing"};
    static const char* coordinates[] = {"", " tm", " proj"};
    std::string text;
    for (int i = 0; i < key.stageCount; ++i)
    {
        const StageKey& stage = key.stages[size_t(i)];
        if (i)
            text += " | ";
        // The std::min calls keep the lookups inside the tables for out-of-range bytes.
        text += std::string(samples[std::min<int>(stage.sample, 4)]) + coordinates[std::min<int>(stage.coordinates, 2)] +
                " " + operationText(stage.colorOp, stage.colorArg1, stage.colorArg2) + "/" +
                operationText(stage.alphaOp, stage.alphaArg1, stage.alphaArg2);
    }
    if (key.stageCount == 0)
        text = "vertex colour";
    if (key.alphaTest)
        text += " alpha-test";
    // 0x13 prints as " fog3v", per-pixel mode 1 as " fog1p".
    if (key.fog)
        text += std::string(" fog") + char('0' + (key.fog & 3)) + ((key.fog & FOG_KEY_PER_VERTEX) ? "v" : "p");
    if (key.clipPlanes)
        text += " clip" + std::to_string(key.clipPlanes);
    return text;
}

} // namespace Render
