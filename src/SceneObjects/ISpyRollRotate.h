#pragma once
// A findable ball (type "RollRotate"): a mouse sweep across it rolls it along its track
// (RollingTrack) and it turns as a whole by the distance it rolled over its "Radius" (default 20);
// the highlight "blick" stays over it unturned. Children ride along without turning.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/RollingTrack.h"

class ISpyRollRotate : public ISpyPurchase
{
public:
    ISpyRollRotate(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    bool HitTest(const IPoint& p) override;
    IPoint GetStartPosition() const override { return GetPosition(); }
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    math::Vector3 TransformChildPoint(FPoint point, bool withRotation) override;
    IPoint GetPosition() const override;

    const RollingTrack& getTrack() const { return track; }
    // The ball's turn in degrees about (0, 0, −1) for the distance it has rolled.
    float rollTurn() const;

protected:
    // The ball turned by its roll and then by tilt, with the highlight over it.
    void drawBall(float tilt);

    RollingTrack track;
    float radius = 20.0f;
    Render::Texture* blick = nullptr;
};
