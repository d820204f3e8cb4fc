#pragma once
// A content shader program: a vertex and a pixel shader in GLSL 3.30 read from files at load time,
// with tables from the shaders' constant names to their registers. Programs are resources (the
// "Shaders" section of a resource description); the render device makes, binds and frees them, and
// code that draws with them (the scene graph) sets their constants by name.
//
// The GLSL convention for content shaders:
// - Vertex inputs: layout(location = 0) vec3 aPosition, 1 vec4 aColour, 2 vec2 aTex0, 3 vec2 aTex1,
//   4 vec2 aTex2. Drawing a 3-D mesh, the inputs are the mesh vertex's: aPosition, aTex0 (u, v as
//   the vertex format stores them), vec3 aNormal, and for skinned formats vec4 aWeights and vec4
//   aBoneIndices (0..255 as floats); aColour is then the current colour. The scene graph sets the
//   constants "mModelViewProj" (world × view × projection), and for device skinning "mViewProj"
//   and "mBonesArray" (three rows a bone: the first three columns of its matrix, world included),
//   when the program has them; a pixel constant "diffuseTexture" names the material's stage.
//   A shader left out is replaced by the device's own: its vertex shader passes
//   vColour, vTex0, vTex1 on and places aPosition with uDeviceWorldViewProj; its pixel shader
//   writes texture(stage 0) × vColour.
// - Constant registers are assigned by the device, four floats each, in the order the uniforms are
//   declared, from register 0 in each of the two shaders: float, vecN, int and bool take one,
//   mat2, mat3 and mat4 two, three and four, an array its length times that. Samplers (sampler2D,
//   sampler3D, samplerCube, pixel shader) take the register of their texture stage: 0, 1, ... in
//   declaration order. Names that begin with "uDevice" are the device's own (uDeviceWorldViewProj:
//   the world, view and projection transforms) and take no register.
// - Matrices are set as the engine keeps them (row-major, row vectors, v × M); in GLSL, M * v.
#include <map>
#include <string>

namespace Render {

class ShaderProgram
{
public:
    virtual ~ShaderProgram() = default;
    // Reads the two files (an empty path leaves that shader out) and assigns the registers; false
    // when a file cannot be read or, where the device can compile here, a shader does not compile
    // (logged with the compiler's text).
    virtual bool Compile(const std::string& vsPath, const std::string& psPath) = 0;
    // The device's program (RenderDeviceInterface::CreateShaderProgram); Destroy frees it.
    virtual void Create() = 0;
    virtual void Destroy() = 0;
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    // Sets floatCount / 4 registers from the constant's register on; an unknown name takes
    // register 0 (test with Has... first).
    virtual void SetVertexConstant(const std::string& name, const float* data, int floatCount) = 0;
    virtual bool HasVertexConstant(const std::string& name) = 0;
    virtual void SetPixelConstant(const std::string& name, const float* data, int floatCount) = 0;
    virtual bool HasPixelConstant(const std::string& name) = 0;
    // Unknown names are entered with register 0.
    virtual int GetPixelRegister(const std::string& name) = 0;
    virtual int Reserved() { return 0; }
};

} // namespace Render
