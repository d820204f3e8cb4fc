#pragma once
// One of several pictures, chosen at random ("RandomTexture" in layer files): the element's
// "textures" child lists "texture" entries (id, x, y). "Rand" chooses again; in developer mode the
// key "r" steps to the next picture, to look at each in turn.
#include "GUI/Widget.h"

#include <utility>
#include <vector>

class RandomTexture : public GUI::Widget
{
public:
    RandomTexture(const std::string& name, const TiXmlElement* element);

    void AcceptMessage(const Message& message) override;
    void Draw() override;

    int getIndex() const { return index; }
    int getCount() const { return static_cast<int>(entries.size()); }

private:
    std::vector<std::pair<IPoint, ::Render::Texture*>> entries;
    int index = 0;
};
