#pragma once
// A cloud (type "Cloud", not findable): it drifts on a wide arc of radius "heightBegin".."heightEnd"
// about the point (512, −"heightDown") of its frame, from "angleBegin" to "angleEnd" degrees, then
// starts again a little before angleBegin ("scale": a factor on the first pass's speed). A cloud
// without its four required settings is logged and stays where it is.
#include "SceneObjects/ISpyItem.h"
#include "SceneObjects/MotionLaws.h"

class ISpyCloud : public ISpyItem
{
public:
    // The x of the orbit's centre in the cloud's frame, whatever the scene's width.
    static constexpr float kPivotX = 512.0f;

    ISpyCloud(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    // A cloud cannot be found, so no customer orders it.
    bool CanBeOrdered() const override { return false; }

    const motion::CloudOrbit& getOrbit() const { return orbit; }
    bool drifts() const { return drifting; }

private:
    motion::CloudOrbit orbit;
    motion::CloudOrbit::Settings settings;
    bool drifting = false;
};
