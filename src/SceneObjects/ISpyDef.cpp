/*
 * Turns mouse strokes into a vertical squash of the picture. MouseMove records whether the mouse
 * is over the push rectangle and how it moved, Update feeds that to the squash and bends the grid,
 * and DrawPicture draws the grid in place of the plain picture.
 */
#include "SceneObjects/ISpyDef.h"

#include "Render/Texture.h"
#include "SceneObjects/SceneObjectAttributes.h"

ISpyDef::ISpyDef(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner), grid(3, 3, true)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    settings.addV = sceneattr::number(attributes, "AddV", 1.0f);
    settings.trenie = sceneattr::number(attributes, "trenie", 0.05f);
    settings.minScale = sceneattr::number(attributes, "minScale", 0.0f);
    settings.maxScale = sceneattr::number(attributes, "maxScale", 0.0f);
    rect = motion::pushRect(attributes,
                            IRect(position.x, position.y, ISpyItem::pictureWidth(), ISpyItem::pictureHeight()));
    if (texture)
        grid.setRect(texture->getBitmapRect(), 0.0f, 1.0f, 0.0f, 1.0f);
}

void ISpyDef::MouseMove(const IPoint& p)
{
    ISpyPurchase::MouseMove(p);
    over = HitTest(p);
    mouse.follow(p, over, 1);
}

void ISpyDef::Update(float dt)
{
    ISpyPurchase::Update(dt);
    squash.step(over, mouse.stepY(), settings, dt);
    if (!texture)
        return;
    // Row 0 stays put and higher rows move further. With a height of 90 and a scale of 0.8, rows 1
    // and 2 shift by 0.2 * 30 = 6 and 12; at scale 1 nothing moves.
    const float third = static_cast<float>(texture->getTextureRect().height) / 3.0f;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.setVertexOffset(c, r, 0.0f, (1.0f - squash.s) * third * static_cast<float>(r),
                                 Render::DistortionGrid::FROM_REST);
}

void ISpyDef::DrawPicture()
{
    if (!texture)
        return;
    texture->Bind();
    grid.Draw();
}
