#pragma once
// GLSL 3.30 text of the device's fixed-function programs. The specialised program of a key holds
// only what the key asks for, with no branch on a uniform for anything the key fixes. The general
// program evaluates every stage, operation, argument, sampler kind, fog kind and clip plane from
// uniforms; it draws when a driver refuses a specialised program, and it is the reference the
// specialised ones are tested against, so both spell every calculation the same way.
//
// Uniforms (the same names in both, absent where a program has no use for them):
//   uWorld, uView, uViewProj, uTexMatrix[8]: row-major matrices handed over untransposed.
//   uTextureFactor, uFogColour: colours as red, green, blue, alpha in 0..1.
//   uAlphaRef (int): the alpha test passes alpha × 255 ≥ reference.
//   uFog: start, end, density, and 1 when the projection makes per-pixel fog use w (eye depth)
//         instead of the depth-buffer z.
//   uClipPlanes[6]: world-space planes.
//   uTex2D<i>, uTex3D<i>, uCube<i>: the samplers of stage i, on the units of ProgramKey.h.
// The general program adds int arrays uTexTransform, uStageKind, uColorOp, uColorArg1, uColorArg2,
// uAlphaOp, uAlphaArg1, uAlphaArg2 and ints uFogMode, uFogPerVertex, uClipPlaneCount.
#include "Render/GL/ProgramKey.h"

#include <string>

namespace Render {

std::string vertexSourceOf(const ProgramKey& key);
std::string fragmentSourceOf(const ProgramKey& key);

std::string generalVertexSource();
std::string generalFragmentSource();

// For the mesh programs, so 3-D and 2-D fog agree: "float fogFactor(int mode, float d)" (needs
// uFog), and the per-pixel distance that table fog reads.
std::string fogFactorSource();
const char* pixelFogDistance();

} // namespace Render
