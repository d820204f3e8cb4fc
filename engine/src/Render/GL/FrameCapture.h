#pragma once
// What the GL device drew in a frame, as the GPU saw it: every draw's corners (position, colour,
// first texture coordinate), the picture at stage 0, the blend and the transform to clip space.
// The scene benchmarks fill one while they time the engine's frame and draw the same quads again
// by bare GL, to learn what those pixels cost at least. Costs the device nothing when unset.
#include "math/Matrix4.h"
#include "math/Vertex2D.h"

#include <vector>

namespace Render {

struct CapturedDraw
{
    unsigned texture = 0;         // GL name of the 2-D texture at stage 0, 0 for none
    unsigned textureVersion = 0;  // changes when the texture's pixels were written again (atlas pages)
    bool blending = true;
    int blendMode = 0;            // a BlendMode
    math::Matrix4 toClip;         // position × toClip is the clip-space corner
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;   // y from the top
    bool scissored = false;
    unsigned clipPlanes = 0;
    bool toTarget = false;        // drawn into a render target, not the window
    bool contentProgram = false;  // drawn by a content shader program
    bool quads = true;            // corners four by four; otherwise triangles three by three
    int first = 0;                // first corner in FrameCapture::corners
    int count = 0;                // corners
};

struct FrameCapture
{
    std::vector<CapturedDraw> draws;
    std::vector<Vertex2D> corners;
    int uncaptured = 0;           // draws of another kind (lines, meshes): left out, counted

    void clear()
    {
        draws.clear();
        corners.clear();
        uncaptured = 0;
    }
};

} // namespace Render
