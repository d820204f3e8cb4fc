#pragma once
// The demo screen's 3-D model: a model resource drawn at the widget's position, lit by one light
// (with a highlight where the material has a specular colour), playing one of its animations in a
// loop; with "shader", the content program of that id is bound while the model draws:
//
//     <DemoModel name="arm" model="demo_arm" animation="wave" scale="40"><position x="150" y="500"/></DemoModel>
//
// The model's units become "scale" logical pixels; its origin sits on the widget's position.
#include "GUI/Widget.h"

#include <memory>

namespace Render {
class ModelAnimation;
class ShaderProgram;
}
namespace SceneGraph {
class Light;
}

namespace Demo {

class DemoModel : public GUI::Widget
{
public:
    DemoModel(const std::string& name, const TiXmlElement* element);
    ~DemoModel() override;

    void Update(float dt) override;
    void Draw() override;

private:
    std::shared_ptr<Render::ModelAnimation> resource;
    std::shared_ptr<SceneGraph::Light> light;
    Render::ShaderProgram* program = nullptr;   // the resource manager's
    float scale = 1.0f;
};

} // namespace Demo
