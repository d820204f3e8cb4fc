#pragma once
// The hall's floor ("HallGround"): a hall wall drawn turned about a pivot (the child "rotate": pivot
// "x", "y", "angle" in degrees) and revealed towards its "orient" ("toTop", "toBottom", "toLeft",
// anything else towards the right; "toBottom" without "rotate"). It lies under everything, so it
// counts as under the mouse at every point of the screen.
#include "Hall/HallWall.h"
#include "math/Vector3.h"

class HallGround : public HallWall
{
public:
    HallGround(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void DrawAppearing() override;
    void DrawHighlighted(float time) override;
    void DrawBlinking() override;
    // Under the mouse for every point with both coordinates above 0.
    void MouseMove(const IPoint& pos) override;
    void WriteXml(TiXmlElement* element) override;

    math::Vector3 pivot;
    float angle = 0.0f;
    std::string orient = "toBottom";

private:
    // The floor's transform pushed: the pivot on the object's place, turned by −angle.
    void pushFloorTransform();
};
