// A customer on screen: the panel sliding in and out, the order bubble (its text, or the wanted
// object's picture during a hint, or the delivered object once served), the price, the three
// hearts and the face; and the hot/cold thermometer beside the customer, which grows flames as the
// mouse nears the wanted object and ice as it moves away.
#include "Levels/ISpyCustomer.h"

#include "Core/App/InputState.h"
#include "Effects/ParticleEffect.h"
#include "Levels/CustomerFace.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelMoney.h"
#include "Levels/LevelSounds.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "SceneObjects/ISpyItem.h"
#include "SceneObjects/ISpyPurchase.h"
#include "Shell/Cursor/MyCursor.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The gauge: flames from 160 units down to the hot zone at 30, ice from 160 up to 300.
constexpr float kHotZone = 30.0f;
constexpr float kNeutral = 160.0f;
constexpr float kFrozen = 300.0f;
constexpr int kFlames = 7;
constexpr int kIces = 12;
const IPoint kIceCorner(-68, -43);
// The price's (and the hearts') row above the bubble point; the order's name hangs below it.
constexpr int kPriceRow = 9;

void loadNumbered(std::vector<Render::Texture*>& textures, const std::string& prefix, int first, int count)
{
    textures.clear();
    for (int i = first; i < first + count; ++i)
        textures.push_back(leveldraw::picture("#" + prefix + std::to_string(i)));
}

// The first pictures at full alpha and the next one faded by the fraction of the level.
void drawGauge(const std::vector<Render::Texture*>& textures, float level, const IPoint* corner)
{
    const int whole = static_cast<int>(std::floor(level));
    for (int i = 0; i <= whole && i < static_cast<int>(textures.size()); ++i)
    {
        Render::BeginAlpha(i < whole ? 1.0f : level - static_cast<float>(whole));
        if (corner)
            leveldraw::drawAt(textures[static_cast<std::size_t>(i)], *corner);
        else
            leveldraw::drawCentered(textures[static_cast<std::size_t>(i)]);
        Render::EndAlpha();
    }
}

// The picture of an object in the bubble, at its flight's scale and tilt.
void drawBubblePicture(ISpyItem& item, const IPoint& textOffset)
{
    leveldraw::MatrixScope bubble;
    leveldraw::translate(static_cast<float>(textOffset.x), static_cast<float>(textOffset.y - 5));
    leveldraw::scale(item.getFlightScale());
    leveldraw::rotate(item.getFlightTilt());
    item.DrawPictureCentered();
}

const ISpyPurchase* flying(const ISpyItem* item)
{
    const auto* purchase = dynamic_cast<const ISpyPurchase*>(item);
    return purchase && purchase->getFindState() == ISpyPurchase::Flying ? purchase : nullptr;
}

} // namespace

void ISpyCustomer::loadTermoTextures()
{
    loadNumbered(iceTextures, "Ice", 0, kIces);
    loadNumbered(flameTextures, "Flame", 0, kFlames);
    loadNumbered(glowTextures, "Flame", 10, 1);
}

// --- The customer ----------------------------------------------------------------------------------

void ISpyCustomer::Draw()
{
    if (timer < 0.0f || state == Free)
        return;
    float dx = 0.0f;
    if (state == Leaving && timer > 0.5f)
    {
        // The served customer stays for the first 1.5 s, then swings back a little and walks out.
        if (timer < 1.0f)
            dx = shiftX * (1.0f - timer) - 0.3f * shiftX * std::sin(2.0f * math::PI * (1.0f - timer));
    }
    else if (state != Waiting)
        dx = math::lerp(shiftX, 0.0f, timer);
    leveldraw::MatrixScope matrix;
    leveldraw::translate(dx + static_cast<float>(position.x), static_cast<float>(position.y));
    if (panelTexture)
        panelTexture->Draw(0, 0);
    if (termoOn || termoEasing)
        drawTermo();
    if ((state == Leaving || state == Gone) && deliveredItem)
        drawBubblePicture(*deliveredItem, textOffset);
    if (state == Arriving || state == Waiting)
        drawBubble();
    drawPrice();
    for (CustomerHeart& heart : heartViews)
        heart.Draw(textOffset);
    if (face)
    {
        // The face rises out of the desk: nothing of it shows below y 5 of the panel.
        Render::device->PushClipRect(IRect(0, 5, 100, 100), false, false, false, true);
        face->Draw();
        Render::device->PopClipRect();
    }
}

