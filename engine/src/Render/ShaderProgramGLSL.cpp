#include "Render/ShaderProgramGLSL.h"

#include "Core/Files/FileStream.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/RenderDeviceInterface.h"

#include <algorithm>
#include <memory>
#include <cctype>

namespace Render {

namespace {

// The source without comments, so that a commented-out uniform takes no register.
std::string withoutComments(const std::string& source)
{
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
    {
        if (source.compare(i, 2, "//") == 0)
        {
            while (i < source.size() && source[i] != '\n')
                ++i;
            out += '\n';
        }
        else if (source.compare(i, 2, "/*") == 0)
        {
            const std::size_t end = source.find("*/", i + 2);
            i = end == std::string::npos ? source.size() : end + 1;
            out += ' ';
        }
        else
            out += source[i];
    }
    return out;
}

int registersOf(const std::string& type)
{
    if (type == "mat2" || type == "mat2x2")
        return 2;
    if (type == "mat3" || type == "mat3x3")
        return 3;
    if (type == "mat4" || type == "mat4x4")
        return 4;
    return 1;
}

bool isSampler(const std::string& type) { return type.rfind("sampler", 0) == 0; }

std::string readSource(const std::string& path)
{
    Core::FileStream file(path, Core::FileStream::DiskOnly{});
    std::string text;
    if (!file.isOpen() || file.size() == 0)
        return text;
    text.resize(file.size());
    text.resize(file.read(text.data(), text.size()));
    return text;
}

int constantRegister(std::map<std::string, int>& table, const std::string& name)
{
    // Looked up with insertion, as callers test with Has... first.
    return table[name];
}

} // namespace

std::vector<ShaderUniform> assignShaderRegisters(const std::string& source)
{
    // A small scanner rather than a regular expression: sources are content, and a backtracking
    // matcher can be driven into deep recursion by a long enough line.
    const std::string text = withoutComments(source);
    std::size_t at = 0;
    auto skipSpace = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    };
    auto word = [&] {
        skipSpace();
        const std::size_t begin = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            ++at;
        return text.substr(begin, at - begin);
    };
    auto isWordChar = [&](std::size_t i) {
        return i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_');
    };
    std::vector<ShaderUniform> uniforms;
    int nextRegister = 0;
    int nextStage = 0;
    for (std::size_t found = text.find("uniform"); found != std::string::npos; found = text.find("uniform", at))
    {
        at = found + 7;
        if ((found > 0 && isWordChar(found - 1)) || isWordChar(at))
            continue;   // part of a longer name
        std::string type = word();
        if (type == "lowp" || type == "mediump" || type == "highp")
            type = word();
        if (type.empty())
            continue;
        // Names, each with an optional array size, up to the semicolon.
        while (true)
        {
            ShaderUniform u;
            u.name = word();
            if (u.name.empty())
                break;
            u.type = type;
            skipSpace();
            if (at < text.size() && text[at] == '[')
            {
                const std::size_t close = text.find(']', at);
                if (close == std::string::npos)
                    break;
                u.arraySize = std::clamp(ParseInt(text.substr(at + 1, close - at - 1).c_str()), 1, 256);
                at = close + 1;
                skipSpace();
            }
            if (u.name.rfind("uDevice", 0) != 0)
            {
                u.sampler = isSampler(type);
                if (u.sampler)
                {
                    u.reg = nextStage;
                    u.registers = 0;
                    nextStage += u.arraySize;
                }
                else
                {
                    u.reg = nextRegister;
                    u.registers = registersOf(type) * u.arraySize;
                    nextRegister += u.registers;
                }
                uniforms.push_back(u);
            }
            if (at < text.size() && text[at] == ',')
            {
                ++at;
                continue;
            }
            break;
        }
    }
    return uniforms;
}

