#pragma once
// A bone's texture items by name and the cross-fade between the one shown before and the one
// shown now.
#include "Anim/Skeletal/TextureCrossFade.h"

#include <map>
#include <memory>
#include <string>

class BoneTexture;

class TextureChanger
{
public:
    // Adds an item under the name; a name already taken keeps its first item (false).
    bool addItem(const std::string& name, std::shared_ptr<BoneTexture> item);
    std::shared_ptr<BoneTexture> findItem(const std::string& name) const;
    bool empty() const { return items.empty(); }
    std::size_t size() const { return items.size(); }

    // Shows the named item, fading from the one shown now over duration seconds. A particle
    // item restarts its effect on every call; asking for the item already shown does not restart
    // the fade. A name without an item is ignored.
    void ChangeTexture(const std::string& name, float duration);
    void Update(float dt);
    void Draw() const;

    const std::string& getCurrentName() const { return currentName; }
    const TextureCrossFade& getCrossFade() const { return fade; }

private:
    std::map<std::string, std::shared_ptr<BoneTexture>> items;
    std::string currentName;
    TextureCrossFade fade;
};
