#pragma once
// A soft object (type "Deformation"): vertical mouse strokes in its push rectangle ("rect_x",
// "rect_y", "rect_w", "rect_h", else its picture's rectangle; also its whole hit area) squash or
// stretch it on a 3 x 3 grid, and it springs back (motion::Squash with "AddV", "trenie",
// "minScale" and "maxScale"). Without limits its scale is held at 0.
#include "Render/DistortionGrid.h"
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"
#include "SceneObjects/MotionSupport.h"

class ISpyDef : public ISpyPurchase
{
public:
    ISpyDef(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;
    bool HitTest(const IPoint& p) override { return rect.Contains(p); }

    const motion::Squash& getSquash() const { return squash; }
    const Render::DistortionGrid& getGrid() const { return grid; }

private:
    motion::Squash squash;
    motion::Squash::Settings settings;
    bool over = false;
    motion::MouseSteps mouse;
    IRect rect;
    Render::DistortionGrid grid;
};
