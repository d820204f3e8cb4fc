/*
 * Writes the GLSL text of the fixed-function programs by joining strings. For a key, small helpers
 * turn sample kinds, argument codes and operations into expressions, stageCode chains them through
 * the running colour "current", and the vertex and fragment builders wrap the result. Both
 * builders read the same key with the same helpers, so their varyings agree in name and type. The
 * general pair does the same arithmetic with the choices left to uniforms, so a change to a
 * formula on one side has to be made on the other, except for the fog strings, which both share.
 */
#include "Render/GL/ProgramSource.h"

namespace Render {

namespace {

// Matrices are row-major with row vectors (v × M). Handed to GL untransposed, GLSL sees the
// transpose, so M × v in the shader is the engine's v × M.
const char* VERTEX_INPUTS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTex0;
layout(location = 3) in vec2 aTex1;
layout(location = 4) in vec2 aTex2;
)";

// Vertex formats carry three coordinate sets; the later stages read (0, 0).
std::string vertexCoordinates(int stage)
{
    return stage <= 2 ? "aTex" + std::to_string(stage) : std::string("vec2(0.0)");
}

std::string n(int stage) { return std::to_string(stage); }

// Fog factors: 1 keeps the colour, 0 is all fog. uFog = start, end, density, w-depth.
const char* LINEAR_FOG = "(uFog.y - d) / max(uFog.y - uFog.x, 1e-6)";
// With density 0.5, a distance of 2 keeps exp(-1), about 0.37 of the colour.
const char* EXP_FOG = "exp(-uFog.z * d)";
// The product is squared, so near things stay clearer and far ones fade faster: with density 0.5,
// distance 1 keeps about 0.78 and distance 4 about 0.02.
const char* EXP2_FOG = "exp(-(uFog.z * d) * (uFog.z * d))";
// Per-pixel fog reads the depth the original platform's table fog read: eye depth (w) under a
// perspective projection, the depth-buffer value otherwise.
const char* TABLE_DEPTH = "(uFog.w > 0.5 ? 1.0 / gl_FragCoord.w : gl_FragCoord.z)";

// Modes other than 1 and 3 get the exp2 formula, so callers ask only when the key has fog. In the
// linear formula, start 10 and end 20 give 0.5 at distance 15; the 1e-6 floor prevents a division
// by zero when start and end coincide. The text refers to uFog, which must be declared before it.
std::string fogFunction(int mode)
{
    const char* formula = mode == 3 ? LINEAR_FOG : (mode == 1 ? EXP_FOG : EXP2_FOG);
    return std::string("float fogFactor(float d)\n{\n    return clamp(") + formula + ", 0.0, 1.0);\n}\n";
}

// White and missing stages need no sampler, because sampleExpression writes constants for them.
// The names have to match the ones used there.
std::string samplerDeclaration(int stage, int sample)
{
    if (sample == SAMPLE_2D)
        return "uniform sampler2D uTex2D" + n(stage) + ";\n";
    if (sample == SAMPLE_3D)
        return "uniform sampler3D uTex3D" + n(stage) + ";\n";
    if (sample == SAMPLE_CUBE)
        return "uniform samplerCube uCube" + n(stage) + ";\n";
    return "";
}

// Decides in both shaders whether vTex<i> exists. If the two sides used different tests, the
// fragment shader could read a varying that the vertex shader does not write.
bool samplesTexture(const StageKey& stage)
{
    return stage.sample == SAMPLE_2D || stage.sample == SAMPLE_3D || stage.sample == SAMPLE_CUBE;
}

// Only projected coordinates need their w: the others pass on as two components.
std::string coordinateType(const StageKey& stage)
{
    return stage.coordinates == COORDS_PROJECTED ? "vec4" : "vec2";
}

std::string sampleExpression(int stage, const StageKey& key)
{
    const std::string t = "vTex" + n(stage);
    // The division happens per pixel, after interpolation, which keeps a projected picture
    // straight across a triangle. A w of 0 is replaced by 1 to avoid dividing by zero.
    const std::string uv = key.coordinates == COORDS_PROJECTED ? t + ".xy / (" + t + ".w != 0.0 ? " + t + ".w : 1.0)"
                                                               : t;
    switch (key.sample)
    {
    case SAMPLE_2D: return "texture(uTex2D" + n(stage) + ", " + uv + ")";
    // Two coordinates are all a stage has, so a volume is read at depth 0.
    case SAMPLE_3D: return "texture(uTex3D" + n(stage) + ", vec3(" + uv + ", 0.0))";
    // Maps 0..1 onto -1..1 with z fixed at 1, which points into the +Z face: (0.5, 0.5) becomes
    // the direction (0, 0, 1).
    case SAMPLE_CUBE: return "texture(uCube" + n(stage) + ", vec3((" + uv + ") * 2.0 - 1.0, 1.0))";
    case SAMPLE_MISSING: return "vec4(0.0)";
    default: return "vec4(1.0)";
    }
}

// The low four bits choose the source, and an unknown source reads as "current". The modifiers
// wrap the text from the inside out: the texture with both flags set becomes "vec4((vec4(1.0) -
// tex).a)".
std::string argumentExpression(int code)
{
    const int which = code & 15;
    std::string value = which == ARG_DIFFUSE ? "diffuse"
                        : which == ARG_TEXTURE ? "tex"
                        : which == ARG_TFACTOR ? "uTextureFactor"
                                               : "current";
    if (code & ARG_COMPLEMENT)
        value = "(vec4(1.0) - " + value + ")";
    if (code & 32)
        value = "vec4(" + value + ".a)";
    return value;
}

// The operands are pasted in without brackets, so they must be plain names such as "colourArg1"; a
// sum passed as an operand would be torn apart by the multiplication. The result is unbracketed
// too, and a caller that appends to it has to add its own.
std::string operationExpression(int op, const std::string& a, const std::string& b)
{
    switch (op)
    {
    case OP_SELECTARG2: return b;
    case OP_MODULATE: return a + " * " + b;
    case OP_MODULATE2X: return a + " * " + b + " * 2.0";
    case OP_MODULATE4X: return a + " * " + b + " * 4.0";
    case OP_ADD: return a + " + " + b;
    case OP_ADDSIGNED: return a + " + " + b + " - 0.5";
    case OP_SUBTRACT: return a + " - " + b;
    // mix returns its second operand at weight 1, hence b before a: a diffuse alpha of 0.25 gives
    // a quarter of a and three quarters of b.
    case OP_BLENDDIFFUSEALPHA: return "mix(" + b + ", " + a + ", diffuse.a)";
    case OP_BLENDTEXTUREALPHA: return "mix(" + b + ", " + a + ", tex.a)";
    default: return a;
    }
}

// Arguments that are not read are 0 in a key from programKeyOf, so a factor that is set but unused
// does not get a uniform declared.
bool usesFactor(const StageKey& stage)
{
    auto factor = [](int code) { return (code & 15) == ARG_TFACTOR; };
    return factor(stage.colorArg1) || factor(stage.colorArg2) || factor(stage.alphaArg1) || factor(stage.alphaArg2);
}

// Every argument lies in 0..1 (vertex colours, 8-bit textures, the factor, clamped earlier stages,
// their complements): these operations keep it there, so their result needs no clamp.
bool staysInRange(int op)
{
    // For instance 0.8 * 0.9 * 2 = 1.44 for MODULATE2X, and 0.2 - 0.5 = -0.3 for SUBTRACT. The
    // blends stay between their operands. A new operation that can leave the range has to be
    // listed here, because the default promises that it does not.
    switch (op)
    {
    case OP_MODULATE2X:
    case OP_MODULATE4X:
    case OP_ADD:
    case OP_ADDSIGNED:
    case OP_SUBTRACT:
        return false;
    default:
        return true;
    }
}

std::string stageCode(int stage, const StageKey& key)
{
    // The braces give the stage its own scope, so the same local names can be declared again by
    // the next stage.
    std::string code = "    {\n";
    // Declared even for a constant sample, since the texture alpha blend and the arguments refer
    // to "tex" by name.
    code += "        vec4 tex = " + sampleExpression(stage, key) + ";\n";
    code += "        vec4 colourArg1 = " + argumentExpression(key.colorArg1) + ";\n";
    code += "        vec4 colourArg2 = " + argumentExpression(key.colorArg2) + ";\n";
    code += "        vec4 colour = " + operationExpression(key.colorOp, "colourArg1", "colourArg2") + ";\n";
    // A disabled alpha operation passes the alpha of the previous stage through unchanged; in the
    // first stage that is the vertex alpha.
    if (key.alphaOp == OP_DISABLE)
        code += "        float alpha = current.a;\n";
    else
    {
        code += "        vec4 alphaArg1 = " + argumentExpression(key.alphaArg1) + ";\n";
        code += "        vec4 alphaArg2 = " + argumentExpression(key.alphaArg2) + ";\n";
        // The brackets make ".a" apply to the whole operation: "(alphaArg1 * alphaArg2).a".
        code += "        float alpha = (" + operationExpression(key.alphaOp, "alphaArg1", "alphaArg2") + ").a;\n";
    }
    // With alpha disabled only the colour operation matters, because the alpha carried over is
    // already in range. "current" is assigned last, so colour and alpha are both computed from the
    // previous stage's value.
    if (staysInRange(key.colorOp) && (key.alphaOp == OP_DISABLE || staysInRange(key.alphaOp)))
        code += "        current = vec4(colour.rgb, alpha);\n    }\n";
    else
        code += "        current = clamp(vec4(colour.rgb, alpha), 0.0, 1.0);\n    }\n";
    return code;
}

// Adding 0.5 before floor rounds to the nearest 8-bit step: alpha 0.5 becomes 128, which passes
// reference 128 and fails 129.
const char* ALPHA_TEST = R"(    // The test compares the 8-bit alpha with the reference: alpha >= reference passes.
    if (floor(current.a * 255.0 + 0.5) < float(uAlphaRef))
        discard;
)";

} // namespace

