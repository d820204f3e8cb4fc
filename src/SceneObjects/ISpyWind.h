#pragma once
// A plant in the wind (type "Wind"): its picture lies on a 20 x 20 grid whose inner rows wave with
// two sine waves ("scale_x_1", "scale_y_1", "scale_x_2", "scale_y_2": amplitudes and phases;
// "time_scale_1", "time_scale_2": speeds), its bottom and top rows and its right-hand column kept
// still, and the whole turns slowly about ("offset_rotate_x", "offset_rotate_y") by up to
// "amplitude_rotate" at "rotate_time_scale". Its whole texture rectangle is hit, transparent
// pixels included.
#include "Render/DistortionGrid.h"
#include "SceneObjects/ISpyPurchase.h"

class ISpyWind : public ISpyPurchase
{
public:
    static constexpr int kSide = 20;

    ISpyWind(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    bool HitTest(const IPoint& p) override;

    // The offset of the vertex (column j, row i) at times A and B.
    FPoint waveOffset(int column, int row, float a, float b) const;
    float getTurn() const { return turnAngle; }
    const Render::DistortionGrid& getGrid() const { return grid; }

private:
    float scaleX1 = 1.0f;
    float scaleY1 = 1.0f;
    float scaleX2 = 1.0f;
    float scaleY2 = 1.0f;
    Render::DistortionGrid grid;
    float time = 0.0f;
    float timeScale1 = 1.0f;
    float timeScale2 = 1.0f;
    float turnAngle = 0.0f;
    float amplitudeRotate = 0.0f;
    float rotateTimeScale = 1.0f;
    FPoint turnPivot;
};
