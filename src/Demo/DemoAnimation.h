#pragma once
// The demo screen's animation: shows a frame animation ("animation") or a streaming animation
// ("streaming") declared in the resources, by id, at the widget's position. It stands in until the
// game's own animated objects exist:
//
//     <DemoAnimation name="spin" animation="demo_spinner"><position x="40" y="40"/></DemoAnimation>
#include "GUI/Widget.h"

#include <memory>

namespace Render {
class Animation;
class StreamingAnimation;
} // namespace Render

namespace Demo {

class DemoAnimation : public GUI::Widget
{
public:
    DemoAnimation(const std::string& name, const TiXmlElement* element);

    void Update(float dt) override;
    void Draw() override;

private:
    std::shared_ptr<::Render::Animation> frames;
    std::shared_ptr<::Render::StreamingAnimation> stream;
};

} // namespace Demo
