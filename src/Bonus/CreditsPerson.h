#pragma once
// A character of the credits screen played by streaming animations ("Anim" children of
// "AddParameters", each drawn at the "AnimShift" of the same index, scaled by "size", mirrored when
// "mirror" is "true"). The animations play one after the other at the object's own time scale: when
// one stops or loops back, the next takes over where it stands (after the last, the first).
// "ResetPerson" goes back to the first.
//
// A person needs one shift per animation and at least one animation; without them it is not usable
// and the credits screen leaves it out. An animation the resources do not hold is left out with its
// shift.
#include <memory>
#include <vector>

#include "Estate/GardenStaticTexture.h"
#include "math/IPoint.h"

namespace Render {
class StreamingAnimation;
}

class CreditsPerson : public GardenStaticTexture
{
public:
    CreditsPerson(const rapidxml::xml_node<char>& node, std::string name, float timeScale);
    ~CreditsPerson() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    // Why the person cannot be shown; empty when it can.
    const std::string& Unusable() const { return unusable; }

    std::vector<std::shared_ptr<Render::StreamingAnimation>> animations;
    std::vector<IPoint> shifts;
    float size = 1.0f;
    bool mirror = false;
    float timeScale = 0.0f;
    int current = 0;

private:
    std::string unusable;
};
