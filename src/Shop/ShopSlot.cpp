/*
 * Runs and draws one purchase's cell in a shop row. The constructor reads the icon, prices and
 * texts from the catalogue once; after that Update moves the timers (sale appearance, bought fade,
 * tick, no-money flash) and the draw methods turn their values into offsets, alphas and scales.
 * MouseMove decides which slot is hovered, and MouseDown and ReleaseTest rely on that answer, so
 * it has to run before them. The stage of the sale is not kept in the slot but read from gameInfo
 * at each question, while the sticker's flight data and the price ink are single copies shared by
 * the slots.
 */
#include "Shop/ShopSlot.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Effects/ParticleEffect.h"
#include "GUI/EffectsContainer.h"
#include "GUI/Widget.h"
#include "GUI/WidgetSound.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/MoneyCounter.h"
#include "Shop/PurchaseCatalogue.h"
#include "Shop/ShopToolTip.h"
#include "math/Random.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSlotPi = 3.14159265358979f;
constexpr int kSlotPriceY = 75;
constexpr int kSlotCentreAlign = 2;
constexpr const char* kSlotBigMoneyFont = "BigMoney";
constexpr const char* kSlotNoMoneyFont = "NoMoney";
// The cell's hit area inside its picture, in the picture's own pixels.
constexpr int kSlotHitLeft = 1;
// The limits are inclusive, so x from 1 to 97 and y from 1 to 77 count as inside. cellHit compares
// them with coordinates measured from the picture's corner, not from the slot's centre.
constexpr int kSlotHitRight = 97;
constexpr int kSlotHitBottom = 1;
constexpr int kSlotHitTop = 77;

float slotClamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

Render::Texture* slotPicture(const char* id)
{
    Render::Texture* texture = Core::ResourceManagerImpl::instance().getTexture(id, true);
    if (texture) {
        texture->setFilter(true);
        texture->setAddressMode(1);
    }
    return texture;
}

// An id without a text gives an empty string, so the caller needs no check of its own.
std::string slotTextOf(const std::string& id)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    if (!resources.hasText(id))
        return "";
    TText* text = resources.getText(id);
    return text ? text->getSource() : "";
}

void slotTranslate(float x, float y)
{
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

Core::Cursor* slotCursor()
{
    return GUI::Widget::getCursor();
}

// The slot shows the purchase's third look, or its last where it has fewer: a purchase of one or
// two styles showed an empty cell.
Render::Texture* slotIconOf(const PurchaseCatalogue& catalogue, int purchaseIndex)
{
    const int count = catalogue.GetIconCount(purchaseIndex);
    return count > 0 ? catalogue.GetIconTexture(purchaseIndex, std::min(2, count - 1)) : nullptr;
}

} // namespace

// The halves are whole numbers: a sticker 61 wide gets a centre x of 30. Without the picture the
// centre falls back to a default point, and the drawing code tests the sticker pointer before
// using either.
void SaleStickerFlight::TakeSticker()
{
    sticker = slotPicture("#p8sale");
    centre = sticker ? IPoint(sticker->getBitmapRect().width / 2, sticker->getBitmapRect().height / 2) : IPoint();
}

// The object is created at the first call and handed out by reference, so what is written through
// it is seen by all slots from then on.
SaleStickerFlight& ShopSlot::saleFlight()
{
    static SaleStickerFlight flight;
    return flight;
}

PriceLineInk& ShopSlot::priceInk()
{
    static PriceLineInk ink;
    return ink;
}

void ShopSlot::BeginPriceInk(bool affordable)
{
    Render::BindFont(affordable ? kSlotBigMoneyFont : kSlotNoMoneyFont);
    Render::BeginColor(affordable ? priceInk().affordable : priceInk().unaffordable);
}

// Pops the colour but does not put the earlier font back: the money font stays bound, and
// drawPriceLine measures its text after this call.
void ShopSlot::EndPriceInk()
{
    Render::EndColor();
}

int ShopSlot::saleState()
{
    return gameInfo.getLocalInt("NeedShowSale", 0);
}

