#include "Render/GL/FixedFunctionProgram.h"

#include "Core/Util/Log.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace Render {

namespace {

// Matrices are row-major with row vectors (v × M). Handed to GL untransposed, GLSL sees the
// transpose, so M × v in the shader is the engine's v × M.
const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTex0;
layout(location = 3) in vec2 aTex1;
layout(location = 4) in vec2 aTex2;

uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uViewProj;
uniform mat4 uTexMatrix[4];
uniform int uTexTransform[4];   // 0 none, 1 the stage's matrix, 2 camera-space position, projected
uniform vec4 uClipPlanes[6];
uniform int uClipPlaneCount;

out vec4 vColour;
out vec4 vTex[4];
out float vFogDistance;
out float gl_ClipDistance[6];

vec4 stageCoordinates(int stage, vec2 uv, vec4 cameraPosition)
{
    if (uTexTransform[stage] == 0)
        return vec4(uv, 0.0, 1.0);
    if (uTexTransform[stage] == 2)
        return uTexMatrix[stage] * cameraPosition;
    // Two-component coordinates enter the transform as (u, v, 1, 0): the 2-D translation sits
    // in the third row.
    return vec4((uTexMatrix[stage] * vec4(uv, 1.0, 0.0)).xy, 0.0, 1.0);
}

void main()
{
    vec4 world = uWorld * vec4(aPosition, 1.0);
    vec4 camera = uView * world;
    gl_Position = uViewProj * world;
    vColour = aColour;
    vTex[0] = stageCoordinates(0, aTex0, camera);
    vTex[1] = stageCoordinates(1, aTex1, camera);
    vTex[2] = stageCoordinates(2, aTex2, camera);
    vTex[3] = stageCoordinates(3, vec2(0.0), camera);
    vFogDistance = abs(camera.z);
    // Clip planes are given in world space; unused ones keep everything.
    for (int i = 0; i < 6; ++i)
        gl_ClipDistance[i] = i < uClipPlaneCount ? dot(uClipPlanes[i], world) : 1.0;
}
)";

const char* FRAGMENT_SHADER = R"(#version 330 core
in vec4 vColour;
in vec4 vTex[4];
in float vFogDistance;

uniform sampler2D uTex2D0;
uniform sampler2D uTex2D1;
uniform sampler2D uTex2D2;
uniform sampler2D uTex2D3;
uniform sampler3D uTex3D0;
uniform sampler3D uTex3D1;
uniform sampler3D uTex3D2;
uniform sampler3D uTex3D3;
uniform samplerCube uCube0;
uniform samplerCube uCube1;
uniform samplerCube uCube2;
uniform samplerCube uCube3;

uniform int uStageKind[4];      // 0 none, 1 2-D, 2 volume, 3 cube, 4 bound but missing
uniform int uColorOp[4];
uniform int uColorArg1[4];
uniform int uColorArg2[4];
uniform int uAlphaOp[4];
uniform int uAlphaArg1[4];
uniform int uAlphaArg2[4];
uniform vec4 uTextureFactor;
uniform int uAlphaRef;          // 0: no alpha test
uniform vec4 uFog;              // mode (0 off, 1 exp, 2 exp2, 3 linear), start, end, density
uniform vec4 uFogColour;

out vec4 fragColour;

vec2 stageUV(int stage)
{
    vec4 t = vTex[stage];
    return t.xy / (t.w != 0.0 ? t.w : 1.0);
}

vec4 sample2D(int stage, vec2 uv)
{
    if (stage == 0) return texture(uTex2D0, uv);
    if (stage == 1) return texture(uTex2D1, uv);
    if (stage == 2) return texture(uTex2D2, uv);
    return texture(uTex2D3, uv);
}

vec4 sample3D(int stage, vec3 uvw)
{
    if (stage == 0) return texture(uTex3D0, uvw);
    if (stage == 1) return texture(uTex3D1, uvw);
    if (stage == 2) return texture(uTex3D2, uvw);
    return texture(uTex3D3, uvw);
}

vec4 sampleCube(int stage, vec3 direction)
{
    if (stage == 0) return texture(uCube0, direction);
    if (stage == 1) return texture(uCube1, direction);
    if (stage == 2) return texture(uCube2, direction);
    return texture(uCube3, direction);
}

