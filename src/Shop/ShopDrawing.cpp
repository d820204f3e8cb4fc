// The shop's drawing: its dialogues below everything, the screen's dimming, then by mode the
// estate row, the design row, the variant buttons or the main menu with the frame, money and menu
// panels over the hall (only the right-hand panel over the garden), the letter, the task queue and
// the variant tip with its price.
#include "Shop/Shop.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/ScreenImpl.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Scissor.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/Drawing/WideScreen.h"
#include "Shell/GameState/GameInfo.h"
#include "Shop/DesignSlider.h"
#include "Shop/MoneyText.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"
#include "math/MathUtils.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kShopDrawPi = 3.14159265358979f;
// The letter's place is given for the menu panel at rest, whose corner lies there.
const IPoint kLetterAnchor(643, 538);
// The design row's slots are laid out from this x of the clip rectangle.
constexpr int kDesignRowLeft = 138;

// Changes the current matrix, so callers wrap it in PushMatrix and PopMatrix; otherwise the shift
// would carry over into later drawing.
void shopTranslate(const FPoint& by)
{
    Render::device->Translate(math::Vector3(by.x, by.y, 0.0f));
}

// The corner is rounded to whole pixels, so the estate slots do not land between pixels while the
// panel slides.
FPoint shopPanelCorner(const ShopPanelSet& panel)
{
    const IPoint p = panel.GetPosition("").Rounded();
    return FPoint(static_cast<float>(p.x), static_cast<float>(p.y));
}

// A missing text gives an empty string: hasText is asked before getText, and a null text is caught
// as well.
std::string shopDrawingText(const std::string& id)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    if (!resources.hasText(id))
        return "";
    TText* text = resources.getText(id);
    return text ? text->getSource() : "";
}

bool hallLayerOnScreen()
{
    return Core::screen && Core::screen->isLayerOnScreen("Hall");
}

} // namespace

bool Shop::AreDogButtonsAvailable() const
{
    // With firstEstateSlot at 3 or less the answer is no; at 4 or 5 it depends on purchase state 3
    // being above 0; from 6 on the hall is not asked. The cast is there because hall() is called
    // on a non-const Shop.
    return firstEstateSlot > 3 && (firstEstateSlot > 5 || const_cast<Shop*>(this)->hall().GetPurchaseState(3) > 0);
}

void Shop::Draw()
{
    beforeLevelDialogs->Draw();
    questDialogs->Draw();
    // The shade is black with an alpha of up to 100 of 255, so a fade of 0.5 gives 50. Texturing
    // is off for a plain fill and must come back on before the panels are drawn.
    if (fade > 0.0f && fade <= 1.0f) {
        Render::device->EnableTexturing(false);
        Render::BeginColor(Color(0, 0, 0, static_cast<uint8_t>(math::lerp<int>(0, 100, fade))));
        Render::DrawRect(IRect(0, 0, 800, 600));
        Render::EndColor();
        Render::device->EnableTexturing(true);
    }
    const bool shopTakesInput = hall().CanShopTakeInput();
    if (shopTakesInput && hallLayerOnScreen()) {
        // False means a full-screen page has been drawn, so the quest, letter, tasks and tips are
        // left out of this frame.
        if (!drawOnHall())
            return;
    } else if (shopTakesInput) {
        // Over the garden only the right-hand panel shows.
        if (mode != QuestMode)
            shopPanelRight2->SetState("in");
        DrawScreenFrame();
        shopPanelRight2->Draw();
        DrawWideScreenBars();
    }
    DrawQuest();
    drawLetter();
    taskQueue.Draw();
    drawVariantTip();
}

// Draws what the mode calls for and then the common panels. Returns false when a popup page or the
// end-game panel stands alone with the frame and bars, which tells Draw to stop there.
bool Shop::drawOnHall()
{
    shopPanelRight2->SetState("out");
    // The alpha is tested too, so the spotlight stays on while it fades after help mode has ended.
    const bool spotlight = helpMode || helpModeAlpha > 0.0f;
    switch (mode) {
    case PopupMode:
        if (popupKind == 1 || popupKind == 2 || popupKind == 3) {
            DrawScreenFrame();
            DrawWideScreenBars();
            if (popupKind == 1)
                newspaper.Draw();
            else
                skipHistoryPanel->Draw();
            return false;
        }
        // Kind 5 keeps the estate row in view; other kinds that get here show just the common
        // panels.
        if (popupKind == 5)
            drawEstateRow();
        break;
    case EstateMode:
        spotlight ? drawEstateSpotlight() : drawEstateRow();
        break;
    case DesignMode:
        spotlight ? drawDesignSpotlight() : drawDesignRow();
        break;
    case QuestMode:
        drawEstateRow();
        break;
    case VariantMode:
        drawVariantButtons();
        break;
    case MainMenuMode:
        drawMainMenu();
        break;
    default:
        // The previous mode decides what remains in view: coming from quests leaves the quest
        // panel's textures, and the eye mode keeps the row it was entered from.
        if (previousMode == QuestMode)
            questPanel->DrawTextures();
        else if (mode == EyeMode && previousMode == DesignMode)
            drawDesignRow();
        else if (mode == EyeMode && previousMode == EstateMode)
            drawEstateRow();
        if (mode == EndGameMode) {
            DrawScreenFrame();
            endGamePanel->Draw();
            DrawWideScreenBars();
            return false;
        }
        break;
    }
    drawCommonPart();
    return true;
}

