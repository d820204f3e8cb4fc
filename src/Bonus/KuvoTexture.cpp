/*
 * Draws one texture from the resource manager at the item's position; an element without a
 * "textureId" leaves the pointer null, and Draw then shows nothing.
 */
#include "Bonus/KuvoTexture.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

KuvoTexture::KuvoTexture(GUI::Widget* owner, const rapidxml::xml_node<char>* element) : KuvoBaseItem(owner, element)
{
    const std::string id = Xml::getStringAttribute(element, "textureId", "");
    if (!id.empty())
        texture = Core::ResourceManagerImpl::instance().getTexture(id, true);
}

void KuvoTexture::Draw()
{
    if (texture)
        texture->DrawAtPoint(IPoint(x, y));
}
