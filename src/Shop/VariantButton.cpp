/*
 * Moves, draws and hit-tests one variant's button. The constructor fixes the price, the target and
 * the flight path; Update then drives progress, which is the position along that path while flying
 * and the shrinking clock while leaving. Draw also records hitRect, so the mouse methods test
 * against the place where the button was last drawn. FlyBack and Leave only switch the state and
 * its timing, and Update carries them to kFinished.
 */
#include "Shop/VariantButton.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "GUI/Widget.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/TText.h"
#include "Render/Text/TextStyle.h"
#include "Render/Texture.h"
#include "Shop/PurchaseCatalogue.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "math/MathUtils.h"
#include "math/Vector3.h"

#include <algorithm>

namespace {

// Variants sit 100 apart; from five variants on, variants 3 and up form a second row 80 lower.
constexpr float kVariantPitch = 100.0f;
constexpr float kVariantSecondRowShift = 350.0f;
constexpr float kVariantSecondRowDrop = -80.0f;
constexpr float kVariantDelayStep = 0.15f;
constexpr float kVariantShadowOffset = 7.0f;
constexpr int kVariantShadowAlpha = 100;

Render::Texture* variantCell()
{
    Render::Texture* texture = Core::ResourceManagerImpl::instance().getTexture("#Cell", true);
    if (texture) {
        texture->setFilter(true);
        texture->setAddressMode(1);
    }
    return texture;
}

void variantDrawCentred(Render::Texture* texture, const FPoint& at)
{
    if (!texture)
        return;
    const IRect r = texture->getBitmapRect();
    // Halving as float keeps odd sizes centred: a width of 75 shifts by 37.5.
    texture->DrawAtF(FPoint(at.x - r.width / 2.0f, at.y - r.height / 2.0f));
}

} // namespace

VariantButton::VariantButton(const PurchaseCatalogue& catalogue, float originX, float originY, int purchaseIndex,
                             int variantIndex, float startDelay, int priceKind, ShopToolTip* tip, int* hoveredPriceOut,
                             float targetX, float targetY, HallSink hallSink)
    : icon(catalogue.GetIconTexture(purchaseIndex, variantIndex)), delay(startDelay), purchase(purchaseIndex),
      variant(variantIndex), toolTip(tip), hoveredPrice(hoveredPriceOut), toHall(std::move(hallSink)),
      textId(catalogue.GetIconText(purchaseIndex, variantIndex)), textWidth(catalogue.GetTextWidth(purchaseIndex)),
      stateToolTip(catalogue.GetStateToolTip(purchaseIndex)),
      trianglePos(catalogue.GetTrianglePos(purchaseIndex, variantIndex))
{
    frame = shadow = variantCell();
    price = catalogue.GetIconValue(purchase, variant, priceKind);
    if (purchase == ShopSlot::kSalePurchase && ShopSlot::saleState() < 2)
        price *= ShopSlot::kSaleFactor;

    // Only targetX is compared, so -1 there selects the catalogue's placement whatever targetY is.
    if (targetX == -1.0f) {
        // With six variants the delays become 0.30, 0.15 and 0 for the first row and 0.75, 0.60
        // and 0.45 for the second. Up to four variants keep the startDelay passed in.
        const int n = catalogue.GetIconCount(purchase);
        const IPoint place = catalogue.GetIconsPos(purchase);
        // Each row flies out from its right end; the second row follows the first.
        if (n > 4)
            delay = variant < 3 ? kVariantDelayStep * (2 - variant) : kVariantDelayStep * (n - variant + 2);
        // Variants 0 to 2 land at -100, 0 and +100 from the catalogue's place. A fourth of four
        // goes to +200 in the same row; with five or more, variants 3, 4 and 5 land at -50, +50
        // and +150 in the second row.
        if (variant < 3 || n < 5)
            target = FPoint(place.x + variant * kVariantPitch - kVariantPitch, static_cast<float>(place.y));
        else
            target = FPoint(place.x + variant * kVariantPitch - kVariantSecondRowShift,
                            place.y + kVariantSecondRowDrop);
    } else {
        target = FPoint(targetX + variant * kVariantPitch - kVariantPitch, targetY);
    }

    // The target is keyed twice, so the last stretch of the path begins and ends there.
    for (float key : {originX, target.x, target.x})
        pathX.addKey(key);
    for (float key : {originY, target.y, target.y})
        pathY.addKey(key);
    pathX.CalculateGradient(false);
    pathY.CalculateGradient(false);
    // Needed before the first Update, which leaves position alone while the delay runs but does
    // not stop Draw.
    position = FPoint(pathX.getGlobalFrame(0.0f), pathY.getGlobalFrame(0.0f));
    // The chosen button's scale: a slight swell, then down to nothing.
    for (float key : {1.0f, 1.05f, 0.0f})
        scalePath.addKey(key);
    scalePath.CalculateGradient(false);
}