// Makes two passes over the key: the first finds which matrices the program needs, the second
// writes the declarations and then the body. The caller has to set either uWorldViewProj or the
// separate uWorld and uViewProj, depending on the key.
std::string vertexSourceOf(const ProgramKey& key)
{
    // Vertex fog measures camera-space depth and projected coordinates start from the camera-space
    // position, so either one calls for uView.
    bool camera = (key.fog & FOG_KEY_PER_VERTEX) != 0;
    bool matrices = false;
    for (int i = 0; i < key.stageCount; ++i)
    {
        camera = camera || key.stages[size_t(i)].coordinates == COORDS_PROJECTED;
        matrices = matrices || key.stages[size_t(i)].coordinates != COORDS_PLAIN;
    }
    // Without camera-space or world-space uses the position goes through one matrix, made on the CPU.
    const bool worldUsed = camera || key.clipPlanes;
    std::string s = VERTEX_INPUTS;
    s += worldUsed ? "uniform mat4 uWorld;\nuniform mat4 uViewProj;\n" : "uniform mat4 uWorldViewProj;\n";
    if (camera)
        s += "uniform mat4 uView;\n";
    // Declared at full length even if one stage uses it, so that the index is the stage number.
    if (matrices)
        s += "uniform mat4 uTexMatrix[" + n(TEXTURE_STAGES) + "];\n";
    // The plane array has its full size, while gl_ClipDistance is sized to the planes in the key:
    // two planes give gl_ClipDistance[2].
    if (key.clipPlanes)
        s += "uniform vec4 uClipPlanes[" + n(MAX_CLIP_PLANES) + "];\nout float gl_ClipDistance[" +
             n(key.clipPlanes) + "];\n";
    if (key.fog & FOG_KEY_PER_VERTEX)
        s += "uniform vec4 uFog;\nout float vFogFactor;\n" + fogFunction(key.fog & 3);
    s += "out vec4 vColour;\n";
    for (int i = 0; i < key.stageCount; ++i)
        if (samplesTexture(key.stages[size_t(i)]))
            s += "out " + coordinateType(key.stages[size_t(i)]) + " vTex" + n(i) + ";\n";

    if (worldUsed)
        s += "\nvoid main()\n{\n    vec4 world = uWorld * vec4(aPosition, 1.0);\n    gl_Position = uViewProj * world;\n";
    else
        s += "\nvoid main()\n{\n    gl_Position = uWorldViewProj * vec4(aPosition, 1.0);\n";
    // Has to follow "world", which it reads, and come before the coordinate and fog lines that
    // read "camera".
    if (camera)
        s += "    vec4 camera = uView * world;\n";
    s += "    vColour = aColour;\n";
    for (int i = 0; i < key.stageCount; ++i)
    {
        const StageKey& stage = key.stages[size_t(i)];
        if (!samplesTexture(stage))
            continue;
        const std::string uv = vertexCoordinates(i);
        // Passes on all four components; the fragment shader divides by w.
        if (stage.coordinates == COORDS_PROJECTED)
            s += "    vTex" + n(i) + " = uTexMatrix[" + n(i) + "] * camera;\n";
        else if (stage.coordinates == COORDS_TRANSFORMED)
            // Two-component coordinates enter the transform as (u, v, 1, 0): the 2-D translation
            // sits in the third row.
            s += "    vTex" + n(i) + " = (uTexMatrix[" + n(i) + "] * vec4(" + uv + ", 1.0, 0.0)).xy;\n";
        else
            s += "    vTex" + n(i) + " = " + uv + ";\n";
    }
    // abs makes the distance independent of whether the view looks along +z or -z.
    if (key.fog & FOG_KEY_PER_VERTEX)
        s += "    vFogFactor = fogFactor(abs(camera.z));\n";
    // The fourth plane component acts as the offset. GL cuts away the parts where the distance is
    // negative.
    for (int i = 0; i < key.clipPlanes; ++i)
        s += "    gl_ClipDistance[" + n(i) + "] = dot(uClipPlanes[" + n(i) + "], world);\n";
    s += "}\n";
    return s;
}

