#pragma once
// The photo pickup (type "PhotoHint"): clicked, it flies to the middle of the scene's top, sends
// its flash effect 0.6 s before it arrives and then starts the photo ("PhotoHint" queued for the
// layer "ISpyField": the flash and the photo timer).
#include "SceneObjects/HintPickup.h"

class ISpyItemPhotoHint : public HintPickup
{
public:
    ISpyItemPhotoHint(rapidxml::xml_node<char>* node, ISpyField* field);

    bool OnClick(const IPoint& point) override;
    bool hasSentAfterEffect() const { return afterEffectSent; }

protected:
    void tellTutorial() override;
    std::vector<math::Vector3> flightKeys(const math::Vector3& p0) override;
    float flightAngle() const override;
    void beforeArrival() override;
    void arrive() override;

private:
    bool afterEffectSent = false;
};
