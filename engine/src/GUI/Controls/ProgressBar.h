#pragma once
// A fraction shown as a "front" picture revealed from the left over an optional "back" picture
// ("ProgressBar" in layer files). The picture has a left cap, a body from column `from` to column
// `to` that fills, and a right cap that closes the filled part. Scripts set the value with
// "SetProgress" (percent); with a speed the bar moves toward it smoothly.
#include "GUI/Widget.h"

namespace GUI {

class ProgressBar : public Widget
{
public:
    ProgressBar(const std::string& name, const TiXmlElement* element);

    void Update(float dt) override;
    void Draw() override;
    void AcceptMessage(const Message& message) override;

    float getShown() const { return shown; }
    float getTarget() const { return target; }

private:
    int from = 0;
    int to = 0;
    float shown = 0.0f;
    float target = 0.0f;
    float speed = 0.0f;
    ::Render::Texture* backTexture = nullptr;
    ::Render::Texture* frontTexture = nullptr;
};

} // namespace GUI