void VariantButton::FlyBack(float newDelay)
{
    // progress is kept, so the button retraces its path from where it is: at 0.4 the way back
    // takes 0.4 s after the delay.
    state = kFlyingBack;
    delay = newDelay;
}

void VariantButton::Leave(bool isChosen)
{
    // A second call must not restart progress or change which button counts as chosen.
    if (state == kLeaving)
        return;
    state = kLeaving;
    chosen = isChosen ? 1.0f : 0.0f;
    if (isChosen)
        chosenScale = 0.65f;
    leaving = true;
    // A button still waiting to fly in starts leaving at once, and progress begins again as the
    // clock of the leaving.
    delay = 0.0f;
    progress = 0.0f;
    // Progress runs to 1, so the chosen button takes about 0.74 s and the others 0.5 s.
    speed = isChosen ? 1.35f : 2.0f;
}

void VariantButton::Update(float dt)
{
    // The update that uses up the delay moves nothing, and its surplus time is not carried over.
    if (delay > 0.0f) {
        delay -= dt;
        return;
    }
    switch (state) {
    case kFlyingIn:
        // Progress grows by seconds here, so the flight in lasts one second.
        progress += dt;
        if (progress > 1.0f) {
            progress = 1.0f;
            state = kShown;
        }
        break;
    case kFlyingBack:
        progress -= dt;
        if (progress < 0.0f) {
            progress = 0.0f;
            state = kFinished;
        }
        break;
    case kLeaving:
        progress += dt * speed;
        if (progress > 1.0f) {
            progress = 0.0f;
            state = kFinished;
        }
        // A leaving button stays where it is.
        return;
    default:
        break;
    }
    position = FPoint(pathX.getGlobalFrame(progress), pathY.getGlobalFrame(progress));
}

bool VariantButton::canTakeInput() const
{
    return progress > 0.5f && (state == kFlyingIn || state == kShown);
}

bool VariantButton::inside(const IPoint& point) const
{
    // The edges themselves do not count: x = 100 with width 80 accepts 101 to 179.
    return point.x > hitRect.x && point.x < hitRect.x + hitRect.width && point.y > hitRect.y
           && point.y < hitRect.y + hitRect.height;
}

bool VariantButton::MouseDownHit(const IPoint& point)
{
    if (state == kFlyingBack || disabled || !canTakeInput() || !inside(point))
        return false;
    pressed = true;
    return true;
}

bool VariantButton::MouseUpHit(const IPoint& point)
{
    if (state == kFlyingBack || disabled)
        return false;
    // The click needs both press and release on this button. pressed is read before it is cleared,
    // and clearing it on a miss too means a release elsewhere cancels the click.
    const bool hit = pressed && canTakeInput() && inside(point);
    pressed = false;
    return hit;
}

bool VariantButton::MouseMove(const IPoint& point, bool anyHovered)
{
    // The cursor is set on every move over an enabled button, but the tip and the price are set
    // only on entry, which is also the only case that returns true.
    if (canTakeInput() && inside(point)) {
        if (!disabled)
            if (Core::Cursor* cursor = GUI::Widget::getCursor())
                cursor->SetActive();
        if (hovered)
            return false;
        showTip();
        // -1 stands in for the price while the button is disabled.
        if (hoveredPrice)
            *hoveredPrice = disabled ? -1 : price;
        hovered = true;
        return true;
    }
    // When another variant has taken over the hover, neither the preview nor the shared tip is
    // ended here. A leaving button sends no "-1" either, so a purchase does not trigger the end of
    // the preview.
    if (hovered && !anyHovered) {
        if ((state == kFlyingIn || state == kShown) && toHall)
            toHall(Message("ChangeTexOfPurchase", "-1"));
        // The tip is shared: left for a style that took it over in the same move, it shows that
        // style's price now and must not fade out under the pointer.
        if (toolTip)
            toolTip->Hide(0.5f);
    }
    hovered = false;
    return false;
}