// Both the plain and the sale figures are taken here for every slot, whether or not it is the sale
// purchase, and are not refreshed later. With a cheapest variant of 200, price is 200 and
// salePrice 1000.
ShopSlot::ShopSlot(const PurchaseCatalogue& catalogue, MoneyCounter& cashCounter, Render::Texture* cell,
                   Render::Texture* shadow, int slotX, int slotY, int purchaseIndex, bool isDesignRow)
    : name(catalogue.GetName(purchaseIndex)), icon(slotIconOf(catalogue, purchaseIndex)),
      shadowTexture(shadow), cellTexture(cell), cash(&cashCounter), noMoneyText(slotTextOf("NoMoney")),
      effects(std::make_unique<EffectsContainer>()), x(slotX), y(slotY), baseX(slotX), baseY(slotY),
      index(purchaseIndex), designRow(isDesignRow)
{
    if (!designRow)
        tickTexture = slotPicture("#ShadowSlotTick");
    const int cellHeight = cellTexture ? cellTexture->getBitmapRect().height : 0;
    toolTip = std::make_unique<ShopToolTip>("", IPoint(0, cellHeight / 2), IPoint(0, 5), 320, "#HintMarket", false);
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    // The purchase's name doubles as the id of its description; a name without a text leaves the
    // tip empty.
    if (!name.empty() && resources.hasText(name))
        toolTip->SetText(resources.getText(name), 0);
    // Leaves room in the tip for one price line. Update doubles this once the old price is shown
    // as well.
    toolTip->SetExtraHeight(bigMoneyHeight());
    if (designRow)
        lock.Init();
    price = catalogue.GetMinPrice(index, designRow, 1);
    salePrice = catalogue.GetMinPrice(index, designRow, kSaleFactor);
    priceText = catalogue.GetPriceRangeText(index, designRow, 1);
    salePriceText = catalogue.GetPriceRangeText(index, designRow, kSaleFactor);
}

// The moves and the destructor are defaulted here rather than in the header, where ShopToolTip and
// EffectsContainer are only declared: destroying what a unique_ptr holds needs the full type.
ShopSlot::ShopSlot(ShopSlot&&) noexcept = default;
ShopSlot& ShopSlot::operator=(ShopSlot&&) noexcept = default;
ShopSlot::~ShopSlot() = default;

int ShopSlot::bigMoneyHeight() const
{
    return Render::isFontLoaded(kSlotBigMoneyFont) ? Render::getFontHeight(kSlotBigMoneyFont) : 0;
}

// For the sale purchase states 0 and 1 both give salePrice; from 2 on it is price. The answer can
// change between two calls without the slot being touched, so ask again instead of keeping it.
int ShopSlot::GetPrice() const
{
    if (index == kSalePurchase)
        return saleState() >= 2 ? price : salePrice;
    return price;
}

// Cash equal to the price is enough here, while StartTick wants more than the price: with 300 cash
// a slot costing 300 can be bought but does not tick.
bool ShopSlot::IsAffordable() const
{
    return cash->GetCash() >= GetPrice();
}

bool ShopSlot::HasSale() const
{
    return index == kSalePurchase && saleState() > 0;
}

const std::string& ShopSlot::PriceLineText() const
{
    return index == kSalePurchase && saleState() < 2 ? salePriceText : priceText;
}

bool ShopSlot::ShowsOldPrice() const
{
    return index == kSalePurchase && saleState() == 2;
}

// Besides the place this clears the bought, tick and hover state and makes the slot available
// again, so a bought or locked slot has to be marked unavailable after the reset, not before. The
// press, the flash and a running sale appearance are left alone.
void ShopSlot::ResetPosition()
{
    x = baseX;
    y = baseY;
    scrollOffset = 0.0f;
    boughtFade = 0.0f;
    tickTime = 0.0f;
    tickEffectStarted = false;
    hovered = false;
    inputOff = false;
    available = true;
}

void ShopSlot::StartSaleAppear()
{
    appearing = true;
    saleScale = 0.0f;
    appearTime = 0.0f;
}

// Ends the appearance without moving "NeedShowSale" on; that step belongs to Update when the
// animation runs to its end. The one-line height set here is raised again by the next Update if
// the state is already 2.
void ShopSlot::StopSaleAppear()
{
    hovered = false;
    toolTip->SetExtraHeight(bigMoneyHeight());
    appearing = false;
    appearTime = 0.0f;
}

void ShopSlot::OnClickNoMoney()
{
    noMoneyFlash = 1.0f;
    GUI::playSample("ClickNoMoney");
}

