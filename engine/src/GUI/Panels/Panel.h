#pragma once
// One picture ("Panel" in layer files), optionally mirrored left to right, that takes presses only
// on its opaque pixels. Scripts change it with "SetTexture" (texture id) and
// "SetTextureFlippedHor" (integer ≠ 0 mirrors). The game derives its in-game menu panel from it.
#include "GUI/Widget.h"

namespace GUI {

class Panel : public Widget
{
public:
    Panel(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    ::Render::Texture* getTexture() const { return texture; }
    bool isFlippedHor() const { return flippedHor; }

protected:
    // The picture becomes the input mask and gives the widget its size.
    void useTexture(::Render::Texture* picture);
    bool opaqueAt(const IPoint& point);

    ::Render::Texture* texture = nullptr;
    bool flippedHor = false;
};

} // namespace GUI
