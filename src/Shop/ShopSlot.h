#pragma once
// One purchase's cell in a shop row: the estate row, where a purchase is bought, or the design row,
// where a bought purchase can take another variant. The slot shows the purchase's icon in a cell,
// dims it while the player cannot afford it, shows its description and price in a tip, "ticks"
// (wobbles, with a sparkle) to draw the eye to something affordable, carries the sale sticker of
// the sale purchase and, once bought, a tick mark (estate row) or, until bought, a padlock (design
// row). Positions are relative to the row's panel; the shop translates there before drawing.
//
// The sale purchase (catalogue index 5) follows the player's int "NeedShowSale": 0 no sale, 1 sale
// announced (it costs five times its cheapest variant), 2 sale shown (the plain price under the
// struck-through old one), above 2 the plain price alone.
#include "Shop/Lock.h"
#include "math/Color.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

#include <functional>
#include <memory>
#include <string>

class EffectsContainer;
class MoneyCounter;
class PurchaseCatalogue;
class ShopToolTip;
namespace Render {
class Texture;
}

// The sale sticker's flight onto its slot, one copy for the whole program: the shop fills it from
// "SlotInfo". Without keys the paths give 0 (the sticker stays unscaled at its place); a time scale
// of 0 or less ends the appearance at once.
struct SaleStickerFlight
{
    float timeJump = 0.0f;
    float timeScale = 0.0f;
    SplinePath<float> scalePath;
    SplinePath<FPoint> positionPath;
    SplinePath<float> anglePath;
    Render::Texture* sticker = nullptr;   // "#p8sale"
    IPoint offset {-5, -41};              // the sticker's bottom-left, from the cell's centre
    IPoint centre;                        // half the sticker's bitmap size

    // Takes "#p8sale" and sets the centre from its size.
    void TakeSticker();
};

// The ink of the price lines drawn on the cream tool tips (the slots' and the variants'): the
// shared money fonts are white for the dark level desk and pause overlay, so the shop tints them.
// The shop fills it from "SlotInfo" ("priceColor", "noMoneyColor"); without them the fonts draw
// in their own colour.
struct PriceLineInk
{
    Color affordable;
    Color unaffordable;
};

class ShopSlot
{
public:
    static constexpr int kSalePurchase = 5;
    static constexpr int kSaleFactor = 5;

    static SaleStickerFlight& saleFlight();
    static PriceLineInk& priceInk();
    // Binds "BigMoney" (affordable) or "NoMoney" and pushes the matching ink; EndPriceInk pops it.
    static void BeginPriceInk(bool affordable);
    static void EndPriceInk();
    // The player's "NeedShowSale".
    static int saleState();

    // cash and catalogue outlive the slot (the shop's members). x, y: the cell's centre.
    ShopSlot(const PurchaseCatalogue& catalogue, MoneyCounter& cash, Render::Texture* cell,
             Render::Texture* shadow, int x, int y, int index, bool designRow);
    ShopSlot(ShopSlot&&) noexcept;
    ShopSlot& operator=(ShopSlot&&) noexcept;
    ~ShopSlot();

    // What buying costs now; the sale purchase costs the sale price until the sale is shown.
    int GetPrice() const;
    bool IsAffordable() const;
    bool HasSale() const;
    // The price line's text: the sale price range while the sale is not shown yet, else the plain
    // one. The old price is struck through above it only while the sale is shown (state exactly 2).
    const std::string& PriceLineText() const;
    bool ShowsOldPrice() const;

    void ResetPosition();
    void StartSaleAppear();
    void StopSaleAppear();
    void OnClickNoMoney();
    // Only an available slot whose price is below the cash (strictly) ticks.
    void StartTick(float strength);
    // Lets the scroll offset into the position; a locked design slot's lock swings with it.
    void CommitScroll();