// Writes the declarations first, gathering on the way whether the texture factor is needed, then
// the body in a fixed order: stages, alpha test, fog.
std::string fragmentSourceOf(const ProgramKey& key)
{
    std::string s = "#version 330 core\nin vec4 vColour;\n";
    bool factor = false;
    for (int i = 0; i < key.stageCount; ++i)
    {
        const StageKey& stage = key.stages[size_t(i)];
        if (samplesTexture(stage))
            s += "in " + coordinateType(stage) + " vTex" + n(i) + ";\n" + samplerDeclaration(i, stage.sample);
        factor = factor || usesFactor(stage);
    }
    if (factor)
        s += "uniform vec4 uTextureFactor;\n";
    if (key.alphaTest)
        s += "uniform int uAlphaRef;\n";
    const bool perVertexFog = (key.fog & FOG_KEY_PER_VERTEX) != 0;
    if (key.fog)
        s += "uniform vec4 uFogColour;\n";
    // Vertex fog arrives as a finished, interpolated factor; per-pixel fog computes its own and
    // therefore needs uFog and the function here.
    if (perVertexFog)
        s += "in float vFogFactor;\n";
    else if (key.fog)
        s += "uniform vec4 uFog;\n" + fogFunction(key.fog & 3);
    // "current" starts as the vertex colour, so a key without stages draws just that, and a first
    // stage that reads "current" gets the same value.
    s += "out vec4 fragColour;\n\nvoid main()\n{\n    vec4 diffuse = vColour;\n    vec4 current = diffuse;\n";
    for (int i = 0; i < key.stageCount; ++i)
        s += stageCode(i, key.stages[size_t(i)]);
    if (key.alphaTest)
        s += ALPHA_TEST;
    // The factor is the share of the picture's colour: 0.25 leaves a quarter of it and three
    // quarters fog. Alpha is not touched.
    if (key.fog)
        s += std::string("    current.rgb = mix(uFogColour.rgb, current.rgb, ") +
             (perVertexFog ? "vFogFactor" : std::string("fogFactor(") + TABLE_DEPTH + ")") + ");\n";
    s += "    fragColour = current;\n}\n";
    return s;
}

