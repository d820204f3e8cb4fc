/*
 * Bends a picture by moving the vertices of a grid and turns the bent result about a pivot. Update
 * advances the time and derives the vertex offsets and the turn from its total; DrawPicture only
 * shows the state Update left. The grid is laid over the texture once, in the constructor.
 */
#include "SceneObjects/ISpyWind.h"

#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/MotionSupport.h"
#include "SceneObjects/SceneObjectAttributes.h"

#include <cmath>

ISpyWind::ISpyWind(rapidxml::xml_node<char>* node, ISpyField* owner)
    : ISpyPurchase(node, owner), grid(kSide, kSide, true)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    scaleX1 = sceneattr::number(attributes, "scale_x_1", 1.0f);
    scaleY1 = sceneattr::number(attributes, "scale_y_1", 1.0f);
    scaleX2 = sceneattr::number(attributes, "scale_x_2", 1.0f);
    scaleY2 = sceneattr::number(attributes, "scale_y_2", 1.0f);
    timeScale1 = sceneattr::number(attributes, "time_scale_1", 1.0f);
    timeScale2 = sceneattr::number(attributes, "time_scale_2", 1.0f);
    amplitudeRotate = sceneattr::number(attributes, "amplitude_rotate", 0.0f);
    rotateTimeScale = sceneattr::number(attributes, "rotate_time_scale", 1.0f);
    turnPivot = motion::pointPair(attributes, "offset_rotate_x", "offset_rotate_y");
    motion::layGridOver(grid, texture);
}

FPoint ISpyWind::waveOffset(int column, int row, float a, float b) const
{
    // Vertices with the same row + column share g and move alike, so the waves run along the
    // diagonals: row 3, column 5 and row 4, column 4 both give 4.
    const float g = static_cast<float>(row + column) / 2.0f;
    const float h = g + 1.5f * a;
    return FPoint(1.1f * scaleX1 * std::cos(h) + 8.1f * scaleX2 * std::sin(g - 0.05f * b + scaleX1),
                  1.1f * scaleY1 * std::sin(h) + scaleY2 * std::sin(scaleY1 + 0.23f - 0.01f * b));
}

void ISpyWind::Update(float dt)
{
    ISpyPurchase::Update(dt);
    time += dt;
    const float a = time * timeScale1;
    const float b = time * timeScale2;
    for (int i = 1; i < kSide - 1; ++i)
        for (int j = 0; j < kSide - 1; ++j)
        {
            const FPoint d = waveOffset(j, i, a, b);
            // The offset is the whole displacement for this moment, hence measured from rest;
            // added to the last one it would pile up frame by frame.
            grid.setVertexOffset(j, i, d.x, d.y, Render::DistortionGrid::FROM_REST);
        }
    const float r = rotateTimeScale * time;
    // The bracket stays within 3 either way, which bounds the turn at three times amplitudeRotate.
    turnAngle = (std::sin(r + scaleY1) - 2.0f * std::sin(0.53f * r + scaleX1)) * amplitudeRotate;
}

bool ISpyWind::HitTest(const IPoint& p)
{
    if (texture)
    {
        const IRect whole = texture->getTextureRect();
        const int qx = p.x - position.x;
        const int qy = p.y - position.y;
        // Points with qx or qy of exactly 0 are left to the base test.
        if (qx > 0 && qy > 0 && qx < whole.width && qy < whole.height)
            return true;
    }
    return ISpyPurchase::HitTest(p);
}

void ISpyWind::DrawPicture()
{
    if (!texture)
        return;
    motion::pushTurnAbout(turnPivot, turnAngle);
    texture->Bind();
    grid.Draw();
    Render::device->PopMatrix();
}