// strength is the starting tickTime, and the part above 1 acts as a delay: 1.5 waits 0.5 of time,
// then wobbles for 1 / 0.605, about 1.65.
void ShopSlot::StartTick(float strength)
{
    if (!available || GetPrice() >= cash->GetCash())
        return;
    tickEffectStarted = false;
    tickTime = strength;
}

void ShopSlot::CommitScroll()
{
    if (designRow && !available && scrollOffset != 0.0f) {
        const float impulse = math::RandomFloatRange(2.0f, 3.0f);
        lock.Push(scrollOffset > 0.0f ? impulse : -impulse);
    }
    // The cast drops the fraction, and the next line discards it: an offset of -96.7 moves x by
    // -96. The offset must return to exactly 0, since MouseMove shows no tip while it differs.
    x += static_cast<int>(scrollOffset);
    scrollOffset = 0.0f;
}

// The cheap box test comes first, then the texture's own test at the same point. A slot without a
// cell picture cannot be hit.
bool ShopSlot::cellHit(const IPoint& local) const
{
    if (local.x < kSlotHitLeft || local.x > kSlotHitRight || local.y < kSlotHitBottom || local.y > kSlotHitTop)
        return false;
    return cellTexture && cellTexture->hitTest(local);
}

// Slots are asked one after another with the same flag: the first one hovered claims the pointer,
// and those after it drop their hover and hide their tips.
void ShopSlot::MouseMove(const IPoint& point, bool& anyHovered)
{
    if (anyHovered) {
        toolTip->Hide(0.0f);
        hovered = false;
        return;
    }
    const IRect cell = cellTexture ? cellTexture->getBitmapRect() : IRect();
    // x and y are the cell's centre, so half the picture's size moves the origin to its corner.
    // With a cell 100 wide at x 300, a pointer at 310 gives a local x of 60.
    const IPoint local(point.x - x + cell.width / 2, point.y - y + cell.height / 2);
    const bool hit = cellHit(local);
    // A scrolling, bought or locked slot still tracks hover, which MouseDown needs for its refusal
    // sounds and the lock's swing, but it opens no tip. With the input off it cannot be hovered at
    // all.
    if (inputOff || scrollOffset != 0.0f || !available) {
        if (hovered)
            toolTip->Hide(0.0f);
        hovered = hit && !inputOff;
    } else if (hit) {
        if (Core::Cursor* cursor = slotCursor())
            cursor->SetActive();
        if (!hovered && scrollOffset == 0.0f)
            toolTip->Show(false);
        hovered = true;
    } else if (!appearing) {
        // During the sale appearance this branch is skipped, so a slot already hovered keeps its
        // hover and tip when the pointer leaves; StopSaleAppear clears the hover.
        toolTip->Hide(0.0f);
        hovered = false;
    }
    if (hovered)
        anyHovered = true;
}

// Returns true for an available slot even when the cash is too low, just without the click sound,
// so the caller must check the money itself. An unavailable slot records the press too but returns
// false.
bool ShopSlot::MouseDown(const IPoint&)
{
    if (!hovered)
        return false;
    pressed = true;
    if (available) {
        if (IsAffordable())
            GUI::playSample("ButtonClick");
        if (Core::Cursor* cursor = slotCursor())
            cursor->SetPressed();
        return true;
    }
    if (inputOff)
        return false;
    if (!designRow) {
        GUI::playSample("ClickNoActiveSlot");
        return false;
    }
    const float impulse = math::RandomFloatRange(4.0f, 10.0f);
    lock.Push(math::RandomInt(2) == 0 ? impulse : -impulse);
    GUI::playSample("ClickLock");
    return false;
}

bool ShopSlot::ReleaseTest(const IPoint&)
{
    if (!(hovered && pressed)) {
        pressed = false;
        return false;
    }
    // Dropping the hover makes the next MouseMove over the cell count as a fresh entry and show
    // the tip again. While the no-money flash runs the hover stays, so the tip carrying the flash
    // is not disturbed.
    if (noMoneyFlash <= 0.0f && available)
        hovered = false;
    pressed = false;
    return available;
}

