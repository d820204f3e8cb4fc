#pragma once
// The more-games panel's try-more button: a hand button "KuvoButton" at (408, 49) in a frame, with a
// tool tip, that opens one of its web links at random when clicked.
#include "Bonus/KuvoBaseItem.h"
#include "Bonus/KuvoDescription.h"

#include <memory>
#include <string>
#include <vector>

class HandButtonWithBlick;
class MyToolTip;
class TText;
namespace Render {
class Texture;
}

class KuvoButton : public KuvoBaseItem
{
public:
    KuvoButton(GUI::Widget* owner, const rapidxml::xml_node<char>* element);
    ~KuvoButton() override;

    // False when the element lacked its "Textures" or "Description" (the button is then dropped).
    bool isComplete() const { return handButton && description; }

    void Draw() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    bool IsHovered() const override;

    std::vector<std::string> links;
    bool pressed = false;

private:
    std::vector<KuvoOwnedTexture> pictures;
    std::unique_ptr<HandButtonWithBlick> handButton;
    std::unique_ptr<TText> description;
    std::unique_ptr<MyToolTip> toolTip;
    Render::Texture* frame = nullptr;
};
