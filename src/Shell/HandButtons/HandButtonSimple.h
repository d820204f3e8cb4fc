#pragma once
// The textured hand button: three pictures owned by the resource manager, shown through a
// cross-fading sprite; optionally blinking.
#include "Shell/HandButtons/HandButton.h"

#include <memory>

namespace GUI {
class SmoothTexture;
}

class HandButtonSimple : public HandButton
{
public:
    HandButtonSimple(const std::string& name, GUI::Widget* owner, int x, int y, Render::Texture* normal,
                     Render::Texture* active, Render::Texture* pressedTexture);
    ~HandButtonSimple() override;

    void setTextures(Render::Texture* normal, Render::Texture* active, Render::Texture* pressedTexture) override;
    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point, bool* handled) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    void Draw(const IPoint& origin, float scale) override;
    void placeHitRect(const IPoint& origin, float scale) override;
    void setBlink(bool on, float speed, float pause, float startPhase) override;

    // The picture the sprite shows or fades to.
    Render::Texture* shownTexture() const;
    bool isBlinkHidden() const { return blinkOn && blinkPhase > 0.0f && blinkPhase < 1.0f; }
    float getBlinkPhase() const { return blinkPhase; }

protected:
    void show(Render::Texture* texture);
    // The hit rectangle for the normal picture at the centre, under the owner's transform.
    void computeHitRect(const IPoint& origin, float scale);
    void leave();

    std::unique_ptr<GUI::SmoothTexture> sprite;
    Render::Texture* normalTexture = nullptr;
    Render::Texture* activeTexture = nullptr;
    Render::Texture* pressedTexture = nullptr;
    bool blinkOn = false;
    float blinkPhase = -1.0f;
    float blinkSpeed = 1.0f;
    float blinkRestart = 0.0f;
    bool blinkRepeat = false;
};