void ShopSlot::Update(float dt)
{
    const SaleStickerFlight& flight = saleFlight();
    if (appearing) {
        appearTime += flight.timeScale * dt;
        // Without a time scale there is nothing to animate: the sale is shown at once.
        if (appearTime >= flight.timeJump + 1.0f || flight.timeScale <= 0.0f) {
            appearing = false;
            appearTime = flight.timeJump + 1.0f;
            // From here GetPrice returns the plain price, the old one appears struck through and
            // drawIconAt draws the resting sticker, taking over from DrawSaleSticker.
            gameInfo.setLocalInt("NeedShowSale", 2);
        }
        // Runs from 1 down to 0 on a quarter sine, fast at first: at appearTime 0.5 it is 1 -
        // sin(45 degrees), about 0.29. Past 1 the clamp holds it at 0 while the jolt plays. The
        // flight paths are read with this value, so they run from frame 1 to frame 0.
        saleScale = 1.0f - std::sin(slotClamp01(appearTime) * kSlotPi / 2.0f);
        // Grows the tip smoothly from one price line to two: with a font 20 high, from 20 to 40.
        toolTip->SetExtraHeight(static_cast<int>(bigMoneyHeight() * (slotClamp01(appearTime) + 1.0f)));
    }
    if (!appearing && index == kSalePurchase && saleState() == 2)
        toolTip->SetExtraHeight(2 * bigMoneyHeight());
    if (!available) {
        boughtFade = std::min(boughtFade + dt, 1.0f);
        if (designRow)
            lock.Update(dt);
    }
    toolTip->Update(dt);
    if (noMoneyFlash > 0.0f)
        noMoneyFlash = std::max(noMoneyFlash - 0.6f * dt, 0.0f);
    if (tickTime > 0.0f) {
        // Below 1 the wobble runs at tickSpeed; from 1 upwards the time is just a countdown. The
        // flag makes the sparkle start once per tick, on the first frame of the wobble.
        if (tickTime < 1.0f) {
            if (!tickEffectStarted) {
                tickEffectStarted = true;
                if (ParticleEffect* effect = effects->AddEffect("SlotEffect")) {
                    const IRect cell = cellTexture ? cellTexture->getBitmapRect() : IRect();
                    effect->SetPosition(FPoint(-cell.width / 2.0f + 3.0f, -cell.height / 2.0f + 5.0f));
                    effect->Reset();
                }
            }
            tickTime -= dt * tickSpeed;
        } else {
            tickTime -= dt;
        }
    }
    wobblePhase += 32.0f * dt;
}

// Draws with the picture's middle at the current origin, which Draw has moved to the slot's
// centre. A missing picture is skipped, so callers pass their pointers unchecked.
void ShopSlot::drawCentred(Render::Texture* texture) const
{
    if (!texture)
        return;
    const IRect r = texture->getBitmapRect();
    texture->Draw(-r.width / 2, -r.height / 2);
}

// Shifts the matrix without restoring it, so the caller must have pushed one. The offset goes from
// 0 to -3 on both axes and back: with timeJump 0.5 and appearTime 1.25, s is 0.5 and the jolt is
// at its full -3. Cell and flying sticker both call this and so shake together.
void ShopSlot::joltIfAppearing() const
{
    const float jump = saleFlight().timeJump;
    if (!appearing || appearTime <= 1.0f)
        return;
    const float s = jump > 0.0f ? slotClamp01((appearTime - 1.0f) / jump) : 1.0f;
    const float jolt = -3.0f * std::sin(s * kSlotPi);
    slotTranslate(jolt, jolt);
}

// offset and the tick wobble apply to an affordable slot only; otherwise the cell stays still and
// its icon is dimmed.
void ShopSlot::drawIconAt(const IPoint& offset)
{
    Render::RenderDeviceInterface* device = Render::device;
    device->PushMatrix();
    joltIfAppearing();
    if (!IsAffordable()) {
        drawCentred(cellTexture);
        Render::BeginAlpha(0.75f);
        drawCentred(icon);
        Render::EndAlpha();
    } else {
        device->PushMatrix();
        slotTranslate(float(offset.x), float(offset.y));
        if (tickTime > 0.0f && tickTime < 1.0f && !hovered) {
            // Gives two swells over one tick, resting at tickTime 1, 0.5 and 0. At 0.75 and 0.25 g
            // is 1, so the cell swings up to 6 either way and lifts 2 from its shadow.
            const float g = std::fabs(std::sin(tickTime * 2.0f * kSlotPi));
            device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), std::sin(wobblePhase) * 6.0f * g);
            Render::BeginColor(Color(0, 0, 0, 100));
            drawCentred(cellTexture);
            Render::EndColor();
            slotTranslate(2.0f * g, -2.0f * g);
        }
        drawCentred(cellTexture);
        drawCentred(icon);
        device->PopMatrix();
    }
    const SaleStickerFlight& flight = saleFlight();
    // Drawn after the inner matrix is popped, so the sticker follows the jolt but neither the
    // wobble nor the press offset.
    if (index == kSalePurchase && saleState() >= 2 && flight.sticker)
        flight.sticker->Draw(flight.offset.x, flight.offset.y);
    device->PopMatrix();
}