ShaderProgramGLSL::ShaderProgramGLSL(const rapidxml::xml_node<char>* element)
{
    if (!element)
        return;
    // Vertex parameters first, then pixel ones, each in document order; a later entry of the same
    // name overwrites.
    for (const char* kind : {"VSParam", "PSParam"})
    {
        std::map<std::string, int>& table = kind[0] == 'V' ? vertexConstants : pixelConstants;
        for (auto* param = element->first_node(kind); param; param = param->next_sibling(kind))
        {
            const auto* name = param->first_attribute("name");
            const auto* reg = param->first_attribute("register");
            table[name ? name->value() : ""] = reg ? ParseInt(reg->value()) : 0;
        }
    }
}

ShaderProgramGLSL::~ShaderProgramGLSL() { Destroy(); }

ShaderProgramGLSL* ShaderProgramGLSL::Create(const rapidxml::xml_node<char>* element)
{
    // Kept only when its shaders compile (or, read on another thread, can be read).
    auto program = std::make_unique<ShaderProgramGLSL>(element);
    const auto* vs = element ? element->first_attribute("vs") : nullptr;
    const auto* ps = element ? element->first_attribute("ps") : nullptr;
    if (!program->Compile(vs ? vs->value() : "", ps ? ps->value() : ""))
        return nullptr;
    return program.release();
}

bool ShaderProgramGLSL::Compile(const std::string& vsPath, const std::string& psPath)
{
    bool result = true;
    std::string vs, ps;
    for (int stage = 0; stage < 2; ++stage)
    {
        const std::string& path = stage == 0 ? vsPath : psPath;
        if (path.empty())
            continue;
        const bool supported = stage == 0 ? device->SupportsVertexShader(2, 0) : device->SupportsPixelShader(2, 0);
        if (!supported)
        {
            result = false;
            continue;
        }
        Core::Log::instance().write("Loading shader file " + path);
        std::string& source = stage == 0 ? vs : ps;
        source = readSource(path);
        Core::Log::instance().write("Compiling shader...");
        if (source.empty())
        {
            Core::Log::instance().write("Shader Failed!");
            logError("Shader", "The shader file " + path + " is missing or empty");
            result = false;
        }
    }
    if (!result)
        return false;
    return CompileSources(vs, ps);
}

bool ShaderProgramGLSL::CompileSources(const std::string& vs, const std::string& ps)
{
    vertexSource = vs;
    pixelSource = ps;
    vertexUniforms = assignShaderRegisters(vs);
    pixelUniforms = assignShaderRegisters(ps);
    for (const ShaderUniform& u : vertexUniforms)
        vertexConstants[u.name] = u.reg;
    for (const ShaderUniform& u : pixelUniforms)
        pixelConstants[u.name] = u.reg;
    refused = false;
    // Where the device can compile now (the main thread), the compiler has its say at once; a
    // program loaded on another thread is compiled at its first use.
    std::string error;
    if (!device->CheckShaderProgram(this, error))
    {
        Core::Log::instance().write("Shader Failed!");
        logError("Shader", error);
        refused = true;
        return false;
    }
    Core::Log::instance().write("Shader Successful!");
    return true;
}

void ShaderProgramGLSL::Create() { device->CreateShaderProgram(this); }
void ShaderProgramGLSL::Destroy() { device->DestroyShaderProgram(this); }
void ShaderProgramGLSL::Bind() { device->SetShaderProgram(this); }
void ShaderProgramGLSL::Unbind() { device->SetShaderProgram(nullptr); }

void ShaderProgramGLSL::SetVertexConstant(const std::string& name, const float* data, int floatCount)
{
    device->SetVertexShaderConstants(constantRegister(vertexConstants, name), data, floatCount);
}

bool ShaderProgramGLSL::HasVertexConstant(const std::string& name) { return vertexConstants.count(name) != 0; }

void ShaderProgramGLSL::SetPixelConstant(const std::string& name, const float* data, int floatCount)
{
    device->SetPixelShaderConstants(constantRegister(pixelConstants, name), data, floatCount);
}

bool ShaderProgramGLSL::HasPixelConstant(const std::string& name) { return pixelConstants.count(name) != 0; }

int ShaderProgramGLSL::GetPixelRegister(const std::string& name) { return constantRegister(pixelConstants, name); }

} // namespace Render
