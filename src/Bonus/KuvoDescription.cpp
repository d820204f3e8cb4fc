/*
 * Serves the icons and buttons of the panel: it turns their XML text into a TText, picks a link to
 * open, and loads and frees pictures held by a unique_ptr with its own deleter. The text is built
 * by way of a temporary TinyXml element, because TText is constructed from one while the source is
 * rapidxml.
 */
#include "Bonus/KuvoDescription.h"

#include "Core/Util/Log.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/LinkOpener.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <algorithm>

std::unique_ptr<TText> ReadKuvoDescription(const rapidxml::xml_node<char>* owner, const std::string& where)
{
    const rapidxml::xml_node<char>* description = owner ? owner->first_node("Description") : nullptr;
    if (!description) {
        logError("MoreGames", where + " has no \"Description\"");
        return nullptr;
    }
    int width = 0;
    for (auto* line = description->first_node("line"); line; line = line->next_sibling("line"))
        width = std::max(width, Render::getStringWidthInFont(line->value(), Xml::getStringAttribute(line, "font", "")));
    // One centred line per "line", each in its font, all as wide as the widest.
    Xml::TiXmlElement lines("Description");
    for (auto* line = description->first_node("line"); line; line = line->next_sibling("line")) {
        Xml::TiXmlElement entry("line");
        entry.SetAttribute("width", width);
        entry.SetAttribute("font", Xml::getStringAttribute(line, "font", ""));
        entry.SetAttribute("align", "center");
        entry.InsertEndChild(Xml::TiXmlText(line->value()));
        lines.InsertEndChild(entry);
    }
    return std::make_unique<TText>(&lines);
}

void OpenRandomKuvoLink(const std::vector<std::string>& links)
{
    // An empty list has no index to pick.
    if (!links.empty())
        linkOpener().openWebLink(links[static_cast<std::size_t>(math::RandomIntRange(0, static_cast<int>(links.size())))]);
}

void KuvoTextureRelease::operator()(Render::Texture* texture) const
{
    // Release needs the object alive, so it precedes the delete.
    texture->Release();
    delete texture;
}

KuvoOwnedTexture LoadKuvoTexture(const std::string& path)
{
    KuvoOwnedTexture texture(new Render::Texture(path));
    texture->Upload(true);
    return texture;
}
