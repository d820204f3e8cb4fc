#pragma once
// Small drawing steps shared by the level's desk pictures (clock, money, customers, hearts).
#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/Vector3.h"

#include <string>

namespace leveldraw {

// The desk's pictures are drawn with bilinear filtering.
inline Render::Texture* picture(const std::string& id)
{
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

// Saves the world transform and puts it back at the end of the scope.
class MatrixScope
{
public:
    MatrixScope()
    {
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
    }
    ~MatrixScope()
    {
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PopMatrix();
    }
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;
};

inline void translate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }
inline void scale(float s) { Render::device->Scale(s, s, 1.0f); }
// Degrees about the z axis; positive turns counter-clockwise (y up).
inline void rotate(float degrees) { Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), degrees); }

// The texture with its centre on the origin (halves truncated); nothing without one.
inline void drawCentered(Render::Texture* texture)
{
    if (texture)
        texture->Draw(-texture->width / 2, -texture->height / 2);
}

inline void drawAt(Render::Texture* texture, const IPoint& p)
{
    if (texture)
        texture->Draw(p.x, p.y);
}

} // namespace leveldraw
