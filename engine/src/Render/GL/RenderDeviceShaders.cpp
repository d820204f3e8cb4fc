// The render device's content shader programs (ShaderProgram.h): compiled and linked on the main
// thread, drawn with in place of the device's fixed-function programs while one is set, their
// uniforms fed from two constant register files (vertex and pixel) that keep their values across
// program changes.
#include "Render/GL/RenderDeviceImpl.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/GL/FixedFunctionProgram.h"
#include "Render/GL/GlslProgramBuild.h"
#include "Render/GL/ProgramKey.h"
#include "Render/ShaderProgramGLSL.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <string>

namespace Render {

namespace {

// The stand-ins for a shader a program leaves out.
const char* DEFAULT_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTex0;
layout(location = 3) in vec2 aTex1;
uniform mat4 uDeviceWorldViewProj;
out vec4 vColour;
out vec2 vTex0;
out vec2 vTex1;
void main()
{
    gl_Position = uDeviceWorldViewProj * vec4(aPosition, 1.0);
    vColour = aColour;
    vTex0 = aTex0;
    vTex1 = aTex1;
}
)";

const char* DEFAULT_PIXEL = R"(#version 330 core
in vec4 vColour;
in vec2 vTex0;
uniform sampler2D uDeviceTexture0;
out vec4 fragColour;
void main()
{
    fragColour = texture(uDeviceTexture0, vTex0) * vColour;
}
)";

// The index in this array is the attribute location that link binds, in the order of the layout
// numbers in DEFAULT_VERTEX, so aTex1 is 3 and aTex2 is 4.
const char* ATTRIBUTES[] = {"aPosition", "aColour", "aTex0", "aTex1", "aTex2"};

// The linked program with its uniform locations looked up once, so that a draw needs no lookup by
// name. ShaderProgramGLSL::deviceProgram holds it and freeShaderProgram deletes it. There is no
// destructor that deletes the GL program, so that has to happen before the object goes.
class GLProgram : public DeviceProgram
{
public:
    struct Slot
    {
        int location = -1;
        ShaderUniform uniform;
        // Chooses the register file that feeds the uniform: true reads pixelRegisters, false reads
        // vertexRegisters.
        bool pixel = false;
    };
    unsigned name = 0;
    std::vector<Slot> slots;
    // Like texture0, this stays -1 when the shaders do not use the uniform, and useContentProgram
    // then skips it.
    int worldViewProj = -1;
    int texture0 = -1;
};

// Null stands for no program, for one not linked yet and for a device program of another type, so
// callers need just one test.
GLProgram* glProgramOf(ShaderProgramGLSL* program)
{
    return program ? dynamic_cast<GLProgram*>(program->deviceProgram) : nullptr;
}

// Builds the program and resolves its uniforms. On failure it returns null with the reason in
// error; on success the caller owns the result.
GLProgram* link(const ShaderProgramGLSL& program, std::string& error)
{
    // Both branches of the conditional end in a temporary string, which the const reference keeps
    // alive until the function returns.
    const std::string& vs = program.vertexSource.empty() ? std::string(DEFAULT_VERTEX) : program.vertexSource;
    const std::string& ps = program.pixelSource.empty() ? std::string(DEFAULT_PIXEL) : program.pixelSource;
    const GLuint name = buildGlslProgram(
        vs, ps, {"the vertex shader does not compile: ", "the pixel shader does not compile: ", "the shaders do not link: "},
        error, [](unsigned unlinked) {
            // Attribute bindings take effect only when a program is linked, so they are made in
            // this callback, while the program is still unlinked. A layout qualifier in the
            // shader's own source wins over them.
            for (GLuint i = 0; i < 5; ++i)
                glBindAttribLocation(unlinked, i, ATTRIBUTES[i]);
            // A program that draws meshes reads their normals, weights and bone indices here.
            glBindAttribLocation(unlinked, CONTENT_NORMAL, "aNormal");
            glBindAttribLocation(unlinked, CONTENT_WEIGHTS, "aWeights");
            glBindAttribLocation(unlinked, CONTENT_BONE_INDICES, "aBoneIndices");
        });
    if (!name)
        return nullptr;
    auto made = new GLProgram;
    made->name = name;
    // Stage 0 is the vertex list and stage 1 the pixel list. A uniform named in both gets two
    // slots with one location; the pixel slot comes later, so its value is the one that stays
    // after the uploads.
    for (int stage = 0; stage < 2; ++stage)
        for (const ShaderUniform& u : stage == 0 ? program.vertexUniforms : program.pixelUniforms)
        {
            GLProgram::Slot slot;
            slot.location = glGetUniformLocation(name, u.name.c_str());
            slot.uniform = u;
            slot.pixel = stage == 1;
            // A uniform the compiler dropped (unused) has no location and needs nothing.
            if (slot.location >= 0)
                made->slots.push_back(slot);
        }
    made->worldViewProj = glGetUniformLocation(name, "uDeviceWorldViewProj");
    made->texture0 = glGetUniformLocation(name, "uDeviceTexture0");
    return made;
}

