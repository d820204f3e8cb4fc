#pragma once
// A findable object on wheels (type "Roll"): a mouse sweep across it rolls it along its track
// (RollingTrack) and its wheels ("koleso" children) turn by the distance it rolled; "vibration"
// and "vibration_scale" shake it up and down as it goes. Children ride along without turning.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/RollWheel.h"
#include "SceneObjects/RollingTrack.h"

#include <vector>

class ISpyRoll : public ISpyPurchase
{
public:
    ISpyRoll(rapidxml::xml_node<char>* node, ISpyField* field);
    ~ISpyRoll() override;

    void DrawPicture() override;
    bool HitTest(const IPoint& p) override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    math::Vector3 TransformChildPoint(FPoint point, bool withRotation) override;
    IPoint GetPosition() const override;

    const RollingTrack& getTrack() const { return track; }
    const std::vector<RollWheel>& getWheels() const { return wheels; }
    float getVibrationOffset() const { return vibrationOffset; }

protected:
    std::vector<RollWheel> wheels;
    RollingTrack track;
    float vibration = 0.0f;
    float vibrationOffset = 0.0f;
    float vibrationScale = 1.0f;
};