void Shop::drawCommonPart()
{
    DrawScreenFrame();
    DrawWideScreenBars();
    menuPanel->Draw();
    moneyPanel->Draw();
    // The sum is placed from the panel's current position, so the two move together.
    cash.Draw(moneyPanel->GetPosition(""));
    shopPanelLeft->Draw();
    shopPanelRight->Draw();
    Render::device->PushMatrix();
    shopTranslate(FPoint(static_cast<float>(menuLogoPos.x), static_cast<float>(menuLogoPos.y)));
    logo.Draw();
    Render::device->PopMatrix();
    mainMenuPanel->Draw();
    if (mode == QuestMode)
        newspaper.Draw();
    if (morePanel)
        morePanel->Draw();
    if (extrasPanel)
        extrasPanel->Draw();
}

void Shop::drawVariantButtons()
{
    spentText.Draw();
    for (VariantButton& button : variants)
        button.Draw();
}

// Slots are drawn relative to the panel's corner, and their tips are held back while variant
// buttons are open. The variant buttons come after PopMatrix because they are not placed relative
// to the panel.
void Shop::drawEstateRow()
{
    shopPanel->DrawTextures();
    Render::device->PushMatrix();
    shopTranslate(shopPanelCorner(*shopPanel));
    // The sale slot goes last so that its flying sticker passes over its neighbours.
    for (int i = shownEstateBegin(); i < shownEstateEnd(); ++i) {
        ShopSlot& slot = estateSlots[i];
        if (slot.HasSale())
            continue;
        slot.Draw(true);
        if (variants.empty())
            slot.DrawToolTip();
    }
    for (int i = shownEstateBegin(); i < shownEstateEnd(); ++i) {
        ShopSlot& slot = estateSlots[i];
        if (!slot.HasSale())
            continue;
        slot.Draw(true);
        if (variants.empty())
            slot.DrawToolTip();
        slot.DrawSaleSticker();
    }
    Render::device->PopMatrix();
    drawVariantButtons();
}

// The scissor stays fixed on the screen while the slots move with the panel. Taking 138 off the
// shift puts a slot at x 138 on the panel's left edge. Pair it with endDesignClip, or both the
// matrix and the clip leak into later drawing.
void Shop::beginDesignClip()
{
    Render::device->SetScissorRect(Render::ScissorForLogicalRect(designClipRect));
    Render::device->PushMatrix();
    shopTranslate(designPanel->GetPosition("") - FPoint(static_cast<float>(kDesignRowLeft), 0.0f));
}

void Shop::endDesignClip()
{
    Render::device->PopMatrix();
    Render::device->DisableScissor();
}

void Shop::drawDesignRow()
{
    designPanel->DrawTextures();
    beginDesignClip();
    for (int i = shownDesignBegin(); i < VisibleDesignSlotEnd(); ++i)
        designSlots[i].Draw(true);
    endDesignClip();
    // The buttons, the slider and the slots' tips come after the clip has ended, so they lie over
    // the slots and may reach outside the clip rectangle.
    designPanel->DrawButtons();
    Render::device->PushMatrix();
    shopTranslate(designPanel->GetPosition(""));
    if (slider)
        slider->Draw();
    if (variants.empty())
        for (int i = shownDesignBegin(); i < VisibleDesignSlotEnd(); ++i)
            designSlots[i].DrawToolTip();
    Render::device->PopMatrix();
    if (AreDogButtonsAvailable()) {
        // The dog buttons fade against the panel's progress: 0.25 gives an alpha of 0.75, and from
        // 1 on they are invisible. The clamp keeps the alpha within 0..1.
        Render::BeginAlpha(1.0f - std::clamp(designPanel->GetProgress(), 0.0f, 1.0f));
        dogButtons.Draw(IPoint(0, 0), 1.0f);
        Render::EndAlpha();
    }
    drawVariantButtons();
}

float Shop::spotlightAlpha() const
{
    // Taken in 255 steps, as the colour stack keeps it.
    return std::floor(std::clamp(helpModeAlpha, 0.0f, 1.0f) * 255.0f) / 255.0f;
}

