#pragma once
// The demo's house plan for the zoom into a room ("DemoHouseFade" in layer files, named "HouseFade"
// in the layer "HouseFade"): it stands in for the game's own house-plan screen, which is not built
// yet, and answers the same three commands: "Init" (the plan springs up), "UPLOADING" (the chosen
// room lights up while the room loads) and "ToScale" (the plan zooms into the room and fades away).
//
// The plan is composed once into an off-screen picture and redrawn only when that picture was
// lost; the zoom then scales and fades the one picture.
#include "GUI/Widget.h"
#include "Shell/Transitions/RenderTargetHolder.h"

namespace Demo {

class DemoHouseFade : public GUI::Widget
{
public:
    DemoHouseFade(const std::string& name, const TiXmlElement* element);
    ~DemoHouseFade() override;

    void AcceptMessage(const Message& message) override;
    void Update(float dt) override;
    void Draw() override;

    static constexpr int kPlanWidth = 400;
    static constexpr int kPlanHeight = 300;
    static constexpr float kZoomTime = 1.8f;

private:
    void composePlan();

    RenderTargetHolder plan {kPlanWidth, kPlanHeight};
    bool loading = false;
    bool zooming = false;
    float appear = 0.0f; // 0..1 while the plan springs up
    float zoom = 0.0f;   // 0..1 along the zoom
    bool composedLoading = false;
};

} // namespace Demo