void ShopSlot::drawPlainIcon()
{
    drawCentred(icon);
}

void ShopSlot::drawBoughtLook(bool normal)
{
    if (!designRow || boughtFade == 0.0f)
        drawPlainIcon();
    // The fade is complete at two thirds of boughtFade, and a negative, still waiting value clamps
    // to 0.
    Render::BeginAlpha(slotClamp01(1.5f * boughtFade));
    if (normal)
        drawCentred(shadowTexture);
    if (designRow)
        lock.Draw();
    const SaleStickerFlight& flight = saleFlight();
    if (!designRow && index == kSalePurchase && saleState() >= 2 && flight.sticker) {
        Render::BeginColor(Color(150, 150, 150));
        flight.sticker->Draw(flight.offset.x, flight.offset.y);
        Render::EndColor();
    }
    Render::EndAlpha();
    if (!designRow && normal && tickTexture) {
        const IRect r = tickTexture->getBitmapRect();
        // The tick mark starts at half of the fade and is whole at its end: boughtFade 0.75
        // reveals half of it. It comes after EndAlpha, so the fade above does not thin it.
        Render::DrawTextureRevealLeftToRight(tickTexture, FPoint(-r.width / 2.0f, -r.height / 2.0f),
                                             std::max(0.0f, (boughtFade - 0.5f) * 2.0f), 5.0f);
    }
}

void ShopSlot::Draw(bool normal)
{
    Render::RenderDeviceInterface* device = Render::device;
    device->PushMatrix();
    slotTranslate(static_cast<float>(x) + scrollOffset, static_cast<float>(y));
    if (helpSpotlight) {
        // The spotlight pass draws the icon over the dimmed screen, or the shadow and lock over it.
        if (normal) {
            drawIconAt(IPoint(0, 0));
        } else {
            drawCentred(shadowTexture);
            if (designRow)
                lock.Draw();
        }
        device->PopMatrix();
        return;
    }
    if (!designRow || available) {
        if (IsAffordable() && hovered) {
            // A pressed cell is darkened and sinks by (1, -1); a merely hovered one rises by (-2,
            // 2) over a shadow shifted the other way.
            if (pressed) {
                Render::BeginColor(Color(230, 230, 230));
                drawIconAt(IPoint(1, -1));
                Render::EndColor();
            } else {
                device->PushMatrix();
                slotTranslate(2.0f, -2.0f);
                Render::BeginColor(Color(0, 0, 0, 100));
                drawCentred(cellTexture);
                Render::EndColor();
                device->PopMatrix();
                drawIconAt(IPoint(-2, 2));
            }
        } else {
            drawIconAt(IPoint(0, 0));
        }
    }
    if (!available)
        drawBoughtLook(normal);
    // The effects are drawn inside the slot's translation, which is why Update places the sparkle
    // relative to the cell's centre.
    if (normal && effects->size() > 0)
        effects->Draw();
    device->PopMatrix();
}

