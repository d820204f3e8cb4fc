/*
 * Finds texture items by name and turns a change of name into a new cross-fade, which Update
 * advances and Draw paints.
 */
#include "Anim/Skeletal/TextureChanger.h"

#include "Anim/Skeletal/BoneTexture.h"

bool TextureChanger::addItem(const std::string& name, std::shared_ptr<BoneTexture> item)
{
    // A null item is refused, so a null from findItem means the name is unknown.
    return item && items.emplace(name, std::move(item)).second;
}

std::shared_ptr<BoneTexture> TextureChanger::findItem(const std::string& name) const
{
    auto found = items.find(name);
    return found == items.end() ? nullptr : found->second;
}

void TextureChanger::ChangeTexture(const std::string& name, float duration)
{
    std::shared_ptr<BoneTexture> item = findItem(name);
    if (!item)
        return;
    item->Restart();
    if (name == currentName)
        return;
    currentName = name;
    // The first change has nothing to fade from, so oldItem stays null.
    if (fade.newItem)
        fade.oldItem = fade.newItem;
    fade.newItem = item;
    fade.elapsed = 0.0f;
    fade.duration = duration;
}

void TextureChanger::Update(float dt)
{
    fade.Update(dt);
}

void TextureChanger::Draw() const
{
    fade.Draw();
}
