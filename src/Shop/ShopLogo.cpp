/*
 * Animates and draws the main menu's logo group as a small state machine over pictures read from
 * XML. LoadSettings supplies the pictures, Show starts the entrance, Update carries it on into the
 * running state, and Draw picks the pass for the current state without changing the animation
 * values. The field time has two uses: a fade level while the group appears or leaves, and a clock
 * while it runs, so it is set anew whenever one use gives way to the other. The field phase drives
 * the flower's entrance, and shine drives the bands and the sparkle.
 */
#include "Shop/ShopLogo.h"

#include <cmath>

#include "Core/Resources/ResourceManagerImpl.h"
#include "Effects/ParticleEffect.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shop/DrawShineSweep.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/Color.h"
#include "math/FPoint.h"
#include "math/MathUtils.h"

namespace {

constexpr int kFlowerGridSide = 5;

// Takes a null parent so that lookups can be chained: with no "LogoFlower", the search for its
// "RotatePos" yields null too, and logoPointOf turns that into a default point.
const TiXmlElement* logoChild(const TiXmlElement* element, const char* name)
{
    return element ? element->FirstChildElement(name) : nullptr;
}

IPoint logoPointOf(const TiXmlElement* element)
{
    return element ? IPoint(Xml::getIntAttribute(element, "x"), Xml::getIntAttribute(element, "y")) : IPoint();
}

Render::Texture* logoTextureOf(const TiXmlElement* element)
{
    const std::string id = Xml::getStringAttribute(element, "tex");
    return id.empty() ? nullptr : Core::ResourceManagerImpl::instance().getTexture(id, true);
}

void logoTranslate(const IPoint& by)
{
    Render::device->Translate(by.toVector3());
}

// The float form keeps half pixels: a panel 301 wide has its centre at 150.5, which an IPoint
// could not hold.
void logoTranslate(float x, float y)
{
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

void logoDrawAt(Render::Texture* texture, const IPoint& at)
{
    if (texture)
        texture->Draw(at.x, at.y);
}

} // namespace

ShopLogo::ShopLogo() : flowerGrid(kFlowerGridSide, kFlowerGridSide, true) {}

void ShopLogo::LoadSettings(const TiXmlElement* menuLogo)
{
    panelTexture = logoTextureOf(logoChild(menuLogo, "LogoPanel"));
    const TiXmlElement* logo = logoChild(menuLogo, "Logo");
    logoTexture = logoTextureOf(logo);
    logoPos = logoPointOf(logo);
    const TiXmlElement* addon = logoChild(menuLogo, "LogoAddon");
    addonTexture = logoTextureOf(addon);
    addonPos = logoPointOf(addon);
    const TiXmlElement* shadow = logoChild(menuLogo, "LogoShadow");
    shadowTexture = logoTextureOf(shadow);
    shadowPos = logoPointOf(shadow);
    const TiXmlElement* flower = logoChild(menuLogo, "LogoFlower");
    flowerTexture = logoTextureOf(flower);
    flowerPos = logoPointOf(flower);
    pivot = logoPointOf(logoChild(flower, "RotatePos"));

    const TiXmlElement* blic = logoChild(menuLogo, "BlicEffect");
    sparkles = blic != nullptr;
    pause = Xml::getFloatAttribute(blic, "TimeBegin", 0.0f);
    starPos = logoPointOf(logoChild(blic, "BlicStar"));

    // The ripple grid gets the flower's own rectangle and matching texture coordinates, so that it
    // covers the plain picture. Without a flower the grid stays unset, and drawFlower returns
    // before using it.
    if (flowerTexture) {
        FRect rect = FRect::fromIRect(flowerTexture->getTextureRect());
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        flowerTexture->scaleUVRect(rect, uv);
        flowerGrid.setRectF(flowerTexture->getTextureRect(), uv);
    }
    // Settings can be loaded again, so the old keys go first. The flower's scale grows from 0,
    // overshoots to 1.2 and settles at 1, the size at which the running state draws it without the
    // curve.
    popCurve.Clear();
    popCurve.addKey(0.0f);
    popCurve.addKey(1.2f);
    popCurve.addKey(1.0f);
    popCurve.CalculateGradient(false);
}

// --- Showing ----------------------------------------------------------------------------------------

void ShopLogo::Show()
{
    phase = 0.0f;
    time = 0.0f;
    flowerAngle = 0.0f;
    state = Appearing;
    // The offset (1, 0) is what ripple() gives at time 0, so the grid does not jump when the
    // running state takes over.
    for (int i = 0; i < kFlowerGridSide; ++i)
        for (int j = 0; j < kFlowerGridSide; ++j)
            flowerGrid.setVertexOffset(i, j, 1.0f, 0.0f, Render::DistortionGrid::FROM_REST);
}

void ShopLogo::Hide()
{
    state = FadingOut;
    time = 1.0f;
}

void ShopLogo::HideNow()
{
    state = Hidden;
}

// --- Update -----------------------------------------------------------------------------------------

void ShopLogo::Update(float dt)
{
    switch (state) {
    case Appearing:
        // The entrance has two steps: the group fades in over about a quarter of a second, then
        // phase takes about half a second to bring in the flower.
        if (time < 1.0f) {
            time += 4.0f * dt;
        } else {
            phase += 2.0f * dt;
            if (phase > 1.0f) {
                state = Running;
                shine = 0.0f;
                // From here time is the clock of the ripple and the sway; starting at 0 continues
                // the angle 0 that Show set.
                time = 0.0f;
            }
        }
        break;
    case FadingOut:
        if (time > 0.0f)
            time -= 4.0f * dt;
        else
            state = Hidden;
        break;
    case Running:
        time += dt;
        ripple();
        // The product of cosines stays within -1 to 1, so the angle stays within 0 to 12; the two
        // different rates keep the sway from looking regular.
        flowerAngle = 6.0f - 6.0f * std::cos(0.43f * time) * std::cos(0.32f * time);
        updateShine(dt);
        break;
    default:
        break;
    }
}

void ShopLogo::ripple()
{
    for (int i = 0; i < kFlowerGridSide; ++i)
        for (int j = 0; j < kFlowerGridSide; ++j) {
            // Vertices in row 0 or column 0 have k = 0 and hold still at (1, 0), while the
            // opposite corner moves fastest, at 4 * 4 = 16 times the clock.
            const float k = static_cast<float>(i * j) * time;
            flowerGrid.setVertexOffset(i, j, std::cos(0.28f * k) * std::cos(0.3f * k),
                                       std::sin(0.29f * k) * std::sin(0.25f * k), Render::DistortionGrid::FROM_REST);
        }
}

// A cycle waits "TimeBegin" seconds (shine below 0), sweeps the shine while shine rises from 0,
// bursts the sparkle at 0.5 and starts over at 0.7.
void ShopLogo::updateShine(float dt)
{
    if (shine < 0.0f) {
        shine += dt;
        return;
    }
    shine += 0.3f * dt;
    // starShown limits the burst to one per cycle, and is set even if no effect could start.
    // Because the restart is the else branch, one long step from 0.4 to 0.8 still bursts first and
    // restarts on the next update.
    if (shine > 0.5f && !starShown) {
        startSparkle();
        starShown = true;
    } else if (shine > 0.7f) {
        starShown = false;
        shine = -pause;
    }
}

void ShopLogo::startSparkle()
{
    if (!sparkles)
        return;
    lastSparkle = effects.AddEffect("BlicStar");
    if (!lastSparkle)
        return;
    lastSparkle->SetPosition(FPoint(starPos));
    lastSparkle->Reset();
}

// --- Drawing ----------------------------------------------------------------------------------------

void ShopLogo::Draw()
{
    if (state == Running)
        drawRunning();
    else if (state == Appearing || state == FadingOut)
        drawFading();
}

void ShopLogo::drawRunning()
{
    logoDrawAt(panelTexture, IPoint(0, 0));
    logoDrawAt(shadowTexture, shadowPos);
    if (logoTexture) {
        Render::device->PushMatrix();
        logoTranslate(logoPos);
        logoTexture->Draw(0, 0);
        DrawShineSweep(logoTexture, 20, 10.0f, math::clamp(0.0f, 1.0f, 2.0f * shine), 150);
        Render::device->PopMatrix();
    }
    if (addonTexture) {
        Render::device->PushMatrix();
        logoTranslate(addonPos);
        addonTexture->Draw(0, 0);
        // The addon's band trails the logo's: it sets off at shine 0.25, when the logo's is
        // halfway, and during the pause both are clamped to 0.
        DrawShineSweep(addonTexture, 10, 10.0f, math::clamp(0.0f, 1.0f, 2.0f * shine - 0.5f), 150);
        Render::device->PopMatrix();
    }
    drawFlower(false);
    effects.Draw();
}

void ShopLogo::drawFading()
{
    const float fade = math::clamp(0.0f, 1.0f, time);
    const IRect full = panelTexture ? panelTexture->getTextureRect() : IRect();
    const float halfW = static_cast<float>(full.width) / 2.0f;
    const float halfH = static_cast<float>(full.height) / 2.0f;
    Render::device->PushMatrix();
    Render::BeginAlpha(fade);
    // The group zooms from 1.3 to 1 about the panel's centre while it fades.
    logoTranslate(halfW, halfH);
    Render::device->ScaleUniform(1.3f - 0.3f * fade);
    logoTranslate(-halfW, -halfH);
    logoDrawAt(panelTexture, IPoint(0, 0));
    logoDrawAt(shadowTexture, shadowPos);
    logoDrawAt(logoTexture, logoPos);
    logoDrawAt(addonTexture, addonPos);
    // The flower has its own fade inside the group's: invisible while phase is 0, opaque from
    // phase 1/3. Hide leaves phase alone, so the flower fades out from whatever it had reached.
    Render::BeginAlpha(math::clamp(0.0f, 1.0f, 3.0f * phase));
    drawFlower(true);
    Render::EndAlpha();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void ShopLogo::drawFlower(bool withPop)
{
    if (!flowerTexture)
        return;
    Render::device->PushMatrix();
    logoTranslate(flowerPos);
    // The shadow: the same picture in translucent black, a little lower.
    Render::device->PushMatrix();
    logoTranslate(0.0f, -10.0f);
    Render::BeginColor(Color(0, 0, 0, 150));
    drawFlowerPicture(withPop);
    Render::EndColor();
    Render::device->PopMatrix();
    drawFlowerPicture(withPop);
    // The ripple over the picture just drawn, with its texture still bound.
    flowerGrid.Draw();
    Render::device->PopMatrix();
}

// Scales and turns about the pivot and leaves that transform on the matrix. The caller must push
// and pop around it; drawFlower relies on the leftover transform to lay the ripple grid exactly
// over the second picture.
void ShopLogo::drawFlowerPicture(bool withPop)
{
    logoTranslate(pivot);
    if (withPop)
        Render::device->ScaleUniform(popCurve.getGlobalFrame(phase));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), flowerAngle);
    logoTranslate(-pivot);
    flowerTexture->Draw(0, 0);
}