    // point relative to the row's panel. anyHovered: set when this or an earlier slot is hovered.
    void MouseMove(const IPoint& point, bool& anyHovered);
    // True when the press belongs to an available slot (the shop then buys or refuses for money).
    bool MouseDown(const IPoint& point);
    // True when a press on an available slot ends on it.
    bool ReleaseTest(const IPoint& point);

    void Update(float dt);
    // normal is false only for the help spotlight's second pass.
    void Draw(bool normal);
    void DrawToolTip();
    void DrawSaleSticker();
    // A price line under a click-without-money flash (1 down to 0): the line fades out, the text
    // noMoneyText in "NoMoney" grows in, shakes and shrinks away, and the line comes back. Drawn at
    // the caller's place; the variant tip uses it too.
    static void DrawPriceWithFlash(float flash, const std::string& noMoneyText,
                                   const std::function<void()>& priceLine);

    int GetIndex() const { return index; }
    const std::string& GetName() const { return name; }
    bool IsDesignRow() const { return designRow; }
    bool IsAvailable() const { return available; }
    void SetAvailable(bool on) { available = on; }
    bool IsHovered() const { return hovered; }
    bool IsPressed() const { return pressed; }
    bool IsInputOff() const { return inputOff; }
    void SetInputOff(bool on) { inputOff = on; }
    bool IsAppearing() const { return appearing; }
    void SetHelpSpotlight(bool on) { helpSpotlight = on; }
    IPoint GetPosition() const { return IPoint(x, y); }
    int GetX() const { return x; }
    int GetY() const { return y; }
    void SetPosition(const IPoint& p) { x = p.x; y = p.y; }
    float GetScrollOffset() const { return scrollOffset; }
    void SetScrollOffset(float offset) { scrollOffset = offset; }
    Render::Texture* GetIcon() const { return icon; }
    void SetIcon(Render::Texture* texture) { icon = texture; }
    float GetTickTime() const { return tickTime; }
    float GetBoughtFade() const { return boughtFade; }
    // A purchase sets a negative fade: the bought look waits that long before it fades in.
    void SetBoughtFade(float fade) { boughtFade = fade; }
    void SetTickTime(float time) { tickTime = time; }
    float GetNoMoneyFlash() const { return noMoneyFlash; }
    float GetSaleScale() const { return saleScale; }
    ShopToolTip& GetToolTip() { return *toolTip; }
    Lock& GetLock() { return lock; }
    const std::string& GetPriceText() const { return priceText; }
    const std::string& GetSalePriceText() const { return salePriceText; }

private:
    int bigMoneyHeight() const;
    void drawCentred(Render::Texture* texture) const;
    void drawIconAt(const IPoint& offset);
    void drawPlainIcon();
    void drawBoughtLook(bool normal);
    void drawPriceLine();
    void joltIfAppearing() const;
    bool cellHit(const IPoint& local) const;

    std::string name;
    Render::Texture* icon = nullptr;
    Render::Texture* tickTexture = nullptr;
    Render::Texture* shadowTexture = nullptr;
    Render::Texture* cellTexture = nullptr;
    std::unique_ptr<ShopToolTip> toolTip;
    MoneyCounter* cash = nullptr;
    std::string noMoneyText;
    std::unique_ptr<EffectsContainer> effects;
    Lock lock;
    std::string priceText;
    std::string salePriceText;

    float saleScale = 0.0f;
    float appearTime = 0.0f;
    bool appearing = false;
    bool helpSpotlight = false;
    float noMoneyFlash = 0.0f;
    int x = 0;
    int y = 0;
    int baseX = 0;
    int baseY = 0;
    bool tickEffectStarted = false;
    int index = 0;
    bool available = true;
    bool hovered = false;
    float boughtFade = 0.0f;
    bool inputOff = false;
    float scrollOffset = 0.0f;
    int price = 0;
    int salePrice = 0;
    bool designRow = false;
    bool pressed = false;
    float tickTime = 0.0f;
    float tickSpeed = 0.605f;
    float wobblePhase = 0.0f;
};