// Components of a type per register (matrices: per column register).
int componentsOf(const std::string& type)
{
    if (type == "vec2" || type == "ivec2" || type == "mat2" || type == "mat2x2")
        return 2;
    if (type == "vec3" || type == "ivec3" || type == "mat3" || type == "mat3x3")
        return 3;
    if (type == "vec4" || type == "ivec4" || type == "mat4" || type == "mat4x4")
        return 4;
    return 1;
}

// Gives the first unit of the sampler's kind; uploadSlot adds the stage number to it.
int textureUnitOf(const std::string& type)
{
    if (type == "sampler3D")
        return UNIT_3D;
    if (type == "samplerCube")
        return UNIT_CUBE;
    return UNIT_2D;
}

// Writes one uniform from its register file. The glUniform calls act on the program in use, so
// useContentProgram makes the program current first.
void uploadSlot(const GLProgram::Slot& slot, const float* file, int fileRegisters)
{
    const ShaderUniform& u = slot.uniform;
    // A sampler takes nothing from the register file: its register number is the texture stage it
    // reads.
    if (u.sampler)
    {
        std::vector<GLint> units(size_t(u.arraySize));
        // Elements of a sampler array take consecutive stages. Those past the end share the last
        // one, so a unit of another kind is not reached by counting on.
        for (int i = 0; i < u.arraySize; ++i)
            units[size_t(i)] = textureUnitOf(u.type) + std::min(u.reg + i, TEXTURE_STAGES - 1);
        glUniform1iv(slot.location, u.arraySize, units.data());
        return;
    }
    if (u.reg + u.registers > fileRegisters)
        return;   // beyond the register file: left as the shader's default
    // A register is four floats, so register 3 starts at float 12 of the file.
    const float* r = file + size_t(u.reg) * 4;
    const int n = componentsOf(u.type);
    // A mat4 array of 2 over 8 registers gives 4 registers an element. The division needs an
    // arraySize of at least 1.
    const int perElement = u.registers / u.arraySize;   // registers of one element
    // GL expects the values without gaps, while each register has four floats. For a vec3 array of
    // 2, floats 0, 1, 2 and 4, 5, 6 are taken, and 3 and 7 are left out.
    std::vector<float> packed;
    for (int e = 0; e < u.arraySize; ++e)
        for (int k = 0; k < perElement; ++k)
            for (int c = 0; c < n; ++c)
                packed.push_back(r[size_t(e * perElement + k) * 4 + size_t(c)]);
    const std::string& t = u.type;
    if (t == "mat4" || t == "mat4x4")
        glUniformMatrix4fv(slot.location, u.arraySize, GL_FALSE, packed.data());
    else if (t == "mat3" || t == "mat3x3")
        glUniformMatrix3fv(slot.location, u.arraySize, GL_FALSE, packed.data());
    else if (t == "mat2" || t == "mat2x2")
        glUniformMatrix2fv(slot.location, u.arraySize, GL_FALSE, packed.data());
    else if (t == "int" || t == "bool" || t.rfind("ivec", 0) == 0 || t.rfind("bvec", 0) == 0)
    {
        // The registers hold floats even for integer uniforms. The conversion cuts off the
        // fraction, so 2.9 arrives as 2.
        std::vector<GLint> ints(packed.begin(), packed.end());
        if (n == 1)
            glUniform1iv(slot.location, u.arraySize, ints.data());
        else if (n == 2)
            glUniform2iv(slot.location, u.arraySize, ints.data());
        else if (n == 3)
            glUniform3iv(slot.location, u.arraySize, ints.data());
        else
            glUniform4iv(slot.location, u.arraySize, ints.data());
    }
    else if (n == 1)
        glUniform1fv(slot.location, u.arraySize, packed.data());
    else if (n == 2)
        glUniform2fv(slot.location, u.arraySize, packed.data());
    else if (n == 3)
        glUniform3fv(slot.location, u.arraySize, packed.data());
    else
        glUniform4fv(slot.location, u.arraySize, packed.data());
}

} // namespace

// Links at most once: a linked program returns true at once, and a refused one returns false
// without a new compile and with error left untouched. Only CheckShaderProgram clears the refusal.
bool RenderDeviceImpl::linkShaderProgram(ShaderProgramGLSL* program, std::string& error)
{
    if (program->deviceProgram)
        return true;
    if (program->refused)
        return false;
    FlushBatch();
    GLProgram* made = link(*program, error);
    if (!made)
    {
        program->refused = true;
        return false;
    }
    program->deviceProgram = made;
    shaderPrograms.insert(program);
    return true;
}

// Builds the program afresh, even if it was linked or refused before. True from the early return
// means only that nothing was checked, not that the shaders compile.
bool RenderDeviceImpl::CheckShaderProgram(ShaderProgramGLSL* program, std::string& error)
{
    // Another thread (the resource loader) leaves it to the first use on the main thread.
    if (!program || !context || !OnMainThread())
        return true;
    // Both the old device program and the refusal must go first, since linkShaderProgram returns
    // early on either.
    freeShaderProgram(program);
    program->refused = false;
    return linkShaderProgram(program, error);
}