// ---------------------------------------------------------------------------------------------
// The general program: the same calculations, chosen by uniforms.

namespace {

// Built from the same formula strings as fogFunction. A mode other than 1, 2 or 3 leaves the
// factor at 1, so no fog. uFog must be declared ahead of it.
std::string generalFogFunction()
{
    return std::string("float fogFactor(int mode, float d)\n{\n    float f = 1.0;\n") +
           "    if (mode == 3) f = " + LINEAR_FOG + ";\n" +
           "    else if (mode == 1) f = " + EXP_FOG + ";\n" +
           "    else if (mode == 2) f = " + EXP2_FOG + ";\n" +
           "    return clamp(f, 0.0, 1.0);\n}\n";
}

} // namespace

std::string fogFactorSource() { return generalFogFunction(); }

// An expression to paste into a fragment shader that declares uFog; gl_FragCoord does not exist in
// a vertex shader.
const char* pixelFogDistance() { return TABLE_DEPTH; }

namespace {

// The runtime counterpart of argumentExpression and operationExpression. The literal numbers must
// stay equal to the OP_ and ARG_ constants used there, with the same fallbacks: an unknown source
// reads "current" and an unknown operation returns a. uTextureFactor has to be declared before
// this text.
const char* GENERAL_COMBINER = R"(
vec4 argument(int code, vec4 diffuse, vec4 current, vec4 tex)
{
    int which = code & 15;
    vec4 value = current;
    if (which == 0) value = diffuse;
    else if (which == 2) value = tex;
    else if (which == 3) value = uTextureFactor;
    if ((code & 16) != 0) value = (vec4(1.0) - value);
    if ((code & 32) != 0) value = vec4(value.a);
    return value;
}

vec4 operation(int op, vec4 a, vec4 b, vec4 diffuse, vec4 tex)
{
    if (op == 3) return b;
    if (op == 4) return a * b;
    if (op == 5) return a * b * 2.0;
    if (op == 6) return a * b * 4.0;
    if (op == 7) return a + b;
    if (op == 8) return a + b - 0.5;
    if (op == 10) return a - b;
    if (op == 12) return mix(b, a, diffuse.a);
    if (op == 13) return mix(b, a, tex.a);
    return a;
}
)";

} // namespace

