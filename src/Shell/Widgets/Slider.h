#pragma once
// The game's horizontal slider ("Slider" in layer files; option screens use it for volumes): a
// track, a filled part that grows with the value, a draggable knob and a glow that rises while
// the pointer is over it. A press on it or a move of the dragged knob posts Message(name, percent);
// scripts move it silently with "SetPos" (percent as text) and ask "GetPos" (rounded percent as
// text). Its travel runs from "limitOffsets" min to max; without a "max", from min over the filled
// picture's width.
#include "GUI/Widget.h"

class Slider : public GUI::Widget
{
public:
    Slider(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    int getPos() const { return pos; }
    int getMin() const { return min; }
    int getMax() const { return max; }
    int getRange() const { return range; }
    float getGlow() const { return glow; }
    bool isHovered() const { return hovered; }
    bool isDragging() const { return dragging; }
    // (pos - min) / range; 0 for a slider without a range, which has no value to report.
    float value() const;

private:
    std::string what() const { return "Slider " + name; }
    void readElement(const TiXmlElement* child);
    void readTextures(const TiXmlElement* state);
    void report() const;
    IPoint knobPoint() const;
    // Each part is drawn in the widget colour, then once more additively under the glow.
    void drawTwice(::Render::Texture* texture, const IPoint& at, float scaleX);

    int min = 0;
    int max = 0;
    int pos = 0;
    int range = 0;
    bool maxGiven = false; // "limitOffsets" gave "max"
    IPoint manipulatorOffset;
    float glow = 0.0f;
    ::Render::Texture* activeTexture = nullptr;
    ::Render::Texture* inactiveTexture = nullptr;
    ::Render::Texture* manipulatorTexture = nullptr;
    float glowMax = 0.3f;
    float glowSpeed = 1.0f;
    IRect manipulatorRect;
    IPoint mouse;
    bool hovered = false;
    bool dragging = false;
};
