/*
 * Turns a layer's XML element into a drawable object, choosing the class by the element's tag.
 */
#include "Anim/Layered/LayerObject.h"

#include "Anim/Layered/LoAnimation.h"
#include "Anim/Layered/LoEffect.h"
#include "Anim/Layered/LoSymbol.h"
#include "Anim/Layered/LoTexture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

LayerObject* makeLayerObject(const TiXmlElement* element)
{
    if (!element || !Xml::hasAttribute(element, "name"))
        return nullptr;
    const std::string& kind = element->ValueStr();
    LayerObject* object = nullptr;
    if (kind == "Texture")
        object = new LoTexture(element);
    else if (kind == "Effect")
        object = new LoEffect(element);
    else if (kind == "Animation")
        object = new LoAnimation(element);
    else if (kind == "Symbol")
        object = new LoSymbol(element);
    // The name is set after construction, so the constructors cannot use it; an unmatched tag
    // leaves the pointer null and is not touched.
    if (object)
        object->name = Xml::getStringAttribute(element, "name");
    return object;
}
