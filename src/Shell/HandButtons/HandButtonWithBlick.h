#pragma once
// A hand button with a sparkle that sweeps across its picture while its owner asks for it, frame by
// frame (Blick); it is never hidden by blinking.
#include "Shell/HandButtons/HandButtonSimple.h"

#include <map>
#include <string>

class TiXmlElement;

class HandButtonWithBlick : public HandButtonSimple
{
public:
    using Registry = std::map<std::string, HandButtonWithBlick*>;

    // registry (may be null): the button stores itself there under its name.
    HandButtonWithBlick(const std::string& name, GUI::Widget* owner, int x, int y, Render::Texture* normal,
                        Render::Texture* active, Render::Texture* pressedTexture, Registry* registry);
    // From <... name=...><position x= y=/><texture normal= active= pressed=/></...>; a missing part
    // is reported, and a button without pictures never draws or takes the mouse.
    HandButtonWithBlick(const TiXmlElement* element, Registry* registry);

    // Asks for the sparkle at the next update.
    void Blick() { sparkleRequested = true; }
    // The release test of owners that must know whether a click happened now.
    bool CheckPress(const IPoint& point);

    void Update(float dt) override;
    void Draw(const IPoint& origin, float scale) override;

    float getSparkle() const { return sparkle; }
    float getSparkleTime() const { return sparkleTime; }

private:
    bool sparkleRequested = false;
    float sparkle = 0.0f;
    float sparkleTime = 0.0f;
};