// Links ahead of the first use. Where that is not possible yet, it does nothing and
// SetShaderProgram links later.
void RenderDeviceImpl::CreateShaderProgram(ShaderProgram* program)
{
    auto* glsl = dynamic_cast<ShaderProgramGLSL*>(program);
    if (!glsl || !context || !OnMainThread())
        return;
    std::string error;
    if (!glsl->refused && !linkShaderProgram(glsl, error))
        logError("Shader", error);
}

// Frees the device side only. The entry in shaderPrograms is left to the callers, because
// releaseShaderPrograms calls this while it walks that set.
void RenderDeviceImpl::freeShaderProgram(ShaderProgramGLSL* program)
{
    if (GLProgram* gl = glProgramOf(program))
    {
        if (context)
        {
            FlushBatch();
            // GL may hand out a deleted name again. If usedProgram kept the old one,
            // useContentProgram could take a new program for the current one and skip
            // glUseProgram.
            if (usedProgram == gl->name)
            {
                glUseProgram(0);
                usedProgram = 0;
            }
            glDeleteProgram(gl->name);
        }
        delete gl;
        program->deviceProgram = nullptr;
    }
}

void RenderDeviceImpl::DestroyShaderProgram(ShaderProgram* program)
{
    auto* glsl = dynamic_cast<ShaderProgramGLSL*>(program);
    if (!glsl)
        return;
    // The next draw looks up currentShader, so it must not keep pointing at a program that is
    // being destroyed.
    if (currentShader == glsl)
    {
        stateChanging();
        currentShader = nullptr;
    }
    freeShaderProgram(glsl);
    shaderPrograms.erase(glsl);
}

// The ShaderProgramGLSL objects stay alive without a device program, so SetShaderProgram can link
// them again. The current program is forgotten and has to be set anew.
void RenderDeviceImpl::releaseShaderPrograms()
{
    currentShader = nullptr;
    for (ShaderProgramGLSL* program : shaderPrograms)
        freeShaderProgram(program);
    shaderPrograms.clear();
}

void RenderDeviceImpl::SetShaderProgram(ShaderProgram* program)
{
    stateChanging();
    draw.dirty = true;
    auto* glsl = dynamic_cast<ShaderProgramGLSL*>(program);
    if (!glsl)
    {
        currentShader = nullptr;
        return;
    }
    // The first use links a program that was not linked before. The refused flag keeps a broken
    // one from being compiled and logged at each call.
    if (!glsl->deviceProgram && context && OnMainThread() && !glsl->refused)
    {
        std::string error;
        if (!linkShaderProgram(glsl, error))
            logError("Shader", error);
    }
    // A program that could not be made is skipped: drawing goes on with what was set before.
    if (glsl->deviceProgram)
        currentShader = glsl;
}

ShaderProgram* RenderDeviceImpl::GetShaderProgram() { return currentShader; }

// Copies whole registers only: 10 floats fill 2 registers and the last 2 floats are dropped. A
// range that does not fit is refused as a whole, not cut short.
void RenderDeviceImpl::setConstants(std::vector<float>& file, int reg, const float* data, int floatCount)
{
    const int registers = floatCount / 4;
    if (!data || reg < 0 || registers <= 0 || size_t(reg + registers) * 4 > file.size())
        return;
    // The registers are read only when useContentProgram uploads them, so the change is announced
    // before the old values are overwritten.
    stateChanging();
    std::copy(data, data + size_t(registers) * 4, file.begin() + std::ptrdiff_t(reg) * 4);
}

void RenderDeviceImpl::SetVertexShaderConstants(int reg, const float* data, int floatCount)
{
    setConstants(vertexRegisters, reg, data, floatCount);
}

void RenderDeviceImpl::SetPixelShaderConstants(int reg, const float* data, int floatCount)
{
    setConstants(pixelRegisters, reg, data, floatCount);
}

// Prepares the current content program for a draw; false means that none is set. All its slots are
// uploaded each time, because the registers may have changed since this program was last used.
bool RenderDeviceImpl::useContentProgram()
{
    GLProgram* gl = glProgramOf(currentShader);
    if (!gl)
        return false;
    if (usedProgram != gl->name)
    {
        glUseProgram(gl->name);
        usedProgram = gl->name;
    }
    // Content shaders write no clip distances.
    for (int i = 0; i < enabledClipDistances; ++i)
        glDisable(GLenum(GL_CLIP_DISTANCE0 + i));
    enabledClipDistances = 0;
    draw.dirty = true;
    for (const GLProgram::Slot& slot : gl->slots)
        uploadSlot(slot, slot.pixel ? pixelRegisters.data() : vertexRegisters.data(),
                   int((slot.pixel ? pixelRegisters.size() : vertexRegisters.size()) / 4));
    if (gl->worldViewProj >= 0)
    {
        // World is applied first and projection last, the same order in which UnprojectPoint
        // combines the captured matrices.
        const math::Matrix4 m = transforms.world * (transforms.view * transforms.projection);
        glUniformMatrix4fv(gl->worldViewProj, 1, GL_FALSE, m.data());
    }
    if (gl->texture0 >= 0)
        glUniform1i(gl->texture0, UNIT_2D);
    return true;
}

} // namespace Render