std::string generalVertexSource()
{
    std::string s = VERTEX_INPUTS;
    s += "uniform mat4 uWorld;\nuniform mat4 uView;\nuniform mat4 uViewProj;\n";
    s += "uniform mat4 uTexMatrix[" + n(TEXTURE_STAGES) + "];\n";
    // The numbers are those of StageCoordinates.
    s += "uniform int uTexTransform[" + n(TEXTURE_STAGES) + "];   // 0 none, 1 the stage's matrix, 2 projected\n";
    s += "uniform vec4 uClipPlanes[" + n(MAX_CLIP_PLANES) + "];\nuniform int uClipPlaneCount;\n";
    s += "uniform vec4 uFog;\nuniform int uFogMode;\nuniform int uFogPerVertex;\n";
    s += "out vec4 vColour;\nout float vFogFactor;\nout float gl_ClipDistance[" + n(MAX_CLIP_PLANES) + "];\n";
    // The coordinate kind is unknown when the text is made, so four components are passed for all
    // stages.
    for (int i = 0; i < TEXTURE_STAGES; ++i)
        s += "out vec4 vTex" + n(i) + ";\n";
    s += generalFogFunction();
    // Coordinates that are not projected get w = 1, which makes the fragment shader's division by
    // w leave them unchanged.
    s += R"(
vec4 stageCoordinates(int stage, vec2 uv, vec4 camera)
{
    if (uTexTransform[stage] == 0)
        return vec4(uv, 0.0, 1.0);
    if (uTexTransform[stage] == 2)
        return uTexMatrix[stage] * camera;
    return vec4((uTexMatrix[stage] * vec4(uv, 1.0, 0.0)).xy, 0.0, 1.0);
}

void main()
{
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vec4 camera = uView * world;
    gl_Position = uViewProj * world;
    vColour = aColour;
)";
    for (int i = 0; i < TEXTURE_STAGES; ++i)
        s += "    vTex" + n(i) + " = stageCoordinates(" + n(i) + ", " + vertexCoordinates(i) + ", camera);\n";
    // Planes past uClipPlaneCount get the distance 1.0, which is positive and cuts nothing; the
    // whole array is written because it is declared at full size.
    s += R"(    vFogFactor = (uFogMode > 0 && uFogPerVertex != 0) ? fogFactor(uFogMode, abs(camera.z)) : 1.0;
    for (int i = 0; i < )" + n(MAX_CLIP_PLANES) + R"(; ++i)
        gl_ClipDistance[i] = i < uClipPlaneCount ? dot(uClipPlanes[i], world) : 1.0;
}
)";
    return s;
}

