/*
 * Loads a model resource by its id, starts one of its animations in a loop and draws its meshes
 * under one directional light over the 2-D screen. The constructor finds everything; Update moves
 * the animation on, and Draw places the model, switches the device to lit 3-D drawing and switches
 * it back afterwards. When the model cannot be found the resource stays empty, and Update and Draw
 * do nothing.
 */
#include "Demo/DemoModel.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/ModelAnimation.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/ShaderProgram.h"
#include "SceneGraph/Animation.h"
#include "SceneGraph/Light.h"
#include "SceneGraph/ModelNode.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace Demo {

DemoModel::DemoModel(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    const std::string id = element ? Xml::getStringAttribute(element, "model") : "";
    scale = element ? Xml::getFloatAttribute(element, "scale", 1.0f) : 1.0f;
    resource = Core::ResourceManagerImpl::instance().getModelAnimation(id);
    if (!resource || !resource->getModel())
    {
        logError("DemoModel", "No model \"" + id + "\"");
        // Update and Draw test only the resource, so one that came without a model must be dropped
        // here too.
        resource.reset();
        return;
    }
    const std::string animationName = element ? Xml::getStringAttribute(element, "animation") : "";
    if (auto animation = resource->getModel()->getAnimation(animationName))
    {
        animation->setLoopMode(SceneGraph::Animation::LOOP_REPEAT);
        animation->play();
    }
    // From the upper left, in front of the screen; a little ambient so the far side is not black.
    light = std::make_shared<SceneGraph::Light>(SceneGraph::Light::DIRECTIONAL);
    light->direction = math::Vector3(0.4f, -0.5f, 0.77f);
    light->ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    light->specular = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::string shader = element ? Xml::getStringAttribute(element, "shader") : "";
    if (!shader.empty())
        program = Core::ResourceManagerImpl::instance().getShader(shader);   // logs an unknown id
    logMessage("DemoModel: " + id + " plays \"" + animationName + "\"" +
               (program ? " drawn by \"" + shader + "\"" : std::string()));
}

DemoModel::~DemoModel() = default;

void DemoModel::Update(float dt)
{
    if (resource)
        resource->getModel()->update(dt);
}

void DemoModel::Draw()
{
    if (!resource)
        return;
    // The scale stands before the translation, so the position is not multiplied by it: with scale
    // 40 and x 150, the model's point x = 1 lands at 190.
    SceneGraph::ModelNode& model = *resource->getModel();
    Render::RenderDeviceInterface& device = *Render::device;
    // Placed in the widget's frame: the layer's own transform stays underneath.
    model.setBaseTransform(math::Matrix4::scaling(scale, scale, scale) *
                           math::Matrix4::translation(float(position.x), float(position.y), 0.0f) *
                           device.GetWorldMatrix());
    // A step of zero leaves the animation's time where it is, yet runs the model's update after
    // its base transform has changed.
    model.update(0.0f);
    const bool lighting = device.IsLightingEnabled();
    device.EnableLighting(true);
    device.AddLight(light);
    device.EnableDepth(true);
    device.ClearDepth();
    // The arm has no texture: whatever the 2-D drawing left bound must not tint it.
    device.EnableTexturing(false);
    if (program)
        program->Bind();
    for (const auto& entry : model.getMeshNodes())
        entry.second->draw();
    if (program)
        program->Unbind();
    // Texturing and depth go to fixed values, on and off; only lighting gets back what it had on
    // entry.
    device.EnableTexturing(true);
    device.EnableDepth(false);
    device.EnableLighting(lighting);
}

} // namespace Demo
