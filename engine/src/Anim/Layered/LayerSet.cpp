/*
 * Builds layers from XML, shows them to Lua as nested tables, and passes drawing and updating down
 * to them in file order. Load has to come before Publish: the tables list only the layers and
 * objects present at that moment.
 */
#include "Anim/Layered/LayerSet.h"

#include "Core/App/Application.h"
#include "Core/Util/Log.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

#include <lua.hpp>

namespace {

LayerObject* defaultFactory(TiXmlElement* element)
{
    if (Core::application)
        return Core::application->CreateLayerObject(element);
    return makeLayerObject(element);
}

} // namespace

void LayerSet::Load(TiXmlElement* element, const ObjectFactory& factory)
{
    if (!element)
        return;
    name = Xml::getStringAttribute(element, "name");
    for (TiXmlElement* layerElement = element->FirstChildElement("Layer"); layerElement;
         layerElement = layerElement->NextSiblingElement("Layer")) {
        auto layer = std::make_unique<AnimLayer>();
        layer->name = Xml::getStringAttribute(layerElement, "name");
        for (TiXmlElement* child = layerElement->FirstChildElement(); child; child = child->NextSiblingElement()) {
            LayerObject* object = factory ? factory(child) : defaultFactory(child);
            if (!object) {
                Core::Log::instance().error("LayerSet",
                                            "layer \"" + layer->name + "\": element \"" + child->ValueStr()
                                                + "\" of unknown type or without \"name\" is skipped");
                continue;
            }
            // The layer's unique_ptr takes over the raw pointer here, so a factory must return an
            // object that nothing else owns.
            layer->objects.emplace_back(object);
        }
        layers.push_back(std::move(layer));
    }
}

void LayerSet::Publish(lua_State* L)
{
    if (!L || name.empty())
        return;
    lua_newtable(L);
    for (const auto& layer : layers) {
        lua_newtable(L);
        Lua::pushReference(L, *layer);
        lua_setfield(L, -2, "layer");
        for (const auto& object : layer->objects) {
            Lua::pushReference(L, *object);
            lua_setfield(L, -2, object->name.c_str());
        }
        // This pops the inner table and leaves the outer one on top for the next layer. A later
        // layer of the same name replaces the earlier one here, while getLayer finds the first.
        lua_setfield(L, -2, layer->name.c_str());
    }
    lua_setglobal(L, name.c_str());
}

void LayerSet::Draw()
{
    for (const auto& layer : layers) {
        // Syncing comes before drawing, so a layer that has just been shown is uploaded in the
        // frame that first draws it.
        layer->SyncResources();
        layer->Draw();
    }
}

void LayerSet::Update(float dt)
{
    for (const auto& layer : layers)
        layer->Update(dt);
}

AnimLayer* LayerSet::getLayer(const std::string& layerName) const
{
    for (const auto& layer : layers)
        if (layer->name == layerName)
            return layer.get();
    return nullptr;
}
