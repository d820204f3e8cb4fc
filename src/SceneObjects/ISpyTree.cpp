/*
 * Sways a picture by bending a grid two vertices wide. Update advances the time, gets the turn
 * from swayAt and gives each vertex the offset from rowOffset; DrawPicture then draws the texture
 * through that grid.
 */
#include "SceneObjects/ISpyTree.h"

#include "Render/Texture.h"
#include "SceneObjects/MotionLaws.h"
#include "SceneObjects/MotionSupport.h"
#include "math/MathUtils.h"

#include <cmath>

ISpyTree::ISpyTree(rapidxml::xml_node<char>* node, ISpyField* owner)
    : ISpyPurchase(node, owner), width(ISpyItem::pictureWidth()), height(ISpyItem::pictureHeight()), grid(2, kRows, true)
{
    motion::layGridOver(grid, texture);
}

// The slower sine swells and fades the quicker one, whose period is about 7.9 seconds. The product
// starts at 0, so the tree begins upright.
float ISpyTree::swayAt(float t)
{
    return 3.0f * std::sin(0.8f * t + 0.3234f) * std::sin(0.34f * 0.8f * t);
}

FPoint ISpyTree::rowOffset(int row, int side, float degrees) const
{
    const FPoint centre(static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f);
    // The top corner is used whatever the row; only the weight below tells the rows apart.
    const FPoint d = FPoint(side == 0 ? 0.0f : static_cast<float>(width), static_cast<float>(height)) - centre;
    const FPoint moved = d.Rotated(degrees * math::PI / 180.0f) - d;
    const float g = motion::treeRowWeight(row);
    return FPoint(moved.x * g, moved.y * g);
}

void ISpyTree::Update(float dt)
{
    ISpyPurchase::Update(dt);
    time += dt;
    const float a = swayAt(time);
    for (int r = 0; r < kRows; ++r)
        for (int side = 0; side < 2; ++side)
        {
            const FPoint d = rowOffset(r, side, a);
            // Offsets count from the rest position, so they replace the last ones and never add
            // up.
            grid.setVertexOffset(side, r, d.x, d.y, Render::DistortionGrid::FROM_REST);
        }
}

void ISpyTree::DrawPicture()
{
    if (!texture)
        return;
    texture->Bind();
    grid.Draw();
}