// The whole row is drawn first, then the first estate slot once more on top at the spotlight's
// alpha. If the index lies outside the list, only the row is shown.
void Shop::drawEstateSpotlight()
{
    drawEstateRow();
    if (firstEstateSlot < 0 || firstEstateSlot >= static_cast<int>(estateSlots.size()))
        return;
    Render::device->PushMatrix();
    shopTranslate(shopPanelCorner(*shopPanel));
    Render::BeginAlpha(spotlightAlpha());
    estateSlots[firstEstateSlot].Draw(false);
    estateSlots[firstEstateSlot].DrawToolTip();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void Shop::drawDesignSpotlight()
{
    drawDesignRow();
    beginDesignClip();
    Render::BeginAlpha(spotlightAlpha());
    // The slot after the first shows its icon, the one after that its shadow and lock.
    for (int step = 1; step <= 2; ++step) {
        // firstDesignSlot can be -1, which makes these slots 0 and 1; in a row of one slot the
        // second is skipped by the range check.
        const int i = firstDesignSlot + step;
        if (i < 0 || i >= static_cast<int>(designSlots.size()))
            continue;
        // The flag is set just around this draw, so the slot's ordinary drawing in the next frame
        // is not affected.
        designSlots[i].SetHelpSpotlight(true);
        designSlots[i].Draw(step == 1);
        designSlots[i].SetHelpSpotlight(false);
    }
    Render::EndAlpha();
    endDesignClip();
}

void Shop::drawMainMenu()
{
    usersPanel->Draw();
    if (gameInfo.getGlobalBool("showBanner", false))
        bannerPanel->Draw();
    if (extrasPanel && ceTexture) {
        const IPoint at = usersPanel->GetPosition("").Rounded();
        // Aligns the picture's right edge 595 pixels from the panel's left: a width of 100 starts
        // it at 495.
        ceTexture->Draw(at.x + 595 - ceTexture->getBitmapRect().width, at.y - 5);
    }
}

void Shop::drawLetter()
{
    Render::device->PushMatrix();
    // A closed letter moves with the menu panel: at rest the shift is zero, and a panel 40 pixels
    // lower takes the letter 40 down. An open letter keeps its own place on the screen.
    if (!letter.IsOpen())
        shopTranslate(menuPanel->GetPosition("") - FPoint(static_cast<float>(kLetterAnchor.x),
                                                          static_cast<float>(kLetterAnchor.y)));
    Render::BeginAlpha(letterAlpha);
    letter.Draw();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void Shop::drawVariantTip()
{
    variantToolTip->Draw();
    const float a = variantToolTip->GetAlpha();
    // The price flash starts once per showing, when the tip first reaches full alpha.
    // variantTipShown blocks a restart until the alpha is back at zero, where the branch below
    // clears it along with the recorded tip view and the no-money flash.
    if (a >= 1.0f && !variantTipShown) {
        variantTipShown = true;
        priceFlash = 1.0f;
    }
    if (a > 0.0f) {
        noteVariantTipDrawn(a);
        Render::device->PushMatrix();
        const IPoint bottom = variantToolTip->GetBottomCentre();
        shopTranslate(FPoint(static_cast<float>(bottom.x), static_cast<float>(bottom.y + 5)));
        Render::BeginAlpha(std::min(a, 1.0f));
        ShopSlot::DrawPriceWithFlash(std::max(noMoneyFlash, 0.0f), noMoneyText, [this] { drawVariantPriceLine(); });
        Render::EndAlpha();
        Render::device->PopMatrix();
    } else {
        variantTipShown = false;
        tipInFull = VariantTipView();
        noMoneyFlash = 0.0f;
    }
    messageToolTip->Draw();
    if (menuToolTip)
        menuToolTip->Draw();
}

std::string Shop::variantPriceText() const
{
    // A negative price marks a variant already bought, so a text stands in for the sum.
    if (hoveredVariantPrice < 0)
        return shopDrawingText("AlreadyBuy");
    return formatMoney(hoveredVariantPrice);
}

void Shop::drawVariantPriceLine()
{
    const std::string text = variantPriceText();
    // The ink depends on the sum the cash display shows at this moment. A negative price passes
    // whenever that sum is zero or more.
    ShopSlot::BeginPriceInk(cash.GetShown() >= hoveredVariantPrice);
    Render::PrintString(IPoint(0, 75), text, 1.0f, 2);
    // A second, additive print brightens the text along half a sine wave: nothing at 1, a peak
    // alpha of 0.7 at 0.5, and nothing again at 0. The blend mode must return to alpha afterwards,
    // or later drawing would be added to the screen too.
    if (priceFlash > 0.0f && priceFlash < 1.0f) {
        Render::device->SetBlendMode(Render::BLEND_ADD);
        Render::BeginAlpha(0.7f * std::sin(priceFlash * kShopDrawPi));
        Render::PrintString(IPoint(0, 75), text, 1.0f, 2);
        Render::EndAlpha();
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    }
    ShopSlot::EndPriceInk();
}
