#pragma once
// A ball floating in water (type "RollRotateWater"): it rolls like "RollRotate" and also tilts as
// it goes (motion::WaterSway): the tilt follows its rolling speed at the rate "speed_scale" a
// second, scaled by "path_scale", and settles back once the ball rests.
#include "SceneObjects/ISpyRollRotate.h"
#include "SceneObjects/RollingLaws.h"

class ISpyRollRotateWater : public ISpyRollRotate
{
public:
    ISpyRollRotateWater(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;

    const motion::WaterSway& getSway() const { return sway; }

private:
    motion::WaterSway sway;
    float speedScale = 1.0f;
    float pathScale = 1.0f;
};
