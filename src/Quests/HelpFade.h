#pragma once
// One hint window of the help overlay: a framed text with optional pictures around it and arrows
// pointing away from it. It pops in over 0.3 seconds from half size, overshooting to 1.1, with its
// alpha rising, and after "Hide" pops out the same way backwards and is finished.
//
// Layout: the frame's margins around the text (left 25, right 25, lower 0, upper 40) grow by the
// tallest "up" and "down" pictures and the widest "right" picture; the window is at least 59 high,
// then at least "minWidth" wide. The pop pivot is the centre before the minimum width applies.
#include "Core/App/Message.h"
#include "Quests/HelpArrow.h"
#include "Quests/HelpImage.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

#include <rapidxml.hpp>

#include <vector>

class TText;
namespace Render {
class Texture;
}

class HelpFade
{
public:
    static constexpr float kPopTime = 0.3f;
    // The nine-patch borders of "#HelpWindow"; lower and upper together are the least height.
    static constexpr int kBorderLeft = 28;
    static constexpr int kBorderRight = 30;
    static constexpr int kBorderLower = 29;
    static constexpr int kBorderUpper = 30;
    static constexpr int kLeastHeight = kBorderLower + kBorderUpper;

    struct Margins {
        int left = 0;
        int right = 0;
        int lower = 0;
        int upper = 0;
    };

    HelpFade();
    // A "HelpFade" element: "minWidth", "textId", "pos" ("x" and "y", both or neither), "image"
    // and "arrow" children.
    explicit HelpFade(const rapidxml::xml_node<char>* element);
    virtual ~HelpFade() = default;
    HelpFade(const HelpFade&) = default;
    HelpFade& operator=(const HelpFade&) = default;

    virtual void Draw();
    virtual void Update(float dt);
    virtual void MouseMove(const IPoint&) {}
    // A step never takes the mouse.
    virtual bool HitTest(const IPoint&) { return false; }
    virtual void MouseUp(const IPoint&) {}
    // "Hide", "Init", "SetTextId" (data: the text id), "SetPos" ("Pos" in the variables).
    virtual void AcceptMessage(const Message& message);

    // Sizes the window round its text; nothing without a text.
    void Layout();

    bool hasText() const { return text != nullptr; }
    TText* getText() const { return text; }
    const IPoint& getPosition() const { return position; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const IPoint& getPivot() const { return pivot; }
    const Margins& getMargins() const { return margins; }
    float getScale() const { return scale; }
    float getAlpha() const { return alpha; }
    bool isHiding() const { return hiding; }
    bool isFinished() const { return finished; }
    float getTime() const { return time; }
    const std::vector<HelpImage>& getImages() const { return images; }
    const std::vector<HelpArrow>& getArrows() const { return arrows; }

private:
    void setTextId(const std::string& id);
    void scaleAboutPivot() const;
    void drawFrame() const;
    void drawText() const;

    std::vector<HelpImage> images;
    std::vector<HelpArrow> arrows;
    Render::Texture* windowTexture = nullptr;
    IPoint position {-1, -1};
    int width = 0;
    int height = -1;
    int minWidth = 0;
    float time = 0.0f;
    SplinePath<float> pop;
    IPoint pivot;
    bool hiding = false;
    float hideStart = -1.0f;
    float scale = 1.0f;
    float alpha = 0.0f;
    bool finished = false;
    Margins margins;
    TText* text = nullptr; // the resource manager's
};
