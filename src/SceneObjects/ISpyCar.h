#pragma once
// A car that trembles while the mouse is over it (type "Car"): its picture turns about its centre
// by a tenth of the trembling angle (motion::Tremble with "ampMax" and "freq"), which it keeps in
// the base's swingAngle for its loose parts ("CarChild"). A car without both settings is logged and
// stands still.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"

class ISpyCar : public ISpyPurchase
{
public:
    ISpyCar(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override { over = HitTest(p); }

    const motion::Tremble& getTremble() const { return tremble; }

private:
    bool over = false;
    motion::Tremble tremble;
    float ampMax = 0.0f;
    float freq = 0.0f;
    bool trembles = false;
};
