#pragma once
// The engine's shader program (see ShaderProgram.h for the GLSL convention): the shaders' sources,
// kept for the life of the program so that the device can make its program again, and the two
// register tables. The GL objects belong to the device (deviceProgram).
#include "Render/ShaderProgram.h"

#include <rapidxml.hpp>

#include <map>
#include <string>
#include <vector>

namespace Render {

// A uniform of a shader's source and the registers the convention gives it.
struct ShaderUniform
{
    std::string name;
    std::string type;    // GLSL type name
    int arraySize = 1;
    int reg = 0;         // first register (texture stage for samplers)
    int registers = 1;   // registers taken (0 for samplers)
    bool sampler = false;
};

// The uniforms a GLSL source declares, with their registers (the device's own names left out).
std::vector<ShaderUniform> assignShaderRegisters(const std::string& source);

// The device's program made from a ShaderProgramGLSL; only the device looks inside.
class DeviceProgram
{
public:
    virtual ~DeviceProgram() = default;
};

class ShaderProgramGLSL : public ShaderProgram
{
public:
    // The resource factory's creator for an item of the "Shaders" section: the program of the
    // element's register tables and its "vs" and "ps" files, or null (nothing kept) when they do
    // not load.
    static ShaderProgramGLSL* Create(const rapidxml::xml_node<char>* element);
    // Reads "VSParam" and "PSParam" children ("name", "register") in document order.
    explicit ShaderProgramGLSL(const rapidxml::xml_node<char>* element);
    ~ShaderProgramGLSL() override;
    ShaderProgramGLSL(const ShaderProgramGLSL&) = delete;
    ShaderProgramGLSL& operator=(const ShaderProgramGLSL&) = delete;

    bool Compile(const std::string& vsPath, const std::string& psPath) override;
    void Create() override;
    void Destroy() override;
    void Bind() override;
    void Unbind() override;
    void SetVertexConstant(const std::string& name, const float* data, int floatCount) override;
    bool HasVertexConstant(const std::string& name) override;
    void SetPixelConstant(const std::string& name, const float* data, int floatCount) override;
    bool HasPixelConstant(const std::string& name) override;
    int GetPixelRegister(const std::string& name) override;

    // Compiles from sources given directly (tests, tools); the same rules as Compile.
    bool CompileSources(const std::string& vertexSource, const std::string& pixelSource);

    std::string vertexSource;   // empty: the device's own vertex shader
    std::string pixelSource;
    std::vector<ShaderUniform> vertexUniforms;
    std::vector<ShaderUniform> pixelUniforms;
    std::map<std::string, int> vertexConstants;
    std::map<std::string, int> pixelConstants;
    DeviceProgram* deviceProgram = nullptr;
    // The device refused the sources (the reason was logged): it never tries them again.
    bool refused = false;
};

} // namespace Render
