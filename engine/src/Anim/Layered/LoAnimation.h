#pragma once
// A frame animation of a layer, a copy of a declared animation resource:
//   <Animation name="bird" animation="DemoBird"/>
// Its resource is uploaded and released with the layer.
#include "Anim/Layered/LayerObject.h"

#include <memory>

namespace Render {
class Animation;
}

class LoAnimation : public LayerObject
{
public:
    explicit LoAnimation(const TiXmlElement* element);
    ~LoAnimation() override;

    void Draw() override;
    void Update(float dt) override;
    void Release() override;
    void Upload() override;

    Render::Animation* getAnimation() const { return animation.get(); }

private:
    std::shared_ptr<Render::Animation> animation;
    std::string animationId;
};
