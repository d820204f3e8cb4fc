/*
 * Adds a sway to the rolling ball: Update works out the tilt from the track's speed, and
 * DrawPicture passes it to the inherited drawBall.
 */
#include "SceneObjects/ISpyRollRotateWater.h"

#include "SceneObjects/SceneObjectAttributes.h"

ISpyRollRotateWater::ISpyRollRotateWater(rapidxml::xml_node<char>* node, ISpyField* owner)
    : ISpyRollRotate(node, owner)
{
    const sceneattr::Node* attributes = sceneattr::attributesOf(node);
    speedScale = sceneattr::number(attributes, "speed_scale", speedScale);
    pathScale = sceneattr::number(attributes, "path_scale", pathScale);
}

void ISpyRollRotateWater::Update(float dt)
{
    ISpyRollRotate::Update(dt);
    // Runs after the base update, which steps the track whose speed is read here.
    sway.step(track.law.speed, speedScale, pathScale, dt);
}

void ISpyRollRotateWater::DrawPicture()
{
    drawBall(sway.swayAngle);
}
