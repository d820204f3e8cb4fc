/*
 * Builds a ribbon along a curve through the added points and draws it as one triangle strip with a
 * bright band that can travel along it. AddPoint() fills the curves, Build() samples them into
 * pairs of vertices, and SetHighlight() then rewrites just the colours, so moving the band needs
 * no rebuild. Points added after Build() show up only when it is called again.
 */
#include "Shell/Drawing/SplineTrail.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/Vector3.h"

#include <cmath>

void SplineTrail::AddPoint(float x, float y, float width)
{
    xCurve.addKey(x);
    yCurve.addKey(y);
    widthCurve.addKey(width);
}

void SplineTrail::Build(int count, Render::Texture* texture)
{
    if (count < 1)
        count = 1;
    xCurve.CalculateGradient(false);
    yCurve.CalculateGradient(false);
    widthCurve.CalculateGradient(false);
    vertices.clear();
    // A ribbon of count pieces has count + 1 columns of two vertices: 4 pieces give 10 vertices
    // and 8 triangles.
    vertices.reserve(static_cast<std::size_t>(2 * (count + 1)));
    for (int b = 0; b <= count; ++b) {
        const float t = static_cast<float>(b) / static_cast<float>(count);
        const math::Vector3 point(xCurve.getGlobalFrame(t), yCurve.getGlobalFrame(t), 0.0f);
        const math::Vector3 tangent(xCurve.getGlobalGradient(t), yCurve.getGlobalGradient(t), 0.0f);
        // The cross product with the z axis turns the tangent a quarter turn in the plane: (1, 0)
        // gives (0, -1).
        math::Vector3 side = math::Vector3::Cross(tangent, math::Vector3(0.0f, 0.0f, 1.0f));
        // A standing point (two equal keys) has no direction: the ribbon pinches there.
        if (side.Length() > 0.0f)
            side.Normalize();
        // The width is laid off to both sides of the curve, so a key of 5 makes the ribbon 10
        // across.
        side = side * widthCurve.getGlobalFrame(t);
        FPoint outer(t, 0.0f);
        FPoint inner(t, 1.0f);
        if (texture) {
            texture->scaleUV(outer);
            texture->scaleUV(inner);
        }
        vertices.emplace_back(point.x + side.x, point.y + side.y, 0.0f, 0xFFFFFFFFu, outer.x, outer.y);
        vertices.emplace_back(point.x - side.x, point.y - side.y, 0.0f, 0xFFFFFFFFu, inner.x, inner.y);
    }
    triangleCount = 2 * count;
    segments = count;
    // Needs the vertices and segments set above. It replaces the opaque white with the band's
    // starting position, where the whole ribbon is transparent.
    SetHighlight(0.0f);
}

void SplineTrail::SetHighlight(float position)
{
    highlightPosition = position;
    const float w = highlightWidth;
    // The band's centre runs from −w to 1 + w as the position goes from 0 to 1.
    const float centre = (2.0f * w + 1.0f) * position - w;
    for (int i = 0; i <= segments; ++i) {
        const float distance = std::fabs(centre - static_cast<float>(i) / static_cast<float>(segments + 1));
        // Alpha falls evenly from 255 at the centre to 0 at highlightWidth away, which must not be
        // 0. With a width of 0.2 and position 0.5 the centre is 0.5, and a column 0.1 away gets
        // 127.
        const float level = 255.0f - distance * 255.0f / w;
        // Clamped before the cast, because converting a negative float to an unsigned integer is
        // undefined.
        const auto alpha = static_cast<std::uint32_t>(level > 0.0f ? level : 0.0f);
        SetColumnColor(i, (alpha << 24) | 0x00FFFFFFu);
    }
}

void SplineTrail::SetColumnColor(int index, std::uint32_t argb)
{
    const auto first = static_cast<std::size_t>(2 * index);
    if (index < 0 || first + 1 >= vertices.size())
        return;
    vertices[first].color = argb;
    vertices[first + 1].color = argb;
}

void SplineTrail::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || vertices.empty())
        return;
    const int mode = device->GetMatrixMode();
    device->SetMatrixMode(Render::MATRIX_TEXTURE0);
    // The shift is tied to the highlight position, so the texture slides along the ribbon as the
    // band moves.
    device->Translate(math::Vector3(-highlightPosition * textureShift, 0.0f, 0.0f));
    device->Scale(textureRepeat, 1.0f, 1.0f);
    Render::VertexArray strip;
    strip.primitiveCount = triangleCount;
    strip.vertices = vertices.data();
    device->DrawTriangleStripDepth(strip);
    // Must come while the texture matrix is still selected; otherwise the shift and repeat would
    // stay on for later drawing, and the caller's own matrix would be reset instead.
    device->LoadIdentity();
    device->SetMatrixMode(mode);
}
