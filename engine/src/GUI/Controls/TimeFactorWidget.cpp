/*
 * Changes the game speed on a wheel turn with Ctrl held and runs a small timed display of the
 * result. Each accepted turn rebuilds the text and restarts the display, the update moves it from
 * shown to fading to hidden, and drawing follows that phase.
 */
#include "GUI/Controls/TimeFactorWidget.h"

#include "Core/App/InputState.h"
#include "GUI/TimeFactor.h"
#include "Render/ColorStack.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

TimeFactorWidget::TimeFactorWidget(const std::string& name, const TiXmlElement* element) : Widget(name)
{
    if (!element)
        return;
    if (const TiXmlElement* at = element->FirstChildElement("position"))
        textPosition = IPoint(at);
    if (const TiXmlElement* format = element->FirstChildElement("textFormat"))
        textFormat = Xml::getStringAttribute(format, "value");
}

void TimeFactorWidget::MouseWheel(int steps)
{
    if (!Core::InputState::isControlDown() || steps == 0)
        return;
    if (steps < 0)
        TimeFactor::decrease();
    else
        TimeFactor::increase();
    // A turn during the display or its fade starts the full showing time again.
    timer = 0.0f;
    phase = 1;
    speedText = std::make_unique<TText>("Speed: " + TimeFactor::getText() + " x", textFormat, nullptr);
}

void TimeFactorWidget::Update(float dt)
{
    if (phase == 0)
        return;
    // Real seconds: the update time already carries the game speed.
    const float factor = TimeFactor::GetFactor();
    // At factor 3 an update of 0.048 counts as 0.016 real seconds; a factor of 0 cannot divide, so
    // dt is taken as it is.
    timer += factor > 0.0f ? dt / factor : dt;
    const float limit = phase == 1 ? showTime : fadeTime;
    if (timer >= limit)
    {
        phase = phase == 1 ? 2 : 0;
        // Starting again from 0 lets Draw begin the fade at full alpha.
        timer = 0.0f;
    }
}

void TimeFactorWidget::Draw()
{
    if (phase == 0 || !speedText)
        return;
    const float x = static_cast<float>(textPosition.x);
    const float y = static_cast<float>(textPosition.y);
    if (phase == 1)
    {
        speedText->Draw(x, y);
        return;
    }
    ::Render::BeginAlpha(1.0f - timer / fadeTime);
    speedText->Draw(x, y);
    ::Render::EndAlpha();
}

} // namespace GUI
