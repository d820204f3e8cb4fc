#pragma once
// Changes the game speed with Ctrl and the mouse wheel ("TimeFactorWidget" in layer files) and
// shows the new speed ("Speed: 3.0 x") for a moment, in real seconds whatever the speed is.
#include "GUI/Widget.h"

#include <memory>

namespace GUI {

class TimeFactorWidget : public Widget
{
public:
    TimeFactorWidget(const std::string& name, const TiXmlElement* element);

    void MouseWheel(int steps) override;
    void Update(float dt) override;
    void Draw() override;

    // 0 hidden, 1 shown, 2 fading.
    int getPhase() const { return phase; }
    const TText* getSpeedText() const { return speedText.get(); }

private:
    float showTime = 1.5f;
    float fadeTime = 0.1f;
    float timer = 0.0f;
    std::string textFormat;
    IPoint textPosition;
    int phase = 0;
    std::unique_ptr<TText> speedText;
};

} // namespace GUI
