/*
 * Looks up a texture by its id once, at construction, then draws it at the item's place and takes
 * the item's size from its bitmap. A missing id is logged and leaves the texture null.
 */
#include "Bonus/ExtrasTexture.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

ExtrasTexture::ExtrasTexture(GUI::Widget* owner, const rapidxml::xml_node<char>* element) : ExtrasItem(owner, element)
{
    const std::string id = Xml::getStringAttribute(element, "textureId", "");
    if (id.empty())
        logError("Bonus", "a texture item without \"textureId\" draws nothing");
    else
        texture = Core::ResourceManagerImpl::instance().getTexture(id, true);
}

void ExtrasTexture::Draw()
{
    if (texture)
        texture->DrawAtPoint(IPoint(x, y));
}

IRect ExtrasTexture::Bounds() const
{
    // Without a texture the place is still reported, with no size.
    if (!texture)
        return IRect(x, y, 0, 0);
    const IRect size = texture->getBitmapRect();
    return IRect(x, y, size.width, size.height);
}
