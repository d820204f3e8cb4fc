#pragma once
// A lamp of the hall (the lanterns are lamps too): a body with a flickering light drawn additively
// over it. A click, "LightOn" or "LightOff" switches it (the light glows up or down in a third of a
// second, with the sample "LightOn" both ways); "Shift" moves it to "posEnd": at once with "now",
// else after 2 s in a one-second hop with a 15-unit arc, and only when x changes. The lamp is
// drawn, hit and measured at (x, y) − posBase, so that (x, y) names its foot. "IsOn" answers "Yes"
// or "No".
#include "Estate/GardenStaticTexture.h"

class HallLamp : public GardenStaticTexture
{
public:
    HallLamp(const rapidxml::xml_node<char>& node, std::string name);

    void Draw() override;
    void DrawAppearing() override;
    void DrawHighlighted(float sceneTime) override;
    void DrawBlinking() override;
    void Update(float dt) override;
    bool MouseDown(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    IRect GetRect() override;
    // "LightOn", "LightOff" and "Shift"; nothing else (not even the base's messages).
    void AcceptMessage(const Message& message) override;
    Message QueryState(const Message& message) override;
    void WriteXml(TiXmlElement* element) override;

    static constexpr float kGlowSpeed = 3.0f;
    static constexpr float kHopDelay = 2.0f;
    static constexpr float kIdle = -10.0f;

    float localTimeScale = 1.0f;
    IPoint posBase;
    std::string texUpID;
    Render::Texture* texUp = nullptr;   // the resource manager's
    IPoint posUp;
    bool lit = false;
    float glow = 0.0f;
    FPoint hopStart;
    FPoint hopTarget;
    float hopTimer = kIdle;

private:
    void switchLight(bool on);
    void updateHop(float dt);
    // The world moved to the drawn body's corner.
    void pushBody();
};
