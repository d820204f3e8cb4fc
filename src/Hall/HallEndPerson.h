#pragma once
// A guest dancing at the end-of-game celebration: streaming animations ("Anim" children of
// "AddParameters", each drawn at the "AnimShift" of the same index, scaled by "size" and mirrored
// when "mirror" is "true"). Animation 0 is the guest's idle loop; each time it ends a random one
// (0 included) plays once, and after that animation 0 again. The guest takes no message.
//
// Without "AddParameters" or without any "Anim" the guest is inert: it draws nothing. An animation
// the resources do not hold is left out (the resource manager reports it).
#include <memory>
#include <vector>

#include "Estate/GardenStaticTexture.h"
#include "math/IPoint.h"

namespace Render {
class StreamingAnimation;
}

class HallEndPerson : public GardenStaticTexture
{
public:
    struct Dance
    {
        std::shared_ptr<Render::StreamingAnimation> animation;
        IPoint shift;
    };

    HallEndPerson(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    // The current animation; when it has stopped, the next one is chosen and started.
    void Update(float dt) override;
    void AcceptMessage(const Message&) override {}
    void WriteXml(TiXmlElement* element) override;

    bool IsInert() const { return inert; }

    std::vector<Dance> dances;
    // Every "Anim" name and "AnimShift" as read, written back as they came.
    std::vector<std::string> animationNames;
    std::vector<IPoint> shifts;
    float size = 1.0f;
    bool mirror = false;
    int current = 0;

private:
    void startCurrent();
    bool inert = false;
};