// A stage without a texture reads opaque white, as the fixed-function pipeline did.
vec4 stageTexture(int stage)
{
    int kind = uStageKind[stage];
    vec2 uv = stageUV(stage);
    if (kind == 1) return sample2D(stage, uv);
    if (kind == 2) return sample3D(stage, vec3(uv, 0.0));
    if (kind == 3) return sampleCube(stage, vec3(uv * 2.0 - 1.0, 1.0));
    if (kind == 4) return vec4(0.0);
    return vec4(1.0);
}

vec4 argument(int code, vec4 diffuse, vec4 current, vec4 tex)
{
    int which = code & 15;
    vec4 value = current;
    if (which == 0) value = diffuse;
    else if (which == 2) value = tex;
    else if (which == 3) value = uTextureFactor;
    if ((code & 16) != 0) value = vec4(1.0) - value;
    if ((code & 32) != 0) value = vec4(value.a);
    return value;
}

vec4 operation(int op, vec4 a, vec4 b, vec4 diffuse, vec4 tex)
{
    if (op == 2) return a;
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

void main()
{
    vec4 diffuse = vColour;
    vec4 current = diffuse;
    for (int stage = 0; stage < 4; ++stage)
    {
        if (uColorOp[stage] == 1)
            break;
        vec4 tex = stageTexture(stage);
        vec4 colour = operation(uColorOp[stage], argument(uColorArg1[stage], diffuse, current, tex),
                                argument(uColorArg2[stage], diffuse, current, tex), diffuse, tex);
        float alpha = current.a;
        if (uAlphaOp[stage] != 1)
            alpha = operation(uAlphaOp[stage], argument(uAlphaArg1[stage], diffuse, current, tex),
                              argument(uAlphaArg2[stage], diffuse, current, tex), diffuse, tex).a;
        current = clamp(vec4(colour.rgb, alpha), 0.0, 1.0);
    }
    // The test compares the 8-bit alpha with the reference: alpha >= reference passes.
    if (uAlphaRef > 0 && floor(current.a * 255.0 + 0.5) < float(uAlphaRef))
        discard;
    if (uFog.x > 0.0)
    {
        float d = vFogDistance;
        float f = 1.0;
        if (uFog.x == 3.0) f = (uFog.z - d) / max(uFog.z - uFog.y, 1e-6);
        else if (uFog.x == 1.0) f = exp(-uFog.w * d);
        else if (uFog.x == 2.0) f = exp(-(uFog.w * d) * (uFog.w * d));
        current.rgb = mix(uFogColour.rgb, current.rgb, clamp(f, 0.0, 1.0));
    }
    fragColour = current;
}
)";

