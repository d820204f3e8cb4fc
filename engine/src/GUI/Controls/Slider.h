#pragma once
// A horizontal or vertical track with a draggable manipulator ("Slider" in layer files), for volume
// settings and the like. Its position is reported as a percentage of the track: Message(name,
// percent) when a press on the track moves the manipulator there and on every move while the
// manipulator is dragged, Message(name, "up", percent) when the drag ends. Scripts set it with
// "SetPos" (percent) and ask "GetPos" (rounded percent as text).
#include "GUI/Buttons/SmoothTexture.h"
#include "GUI/Widget.h"

#include <memory>

namespace GUI {

class Slider : public Widget
{
public:
    Slider(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;

    int getValue() const { return value; }
    int getLength() const { return length; }
    // value / length × 100; 0 for a slider without a track length.
    float percentage() const;

private:
    void readElement(const TiXmlElement* child);
    void readStates(const TiXmlElement* state);
    // d along the slider's axis.
    IPoint along(int d) const { return vertical ? IPoint(0, d) : IPoint(d, 0); }
    int axisOf(const IPoint& p) const { return vertical ? p.y : p.x; }
    IRect manipulatorArea() const;
    IRect trackArea() const;
    void look(::Render::Texture* picture);
    void report() const;

    bool vertical = false;
    int value = 0;
    int valueAtPress = 0;
    int length = 0;
    int fullLength = 0;
    int limitMin = 0;
    int limitMax = 0;
    IPoint manipulatorOffset;
    ::Render::Texture* activeTexture = nullptr;
    ::Render::Texture* inactiveTexture = nullptr;
    ::Render::Texture* manipulatorTexture = nullptr;
    ::Render::Texture* manipulatorActiveTexture = nullptr;
    ::Render::Texture* manipulatorPressedTexture = nullptr;
    ::Render::Texture* manipulatorShadowTexture = nullptr;
    std::unique_ptr<SmoothTexture> smooth;
    IRect manipulatorRect;
    std::string mouseDownSample;
    std::string mouseUpSample;
    bool trackPressed = false;
};

} // namespace GUI
