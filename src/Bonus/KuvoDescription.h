#pragma once
// The tool-tip text of a more-games icon or button: one centred line per "line" child of a
// "Description" element (attribute "font"), all as wide as the widest.
#include <rapidxml.hpp>
#include <memory>
#include <string>
#include <vector>

class TText;
namespace Render {
class Texture;
}

// A picture a more-games icon or button loads from its own path: released from the device with it.
struct KuvoTextureRelease
{
    void operator()(Render::Texture* texture) const;
};
using KuvoOwnedTexture = std::unique_ptr<Render::Texture, KuvoTextureRelease>;
// Loaded from the path and uploaded (its pixels freed).
KuvoOwnedTexture LoadKuvoTexture(const std::string& path);

// Null, logged, without a "Description".
std::unique_ptr<TText> ReadKuvoDescription(const rapidxml::xml_node<char>* owner, const std::string& where);
// Opens one of the links, each equally likely; nothing without links.
void OpenRandomKuvoLink(const std::vector<std::string>& links);
