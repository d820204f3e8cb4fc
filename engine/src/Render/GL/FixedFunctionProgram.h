#pragma once
// One of the device's GLSL programs that stand in for the fixed-function pipeline: a program
// specialised for one ProgramKey, or the general one (see ProgramSource.h for both). It keeps the
// values it last gave each of its uniforms and sends only the ones that changed.
#include "Render/GL/DrawState.h"
#include "math/Matrix4.h"

#include <array>
#include <string>
#include <vector>

namespace Render {

// Vertex attribute locations of every vertex format.
enum VertexAttribute : unsigned
{
    ATTRIB_POSITION = 0,
    ATTRIB_COLOUR = 1,
    ATTRIB_TEXCOORD0 = 2,
    ATTRIB_TEXCOORD1 = 3,
    ATTRIB_TEXCOORD2 = 4,
};

class FixedFunctionProgram
{
public:
    FixedFunctionProgram() = default;
    ~FixedFunctionProgram();
    FixedFunctionProgram(const FixedFunctionProgram&) = delete;
    FixedFunctionProgram& operator=(const FixedFunctionProgram&) = delete;

    // Compiles and links; false with the driver's text in error when it refuses.
    bool create(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
    void destroy();
    bool isValid() const { return program != 0; }
    unsigned name() const { return program; }

    // Uniforms; each is sent only when its value differs from the one the program holds.
    void setTransforms(const math::Matrix4& world, const math::Matrix4& view, const math::Matrix4& projection);
    void setTextureMatrices(const std::array<math::Matrix4, 8>& matrices);
    // perspective: the projection is a perspective one, so per-pixel fog reads eye depth.
    void setState(const DrawState& state, bool perspective);

    // Uniform sends so far (tests of the change tracking).
    int uniformUploads() const { return uploads; }

private:
    struct Slot
    {
        int location = -1;
        std::vector<float> floats;
        std::vector<int> ints;
    };
    // True (and the value kept) when the slot exists and the value is new to it.
    static bool changed(Slot& slot, const float* values, std::size_t count);
    static bool changed(Slot& slot, const int* values, std::size_t count);
    void setFloats(Slot& slot, const float* values, std::size_t count, int vectorSize);
    void setMatrices(Slot& slot, const float* values, int count);
    void setInts(Slot& slot, const int* values, std::size_t count);
    void setGeneralState(const DrawState& state);

    unsigned program = 0;
    int uploads = 0;
    Slot world, view, viewProj, worldViewProj, textureMatrices;
    Slot textureFactor, alphaRef, fog, fogColour, clipPlanes;
    // The general program's choices.
    Slot texTransform, stageKind, colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    Slot fogMode, fogPerVertex, clipPlaneCount;
};

// Packed 0xAARRGGBB as four floats red, green, blue, alpha in 0..1.
std::array<float, 4> unpackColour(uint32_t argb);

} // namespace Render