std::string generalFragmentSource()
{
    const std::string stages = "[" + n(TEXTURE_STAGES) + "]";
    std::string s = "#version 330 core\nin vec4 vColour;\nin float vFogFactor;\n";
    for (int i = 0; i < TEXTURE_STAGES; ++i)
        s += "in vec4 vTex" + n(i) + ";\nuniform sampler2D uTex2D" + n(i) + ";\nuniform sampler3D uTex3D" + n(i) +
             ";\nuniform samplerCube uCube" + n(i) + ";\n";
    s += "uniform int uStageKind" + stages + ";   // a StageSample\n";
    for (const char* name : {"uColorOp", "uColorArg1", "uColorArg2", "uAlphaOp", "uAlphaArg1", "uAlphaArg2"})
        s += std::string("uniform int ") + name + stages + ";\n";
    s += "uniform vec4 uTextureFactor;\nuniform int uAlphaRef;   // 0: no alpha test\n";
    s += "uniform vec4 uFog;\nuniform int uFogMode;\nuniform int uFogPerVertex;\nuniform vec4 uFogColour;\n";
    s += "out vec4 fragColour;\n";
    // Comes after the uniforms, since the combiner reads uTextureFactor and the fog function reads
    // uFog.
    s += GENERAL_COMBINER;
    s += generalFogFunction();
    // The samplers are separate names rather than an array, so the text gets one sampling function
    // per stage instead of a GLSL loop.
    for (int i = 0; i < TEXTURE_STAGES; ++i)
    {
        const std::string t = "vTex" + n(i);
        s += "\nvec4 stageTexture" + n(i) + "()\n{\n    int kind = uStageKind[" + n(i) + "];\n";
        s += "    vec2 uv = " + t + ".xy / (" + t + ".w != 0.0 ? " + t + ".w : 1.0);\n";
        // The kinds are StageSample values; 0 and unknown kinds fall through to opaque white.
        s += "    if (kind == 1) return texture(uTex2D" + n(i) + ", uv);\n";
        s += "    if (kind == 2) return texture(uTex3D" + n(i) + ", vec3(uv, 0.0));\n";
        s += "    if (kind == 3) return texture(uCube" + n(i) + ", vec3((uv) * 2.0 - 1.0, 1.0));\n";
        s += "    if (kind == 4) return vec4(0.0);\n    return vec4(1.0);\n}\n";
    }
    s += "\nvoid main()\n{\n    vec4 diffuse = vColour;\n    vec4 current = diffuse;\n";
    // A loop that runs once, there to give "break" something to leave: the first disabled stage
    // skips the remaining ones, as programKeyOf does by stopping there.
    s += "    for (int once = 0; once < 1; ++once)\n    {\n";
    for (int i = 0; i < TEXTURE_STAGES; ++i)
    {
        const std::string at = "[" + n(i) + "]";
        s += "        if (uColorOp" + at + " == 1)\n            break;\n        {\n";
        s += "            vec4 tex = stageTexture" + n(i) + "();\n";
        s += "            vec4 colour = operation(uColorOp" + at + ", argument(uColorArg1" + at +
             ", diffuse, current, tex), argument(uColorArg2" + at + ", diffuse, current, tex), diffuse, tex);\n";
        // Operation 1 means disabled and keeps the alpha of the previous stage.
        s += "            float alpha = current.a;\n            if (uAlphaOp" + at + " != 1)\n";
        s += "                alpha = operation(uAlphaOp" + at + ", argument(uAlphaArg1" + at +
             ", diffuse, current, tex), argument(uAlphaArg2" + at + ", diffuse, current, tex), diffuse, tex).a;\n";
        // Clamps whatever the operation was. Results already in 0..1 are unchanged, so this agrees
        // with the specialised text that omits the clamp.
        s += "            current = clamp(vec4(colour.rgb, alpha), 0.0, 1.0);\n        }\n";
    }
    s += "    }\n";
    // A reference of 0 turns the test off. Fog uses the interpolated factor or computes one per
    // pixel, depending on uFogPerVertex.
    s += R"(    if (uAlphaRef > 0 && floor(current.a * 255.0 + 0.5) < float(uAlphaRef))
        discard;
    if (uFogMode > 0)
        current.rgb = mix(uFogColour.rgb, current.rgb, uFogPerVertex != 0 ? vFogFactor : fogFactor(uFogMode, )" +
         std::string(TABLE_DEPTH) + R"());
    fragColour = current;
}
)";
    return s;
}

} // namespace Render
