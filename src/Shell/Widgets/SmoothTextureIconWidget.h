#pragma once
// A framed picture of the extras screen that lights up under the pointer: a grey veil over the first
// picture fades away while the pointer rests on it, and its pictures then follow one another each
// second, cross-fading; when the pointer leaves, the first picture and the veil come back.
//
// Element: <SmoothTextureIconWidget name=...> with <Pictures><Picture textureId=.../>...</Pictures>
// (one picture at least) and <BorderPos x=... y=.../> for the frame "ExtrasScreenSaverBorder".
#include "GUI/Widget.h"

#include <memory>
#include <vector>

namespace GUI {
class SmoothTexture;
}
namespace Render {
class Texture;
}

class SmoothTextureIconWidget : public GUI::Widget
{
public:
    static constexpr float kHighlightSpeed = 5.0f; // highlight per second
    static constexpr float kPictureTime = 1.0f;

    SmoothTextureIconWidget(const std::string& name, const TiXmlElement* element);
    ~SmoothTextureIconWidget() override;

    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;
    // "KeyPress" 114 (the key "r") in developer mode reloads the bonus screens' layer file.
    void AcceptMessage(const Message& message) override;

    int currentPicture() const { return current; }
    float getHighlight() const { return highlight; }
    bool isHovered() const { return hovered; }
    // The veil's alpha: 100 without highlight, none at full highlight.
    int veilAlpha() const;

private:
    void readPictures(const TiXmlElement* element);

    std::vector<Render::Texture*> pictures;
    int current = 0;
    std::unique_ptr<GUI::SmoothTexture> sprite;
    Render::Texture* border = nullptr;
    IPoint borderPosition;
    float highlight = 0.0f;
    float cycleTime = 0.0f;
    bool hovered = false;
};