unsigned compileShader(unsigned kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        logError("Render device", std::string("The device's shader does not compile: ") + text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::array<float, 4> unpackColour(uint32_t argb)
{
    return {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
            float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f};
}

bool FixedFunctionProgram::create()
{
    destroy();
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    if (!vertex || !fragment)
    {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char text[2048] = {};
        glGetProgramInfoLog(program, sizeof text - 1, nullptr, text);
        logError("Render device", std::string("The device's shader does not link: ") + text);
        destroy();
        return false;
    }

    glUseProgram(program);
    const char* samplers[12] = {"uTex2D0", "uTex2D1", "uTex2D2", "uTex2D3", "uTex3D0", "uTex3D1",
                                "uTex3D2", "uTex3D3", "uCube0",  "uCube1",  "uCube2",  "uCube3"};
    for (int unit = 0; unit < 12; ++unit)
        glUniform1i(location(samplers[unit]), unit);

    worldLocation = location("uWorld");
    viewLocation = location("uView");
    viewProjLocation = location("uViewProj");
    textureMatrixLocation = location("uTexMatrix");
    texTransformLocation = location("uTexTransform");
    stageKindLocation = location("uStageKind");
    colorOpLocation = location("uColorOp");
    colorArg1Location = location("uColorArg1");
    colorArg2Location = location("uColorArg2");
    alphaOpLocation = location("uAlphaOp");
    alphaArg1Location = location("uAlphaArg1");
    alphaArg2Location = location("uAlphaArg2");
    textureFactorLocation = location("uTextureFactor");
    alphaRefLocation = location("uAlphaRef");
    fogLocation = location("uFog");
    fogColourLocation = location("uFogColour");
    clipPlanesLocation = location("uClipPlanes");
    clipCountLocation = location("uClipPlaneCount");
    return true;
}

void FixedFunctionProgram::destroy()
{
    if (program)
        glDeleteProgram(program);
    program = 0;
}

void FixedFunctionProgram::use() { glUseProgram(program); }

int FixedFunctionProgram::location(const char* name) const
{
    return glGetUniformLocation(program, name);
}

void FixedFunctionProgram::setTransforms(const math::Matrix4& world, const math::Matrix4& view,
                                         const math::Matrix4& projection)
{
    const math::Matrix4 viewProjection = view * projection;
    glUniformMatrix4fv(worldLocation, 1, GL_FALSE, world.m);
    glUniformMatrix4fv(viewLocation, 1, GL_FALSE, view.m);
    glUniformMatrix4fv(viewProjLocation, 1, GL_FALSE, viewProjection.m);
}

void FixedFunctionProgram::setTextureMatrices(const std::array<math::Matrix4, 8>& matrices)
{
    float values[16 * SHADER_STAGES];
    for (int stage = 0; stage < SHADER_STAGES; ++stage)
        for (int i = 0; i < 16; ++i)
            values[stage * 16 + i] = matrices[size_t(stage)].m[i];
    glUniformMatrix4fv(textureMatrixLocation, SHADER_STAGES, GL_FALSE, values);
}

void FixedFunctionProgram::setState(const DrawState& state)
{
    GLint transform[SHADER_STAGES], kind[SHADER_STAGES], colorOp[SHADER_STAGES],
        colorArg1[SHADER_STAGES], colorArg2[SHADER_STAGES], alphaOp[SHADER_STAGES],
        alphaArg1[SHADER_STAGES], alphaArg2[SHADER_STAGES];
    for (int i = 0; i < SHADER_STAGES; ++i)
    {
        const StageState& stage = state.stages[size_t(i)];
        transform[i] = stage.projected ? 2 : (stage.transformOn ? 1 : 0);
        // A stage whose texture could not be made samples transparent black: it draws nothing.
        kind[i] = stage.textureKind == STAGE_TEXTURE_NONE ? STAGE_TEXTURE_NONE
                                                          : (stage.texture ? stage.textureKind : 4);
        colorOp[i] = stage.colorOp;
        colorArg1[i] = stage.colorArg1;
        colorArg2[i] = stage.colorArg2;
        alphaOp[i] = stage.alphaOp;
        alphaArg1[i] = stage.alphaArg1;
        alphaArg2[i] = stage.alphaArg2;
    }
    glUniform1iv(texTransformLocation, SHADER_STAGES, transform);
    glUniform1iv(stageKindLocation, SHADER_STAGES, kind);
    glUniform1iv(colorOpLocation, SHADER_STAGES, colorOp);
    glUniform1iv(colorArg1Location, SHADER_STAGES, colorArg1);
    glUniform1iv(colorArg2Location, SHADER_STAGES, colorArg2);
    glUniform1iv(alphaOpLocation, SHADER_STAGES, alphaOp);
    glUniform1iv(alphaArg1Location, SHADER_STAGES, alphaArg1);
    glUniform1iv(alphaArg2Location, SHADER_STAGES, alphaArg2);

    const std::array<float, 4> factor = unpackColour(state.textureFactor);
    glUniform4fv(textureFactorLocation, 1, factor.data());
    glUniform1i(alphaRefLocation, state.alphaTestReference);

    const FogState& fog = state.fog;
    const bool fogOn = fog.enabled && fog.mode >= 1 && fog.mode <= 3;
    glUniform4f(fogLocation, fogOn ? float(fog.mode) : 0.0f, fog.start, fog.end, fog.density);
    const std::array<float, 4> fogColour = unpackColour(fog.colour);
    glUniform4fv(fogColourLocation, 1, fogColour.data());

    glUniform4fv(clipPlanesLocation, MAX_CLIP_PLANES, &state.clipPlanes[0][0]);
    glUniform1i(clipCountLocation, GLint(state.clipPlaneCount));
}

} // namespace Render