// The order text, fading while the last object flies in; during a hint (not on a collector level)
// the wanted object's picture cross-fades with it over half a second at both ends.
void ISpyCustomer::drawBubble()
{
    ISpyItem* first = order.objects.empty() ? nullptr : order.objects.front();
    float textAlpha = 1.0f;
    if (first && first->IsFound() && unfoundCount() == 0)
        if (const ISpyPurchase* purchase = flying(first))
            textAlpha = std::min(1.0f, std::sqrt(std::max(0.0f, 1.0f - purchase->getProgress())));
    const bool hinting = hintTimer > 0.0f && !isCollectorLevel;
    float textShare = 1.0f;
    if (hinting && !termoOn && !termoEasing)
    {
        if (hintTimer < 0.5f)
            textShare = 1.0f - 2.0f * hintTimer;
        else if (hintTimer > kHintDuration - 0.5f)
            textShare = 1.0f - 2.0f * (kHintDuration - hintTimer);
        else
            textShare = 0.0f;
    }
    Render::BeginAlpha(textAlpha * textShare);
    shownText.Draw(static_cast<float>(textOffset.x), static_cast<float>(textOffset.y + kPriceRow));
    Render::EndAlpha();
    if (!hinting || !first)
        return;
    Render::BeginAlpha(1.0f - textShare);
    drawBubblePicture(*first, textOffset);
    Render::EndAlpha();
}

void ISpyCustomer::drawPrice()
{
    if (price < 1)
        return;
    Render::BindFont("HO_cost");
    Render::PrintStringXY(textOffset.x + 59, textOffset.y + kPriceRow, LevelMoney::moneyText(price), 1.0f, 1, false, true);
}

// --- The thermometer ---------------------------------------------------------------------------------

void ISpyCustomer::setTermo(bool on)
{
    const auto wanted = std::find_if(order.objects.begin(), order.objects.end(),
                                     [](const ISpyItem* item) { return !item->IsFound(); });
    if (wanted == order.objects.end())
        return;
    if (on)
    {
        termoShown = kNeutral;
        termoOn = true;
        termoPulse = 0.0f;
        termoEasing = true;
        termoHover = false;
        termoPoints = (*wanted)->getGlitterPoints();
        const IPoint mouse = Core::InputState::getMousePos();
        updateTermo(IPoint(mouse.x - ISpyField::getScreenOffsetX(), mouse.y));
        return;
    }
    termoTime = 0.0f;
    if (termoOn)
    {
        if (termoSoundDue)
        {
            levelSounds().PlaySample("EndTermoHint", false);
            termoSoundDue = false;
        }
        termoEasing = true;
        if (ParticleEffect* end = effects.AddEffect(termoTarget > kNeutral ? "EndColdTermoHint" : "EndHotTermoHint"))
        {
            end->SetPosition(FPoint(0.0f, 0.0f));
            end->Reset();
        }
        termoShown = std::min(termoTarget, kFrozen);
        termoTarget = kNeutral;
        termoPulse = 0.0f;
    }
    termoOn = false;
    termoHover = false;
}

void ISpyCustomer::updateTermo(const IPoint& p)
{
    if (state == Gone && levelState == LevelPlaying && field)
    {
        const bool hovered = onMoneySpot(p);
        if (hovered && gameCursor)
            gameCursor->SetActive();
        field->getDesk().getLevelMoney().setPileHover(position.y, hovered);
    }
    if (!termoOn)
        return;
    float nearest = -1.0f;
    for (const IPoint& point : termoPoints)
    {
        const float dx = static_cast<float>(p.x - point.x);
        const float dy = static_cast<float>(p.y - point.y);
        const float squared = dx * dx + dy * dy;
        nearest = nearest < 0.0f ? squared : std::min(nearest, squared);
    }
    termoTarget = nearest < 0.0f ? 1000.0f : std::sqrt(nearest);
}