void VariantButton::showTip()
{
    if (!toolTip)
        return;
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    TText* text = !textId.empty() && resources.hasText(textId) ? resources.getText(textId) : nullptr;
    // A textWidth of 0 keeps the text's own width, and an equal width skips the style replacement.
    if (text && textWidth > 0 && text->getStyle().width != textWidth) {
        const TextStyle from = text->getStyle();
        TextStyle to = from;
        to.width = static_cast<std::int16_t>(textWidth);
        text->ReplaceStyle(from, to);
    }
    // The text may be null here; the tip is still shown, with the extra strip as high as the
    // "BigMoney" font, or 0 when that is not loaded.
    toolTip->SetText(text, 0);
    toolTip->SetPointer(stateToolTip, trianglePos);
    toolTip->SetExtraHeight(Render::isFontLoaded("BigMoney") ? Render::getFontHeight("BigMoney") : 0);
    toolTip->Show(false);
}

void VariantButton::drawFrameAndIcon(const FPoint& at)
{
    // The frame goes first so that the icon lies on top of it.
    variantDrawCentred(frame, at);
    variantDrawCentred(icon, at);
}

void VariantButton::drawButton(float scale, const FPoint& shadowOffset, int shadowAlpha, const FPoint& offset,
                               bool withHover)
{
    Render::RenderDeviceInterface* device = Render::device;
    device->PushMatrix();
    // Everything below is drawn around (0, 0), so the scale shrinks the button about its own
    // centre.
    device->Translate(math::Vector3(position.x, position.y, 0.0f));
    if (scale != 1.0f)
        device->Scale(scale, scale, 1.0f);
    // The shadow is the cell picture tinted black; it comes before the frame so that it lies
    // underneath.
    Render::BeginColor(Color(0, 0, 0, static_cast<uint8_t>(shadowAlpha)));
    variantDrawCentred(shadow, shadowOffset);
    Render::EndColor();
    const bool lit = withHover && hovered && !disabled;
    if (lit && pressed)
        Render::BeginColor(Color(230, 230, 230));
    drawFrameAndIcon(offset);
    if (lit && pressed)
        Render::EndColor();
    // Hovering draws the button a second time, added at 0.1 opacity, to brighten it. The blend
    // mode must go back to BLEND_ALPHA for whatever is drawn next.
    if (lit && !pressed) {
        device->SetBlendMode(Render::BLEND_ADD);
        Render::BeginAlpha(0.1f);
        drawFrameAndIcon(offset);
        Render::EndAlpha();
        device->SetBlendMode(Render::BLEND_ALPHA);
    }
    device->PopMatrix();
}

void VariantButton::Draw()
{
    if (state == kLeaving) {
        float s = 0.0f;
        // The chosen button follows the swelling curve with eased progress; the others, and a
        // disabled one, shrink evenly, so progress 0.25 gives 0.75.
        if (chosen != 0.0f && !disabled)
            s = scalePath.getGlobalFrame(ease(progress, 0.2f, 0.2f));
        else
            s = 1.0f - std::clamp(progress, 0.0f, 1.0f);
        drawButton(s, FPoint(kVariantShadowOffset * s, -kVariantShadowOffset * s), kVariantShadowAlpha, FPoint(), false);
    } else {
        // Hovering shifts frame and icon by (-2, 2), away from the shadow; pressing shifts them by
        // (1, -1), toward it.
        const float lift = hovered && !disabled ? (pressed ? -1.0f : 2.0f) : 0.0f;
        // The shadow grows between progress 0.1 and 0.3: at 0.2, t is 0.5, giving an offset of 3.5
        // and an alpha of 50.
        const float t = std::clamp((progress - 0.1f) / 0.2f, 0.0f, 1.0f);
        drawButton(1.0f, FPoint(kVariantShadowOffset * t, -kVariantShadowOffset * t),
                   static_cast<int>(kVariantShadowAlpha * t), FPoint(-lift, lift), true);
    }
    // Taken from the unscaled frame at the current position, so the hit area follows the button in
    // flight.
    const IRect r = frame ? frame->getBitmapRect() : IRect();
    hitRect = IRect(static_cast<int>(position.x) - r.width / 2, static_cast<int>(position.y) - r.height / 2, r.width,
                    r.height);
}
