/*
 * Loads a model from the binary or XML file its description names and sets the description's
 * placement as the model's base transform. Clones copy the loaded model, so neither the file nor
 * the description is read again.
 */
#include "Render/ModelAnimation.h"

#include "Core/Files/FileUtils.h"
#include "SceneGraph/BinaryContentProvider.h"
#include "SceneGraph/XmlContentProvider.h"
#include "Xml/Attributes.h"

namespace Render {

namespace {

math::Vector3 vectorOf(const ModelAnimation::Element* element)
{
    return math::Vector3(Xml::getFloatAttribute(element, "x"), Xml::getFloatAttribute(element, "y"),
                         Xml::getFloatAttribute(element, "z"));
}

} // namespace

ModelAnimation* ModelAnimation::Create(Element* element) { return new ModelAnimation(element); }

ModelAnimation::ModelAnimation(Element* element)
{
    const std::string path = Xml::getStringAttribute(element, "path");
    // The binary file is chosen by existence alone: if it exists but fails to load, the XML file
    // is not tried.
    if (Core::fileExists(path + ".bin"))
        model = SceneGraph::BinaryContentProvider().load(path + ".bin");
    else
        model = SceneGraph::XmlContentProvider().load(path);
    if (!model)
        return;
    // Scaled first, then rotated, then moved: the translation is not scaled.
    math::Matrix4 placement;
    // Each child is optional, and an absent one leaves out its step.
    if (Element* scaling = element->first_node("scaling"))
        placement = placement * math::Matrix4::scaling(vectorOf(scaling));
    if (Element* rotation = element->first_node("rotation"))
        placement = placement * math::Matrix4::rotation(vectorOf(rotation));
    if (Element* translation = element->first_node("translation"))
        placement = placement * math::Matrix4::translation(vectorOf(translation));
    model->setBaseTransform(placement);
}

ModelAnimation* ModelAnimation::clone() const
{
    // The typed empty pointer selects the model constructor; a plain nullptr would select the one
    // that takes an Element.
    if (!model)
        return new ModelAnimation(std::shared_ptr<SceneGraph::ModelNode>());
    return new ModelAnimation(std::static_pointer_cast<SceneGraph::ModelNode>(model->clone()));
}

} // namespace Render