void ISpyCustomer::updateTermoPulse(float dt)
{
    if (termoOn && (termoHover || termoPulse != 0.0f))
    {
        // Slow while the mouse is on the object; a last flash fades out quickly after it left.
        termoPulse += (termoHover ? 0.6f : 3.0f) * dt;
        if (termoPulse > 1.0f)
            termoPulse = termoHover ? termoPulse - 1.0f : 0.0f;
    }
    if (!termoEasing)
        return;
    const float gap = termoTarget - termoShown;
    float d = gap;
    if (std::fabs(d) < 100.0f)
        d = d > 0.0f ? 100.0f : d < 0.0f ? -100.0f : 0.0f;
    // A long frame would step past the target and back again for ever (5 units a frame at 20 fps
    // against a window of 2): the last step stops at the target.
    termoShown = std::fabs(d * dt) >= std::fabs(gap) ? termoTarget : termoShown + d * dt;
    if (std::fabs(termoShown - termoTarget) < 2.0f)
        termoEasing = false;
}

void ISpyCustomer::drawTermo()
{
    ISpyItem* item = order.objects.empty() ? deliveredItem : order.objects.front();
    if (!item)
        return;
    const int halfWidth = panelTexture ? panelTexture->width / 2 : 0;
    const int halfHeight = panelTexture ? panelTexture->height / 2 : 0;
    leveldraw::MatrixScope matrix;
    leveldraw::translate(static_cast<float>(halfWidth + 21), static_cast<float>(halfHeight + 2));
    const float v = termoValue(*item);
    if (termoHover || termoPulse > 0.0f)
        drawHotGauge();
    else if (v > kHotZone && v < kNeutral)
        drawGauge(flameTextures, static_cast<float>(kFlames) * (kNeutral - v) / (kNeutral - kHotZone), nullptr);
    else if (v >= kNeutral && v < kFrozen)
        drawGauge(iceTextures, static_cast<float>(kIces) * (v - kNeutral) / (kFrozen - kNeutral), &kIceCorner);
    else if (v >= kFrozen)
        drawGauge(iceTextures, static_cast<float>(kIces), &kIceCorner);
    effects.Draw();
}

// The value the gauge shows; in the hot zone the mouse must be on the object itself, else the
// gauge stays just outside it.
float ISpyCustomer::termoValue(ISpyItem& item)
{
    float v = termoEasing ? termoShown : termoTarget;
    if (v > kHotZone)
    {
        termoHover = false;
        return v;
    }
    const IPoint mouse = Core::InputState::getMousePos();
    if (termoOn && item.HitTest(IPoint(mouse.x - ISpyField::getScreenOffsetX(), mouse.y)))
    {
        termoHover = true;
        if (termoPulse == 0.0f)
            termoPulse = 0.5f;
        return v;
    }
    if (!termoOn)
        termoPulse = 0.0f;
    termoHover = false;
    return kHotZone + 1.0f;
}

// Every flame, with the glow pulsing over them.
void ISpyCustomer::drawHotGauge()
{
    for (Render::Texture* flame : flameTextures)
        leveldraw::drawCentered(flame);
    if (glowTextures.empty())
        return;
    float phase = 0.5f - 0.5f * std::cos(math::PI * termoPulse);
    if (phase == 1.0f)
        phase = 0.0f;
    const int n = static_cast<int>(glowTextures.size());
    const float f = static_cast<float>(n + 1) * phase;
    const int i = static_cast<int>(std::floor(f));
    const float r = f - static_cast<float>(i);
    const auto glowAt = [this](int index, float alpha) {
        Render::BeginAlpha(alpha);
        leveldraw::drawCentered(glowTextures[static_cast<std::size_t>(index)]);
        Render::EndAlpha();
    };
    if (i == 0)
        glowAt(0, r);
    else if (i >= n)
        glowAt(n - 1, 1.0f - r);
    else
    {
        glowAt(i - 1, 1.0f - r);
        glowAt(i, r);
    }
}