void ShopSlot::drawPriceLine()
{
    BeginPriceInk(IsAffordable());
    Render::PrintString(IPoint(0, kSlotPriceY), PriceLineText(), 1.0f, kSlotCentreAlign, false, true);
    EndPriceInk();
    if (!ShowsOldPrice())
        return;
    // The old price above it, struck through.
    BeginPriceInk(false);
    const int fontHeight = Render::getCurrentFontHeight();
    // One and a half lines above the current price: with a font 20 high, 75 + 30 = 105.
    const int oldY = kSlotPriceY + static_cast<int>(1.5f * fontHeight);
    Render::BeginAlpha(0.7f);
    Render::PrintString(IPoint(0, oldY), salePriceText, 1.0f, kSlotCentreAlign, false, true);
    EndPriceInk();
    // Measures the number as formatted for display, with "NoMoney" still bound, and adds 5 on each
    // side so the bar sticks out past the text.
    const int barWidth = Render::getStringWidth(Render::formatNumbers(salePriceText, false)) + 10;
    const int barY = oldY + fontHeight / 2 - 1;
    // The bar and line are plain shapes without a picture. Texturing has to be switched on again
    // below, or the textures drawn next would be affected.
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(145, 52, 15));
    Render::DrawRect(IRect(-barWidth / 2, barY, barWidth, 3));
    Render::EndColor();
    Render::BeginColor(Color(224, 81, 22));
    Render::DrawLine(FPoint(-barWidth / 2.0f, barY + 1.0f), FPoint(barWidth / 2.0f, barY + 1.0f));
    Render::EndColor();
    Render::device->EnableTexturing(true);
    Render::EndAlpha();
}

// flash falls from 1 to 0, so e falls from 7 to 0: the price fades out down to 6, the text grows
// from half size down to 5, shakes at full size down to 2, shrinks down to 1, and the price fades
// back in. The shake is 0 at whole values of e, so the stages join without a jump; at flash 0.5, e
// is 3.5 and the scale 0.97.
void ShopSlot::DrawPriceWithFlash(float flash, const std::string& noMoneyText, const std::function<void()>& priceLine)
{
    // The price gives way to the shaking "no money" text and comes back.
    const float e = 7.0f * flash;
    if (flash <= 0.0f) {
        priceLine();
    } else if (e > 6.0f) {
        Render::BeginAlpha(e - 6.0f);
        priceLine();
        Render::EndAlpha();
    } else if (e > 1.0f) {
        const float shake = std::sin((e - 6.0f) * kSlotPi) * 0.03f;
        float scale = 1.0f + shake;
        if (e > 5.0f)
            scale = 0.5f + 0.5f * slotClamp01(6.0f - e) + shake;
        else if (e <= 2.0f)
            scale = 0.5f + 0.5f * slotClamp01(e - 1.0f) + shake;
        BeginPriceInk(false);
        Render::PrintString(IPoint(0, kSlotPriceY), noMoneyText, scale, kSlotCentreAlign);
        EndPriceInk();
    } else {
        Render::BeginAlpha(1.0f - e);
        priceLine();
        Render::EndAlpha();
    }
}

void ShopSlot::DrawToolTip()
{
    if (!available)
        return;
    const float alpha = toolTip->GetAlpha();
    if (alpha <= 0.0f) {
        // With the tip gone the flash is dropped, or the rest of it would play when the tip next
        // opens.
        noMoneyFlash = 0.0f;
        return;
    }
    Render::RenderDeviceInterface* device = Render::device;
    device->PushMatrix();
    slotTranslate(static_cast<float>(x) + scrollOffset, static_cast<float>(y));
    toolTip->Draw();
    Render::BeginAlpha(alpha);
    DrawPriceWithFlash(noMoneyFlash, noMoneyText, [this] { drawPriceLine(); });
    Render::EndAlpha();
    device->PopMatrix();
}

void ShopSlot::DrawSaleSticker()
{
    const SaleStickerFlight& flight = saleFlight();
    if (!appearing || !flight.sticker)
        return;
    Render::RenderDeviceInterface* device = Render::device;
    device->PushMatrix();
    slotTranslate(static_cast<float>(x) + scrollOffset, static_cast<float>(y));
    joltIfAppearing();
    const FPoint along = flight.positionPath.getGlobalFrame(saleScale);
    // Puts the origin at the sticker's middle so that scaling and turning happen around it;
    // drawing from minus the centre undoes the shift. With the path at 0 and scale 1 the sticker
    // lands exactly at flight.offset, where drawIconAt draws it afterwards.
    slotTranslate(along.x + flight.offset.x + flight.centre.x,
                  along.y + flight.offset.y + flight.centre.y);
    const float scale = flight.scalePath.getGlobalFrame(saleScale);
    device->Scale(scale, scale, 1.0f);
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), flight.anglePath.getGlobalFrame(saleScale));
    Render::BeginAlpha(slotClamp01(5.0f * saleScale));
    flight.sticker->Draw(-flight.centre.x, -flight.centre.y);
    Render::EndAlpha();
    device->PopMatrix();
}
