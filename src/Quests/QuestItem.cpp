#include "Quests/QuestItem.h"

#include "Core/Util/Log.h"
#include "Estate/SceneTextures.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace Quest {

void Item::Ward::Draw()
{
    if (texture)
        texture->DrawAtPoint(IPoint(static_cast<int>(x), static_cast<int>(y)));
}

IRect Item::Ward::GetRect()
{
    const IRect size = texture ? texture->getBitmapRect() : IRect();
    return IRect(static_cast<int>(x), static_cast<int>(y), size.width, size.height);
}

Item::Item(const TiXmlElement& element) : name(Xml::getStringAttribute(&element, "name")), ward(name)
{
    ward.x = Xml::getFloatAttribute(&element, "x");
    ward.y = Xml::getFloatAttribute(&element, "y");
    ward.texID = Xml::getStringAttribute(&element, "texture");
    ward.texture = getSceneTexture(ward.texID);
    ward.yBound = Xml::getFloatAttribute(&element, "y_bound");
    visible = Xml::getStringAttribute(&element, "visible") != "false";
    scene = Xml::getStringAttribute(&element, "scene", "Hall");
}

std::map<std::string, std::unique_ptr<Item>>& permanentItems()
{
    static std::map<std::string, std::unique_ptr<Item>> items;
    return items;
}

void LoadGlobalItems(const std::string& file)
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(file)) {
        logError("Quest items: \"" + file + "\" could not be read; no permanent items");
        return;
    }
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* global = root ? root->FirstChildElement("global") : nullptr;
    for (const TiXmlElement* element = global ? global->FirstChildElement("item") : nullptr; element;
         element = element->NextSiblingElement("item")) {
        auto item = std::make_unique<Item>(*element);
        // Only a permanent item has a home; the others belong to a running quest.
        if (element->Attribute("permanent")) {
            item->permanent = true;
            const std::string key = item->name;
            permanentItems()[key] = std::move(item);
        }
    }
}

} // namespace Quest
