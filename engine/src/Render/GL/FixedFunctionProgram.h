#pragma once
// The device's own GLSL program that stands in for the fixed-function pipeline: transforms, the
// texture-stage combiners, texture transforms, alpha test, fog and user clip planes. One program
// draws everything that has no shader program of its own; its uniforms follow DrawState.
#include "Render/GL/DrawState.h"
#include "math/Matrix4.h"

#include <array>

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

// Texture units: the 2-D texture of stage i is on unit i, a volume texture on 4 + i, a cube
// texture on 8 + i (GLSL forbids samplers of two kinds on one unit).
constexpr int UNIT_2D = 0;
constexpr int UNIT_3D = SHADER_STAGES;
constexpr int UNIT_CUBE = 2 * SHADER_STAGES;

class FixedFunctionProgram
{
public:
    // Compiles and links; false (and the log line written) when the driver refuses.
    bool create();
    void destroy();
    bool isValid() const { return program != 0; }
    void use();

    void setTransforms(const math::Matrix4& world, const math::Matrix4& view,
                       const math::Matrix4& projection);
    void setTextureMatrices(const std::array<math::Matrix4, 8>& matrices);
    void setState(const DrawState& state);

private:
    int location(const char* name) const;

    unsigned program = 0;
    int worldLocation = -1;
    int viewLocation = -1;
    int viewProjLocation = -1;
    int textureMatrixLocation = -1;
    int texTransformLocation = -1;
    int stageKindLocation = -1;
    int colorOpLocation = -1;
    int colorArg1Location = -1;
    int colorArg2Location = -1;
    int alphaOpLocation = -1;
    int alphaArg1Location = -1;
    int alphaArg2Location = -1;
    int textureFactorLocation = -1;
    int alphaRefLocation = -1;
    int fogLocation = -1;          // mode (0 off), start, end, density
    int fogColourLocation = -1;
    int clipPlanesLocation = -1;
    int clipCountLocation = -1;
};

// Packed 0xAARRGGBB as four floats red, green, blue, alpha in 0..1.
std::array<float, 4> unpackColour(uint32_t argb);

} // namespace Render
