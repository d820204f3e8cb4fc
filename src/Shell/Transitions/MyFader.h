#pragma once
// The black screen of the cross-fades ("MyFader" in layer files): a soft-edged circle, an iris,
// that closes to black ("Fade_In") or opens from black ("Fade_Out") in 0.8 s and then reports done.
// Before its first command it shows a closed iris, all black. The picture "FaderShade" carries the
// soft rim: opaque black at its border, clear in its middle; black bands cover what lies outside it.
#include "GUI/Widget.h"

namespace Render {
class Texture;
}

class MyFader : public GUI::Widget
{
public:
    enum Mode
    {
        Closing = 0,
        Opening = 1,
        Idle = 2,
    };

    // The element adds nothing to the widget.
    MyFader(const std::string& name, const TiXmlElement* element);

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsDone() const { return done; }
    int getMode() const { return mode; }
    float getTime() const { return time; }

    // The iris radius (logical units) and the black overlay's alpha for a mode at t = time / duration.
    struct Look
    {
        int radius = 0;
        float alpha = 0.0f;
    };
    static Look lookAt(int mode, float t);
    Look currentLook() const;

    static constexpr int kMaxRadius = 1500;
    static constexpr float kDuration = 0.8f;
    // How far the covering bands reach beyond the logical screen (the side areas of a wide display).
    static constexpr int kSideReach = 208;

private:
    Render::Texture* shade = nullptr;
    float time = 0.0f;
    float duration = kDuration;
    bool done = false;
    int mode = Idle;
};
