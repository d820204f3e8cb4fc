#pragma once
// One variant of a purchase in the variant choice: a framed icon that flies out of the clicked slot
// to its place in the row (after its delay), previews its variant in the hall while hovered, and
// flies back on a cancel or leaves after a purchase (the chosen one swells and vanishes, the others
// shrink away). States: 0 flying in, 1 shown, 2 flying back, 3 leaving, 4 finished (the shop
// removes it).
//
// A button takes no press in the first half of its flight or while flying back.
#include "Core/App/Message.h"
#include "math/FPoint.h"
#include "math/IRect.h"
#include "math/SplinePath.h"

#include <functional>
#include <string>

class PurchaseCatalogue;
class ShopToolTip;
namespace Render {
class Texture;
}

class VariantButton
{
public:
    enum State { kFlyingIn = 0, kShown = 1, kFlyingBack = 2, kLeaving = 3, kFinished = 4 };
    // The message the hall gets when the preview should end ("ChangeTexOfPurchase" "-1").
    using HallSink = std::function<void(const Message&)>;

    // priceKind: 0 the price, 1 the design price, 2 the per-object level. A target of (-1, -1)
    // lets the catalogue place the button (one row, or two from five variants on, which also sets
    // the delays); otherwise the row starts at target x - 100. toolTip and hoveredPrice are the
    // shop's and outlive the button.
    VariantButton(const PurchaseCatalogue& catalogue, float originX, float originY, int purchase, int variant,
                  float delay, int priceKind, ShopToolTip* toolTip, int* hoveredPrice, float targetX, float targetY,
                  HallSink toHall = nullptr);

    void Update(float dt);
    bool MouseDownHit(const IPoint& point);
    bool MouseUpHit(const IPoint& point);
    // True when the button became hovered now. anyHovered: another variant is hovered.
    bool MouseMove(const IPoint& point, bool anyHovered);
    void Draw();

    // Cancel: back into the slot after the delay.
    void FlyBack(float delay);
    // A purchase: the bought button (chosen) swells and vanishes at speed 1.35, the others shrink
    // away at speed 2, so the bought one finishes last. A button already leaving is left alone.
    void Leave(bool isChosen);

    int GetState() const { return state; }
    void SetState(int s) { state = s; }
    float GetProgress() const { return progress; }
    float GetDelay() const { return delay; }
    FPoint GetPosition() const { return position; }
    FPoint GetTarget() const { return target; }
    int GetPurchase() const { return purchase; }
    int GetVariant() const { return variant; }
    int GetPrice() const { return price; }
    bool IsLeaving() const { return leaving; }
    bool IsHovered() const { return hovered; }
    bool IsPressed() const { return pressed; }
    bool IsDisabled() const { return disabled; }
    void SetDisabled(bool on) { disabled = on; }
    void SetSpeed(float s) { speed = s; }
    float GetChosen() const { return chosen; }
    void SetChosen(float c) { chosen = c; }
    const IRect& GetHitRect() const { return hitRect; }

private:
    bool canTakeInput() const;
    bool inside(const IPoint& point) const;
    void showTip();
    void drawButton(float scale, const FPoint& shadowOffset, int shadowAlpha, const FPoint& offset, bool withHover);
    void drawFrameAndIcon(const FPoint& at);

    Render::Texture* icon = nullptr;
    Render::Texture* frame = nullptr;
    Render::Texture* shadow = nullptr;
    SplinePath<float> pathX;
    SplinePath<float> pathY;
    SplinePath<float> scalePath;
    float progress = 0.0f;
    float delay = 0.0f;
    FPoint position;
    FPoint target;
    int purchase = 0;
    int variant = 0;
    bool leaving = false;
    bool pressed = false;
    bool hovered = false;
    bool disabled = false;
    IRect hitRect;
    int price = 0;
    float chosen = 0.0f;
    float chosenScale = 0.0f;
    float speed = 1.0f;
    int state = kFlyingIn;
    ShopToolTip* toolTip = nullptr;
    int* hoveredPrice = nullptr;
    HallSink toHall;
    std::string textId;
    int textWidth = 0;
    std::string stateToolTip;
    float trianglePos = 0.0f;
};
