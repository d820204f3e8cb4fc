/*
 * Builds the decorations of the loading screen from XML elements and draws them.
 * createLoadScreenObject picks the class by the element's type, and the constructor reads the
 * attributes, with fallbacks for missing numbers. After that the owner calls Update to move an
 * object's clock and Draw to turn that clock into alpha. Glints and light masks are drawn
 * additively; the code that switches the blend mode puts BLEND_ALPHA back, because plain sprites
 * set no mode of their own.
 */
#include "Shell/LoadScreen/LoadScreenObjects.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Effects/ParticleEffect.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"
#include "math/Random.h"

#include <algorithm>
#include <cmath>

namespace {


float floatAttribute(const TiXmlElement* element, const char* name, float fallback)
{
    const char* text = element->Attribute(name);
    return text ? ParseFloat(text) : fallback;
}

int intAttribute(const TiXmlElement* element, const char* name, int fallback)
{
    const char* text = element->Attribute(name);
    return text ? ParseInt(text) : fallback;
}

Render::Texture* textureAttribute(const TiXmlElement* element, const char* name)
{
    // A missing attribute gives a logged null. The Draw methods test the texture, so such an
    // object stays in the list and simply shows nothing.
    const char* id = element->Attribute(name);
    if (!id) {
        logError("LoadScreen_Objects.xml", std::string("An object without \"") + name + "\" draws nothing");
        return nullptr;
    }
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}


} // namespace

// --- Sprites --------------------------------------------------------------------------------------

LSSprite::LSSprite(const TiXmlElement* element)
    : LSObject(floatAttribute(element, "bound", 0.0f)), texture(textureAttribute(element, "texID")),
      position(intAttribute(element, "x", 0), intAttribute(element, "y", 0))
{
}

void LSSprite::Draw()
{
    if (texture)
        texture->Draw(position.x, position.y);
}

LSSpriteWithBlic::LSSpriteWithBlic(const TiXmlElement* element)
    : LSSprite(element), time(floatAttribute(element, "start", 0.0f)), cycle(floatAttribute(element, "cycle", 0.0f))
{
}

void LSSpriteWithBlic::Update(float dt)
{
    // What runs over the cycle is dropped, so a new sweep starts at phase 0. Draw uses 0.8 * time
    // clamped to 1, so the phase reaches 1 after 1.25 s and rests there: with a cycle of 5 the
    // last 3.75 s show no glint. With the fallback cycle of 0 a positive dt resets time at once
    // and no sweep starts.
    time += dt;
    if (time > cycle)
        time = 0.0f;
}

void LSSpriteWithBlic::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!texture || !device)
        return;
    // The glint is drawn at the origin, so the sprite is too, and the matrix moves both to the
    // position. The return above comes before the push, which keeps push and pop paired.
    device->PushMatrix();
    device->Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    texture->Draw(0, 0);
    DrawTextureGlint(texture, 10, 10.0f, math::unitClamp(0.8f * time), 150);
    device->PopMatrix();
}

int glintEdgeAlpha(float band, float phase, float t, int maxAlpha)
{
    // The lit part runs from t = 2 * phase - 2 / band to t = 2 * phase, brightest in the middle.
    // For band 10 and phase 0.3 that is 0.4 to 0.6: at t = 0.5, s is 3 - 2.5 = 0.5 and the sine is
    // 1, while at 0.4 and 0.6 s is 1 and 0 and the alpha is 0.
    const float s = math::unitClamp(band * phase - t * (band * 0.5f));
    const float wave = std::sin(math::PI * s);
    // Rounding can leave the sine of PI slightly below zero; the caller casts the result to an
    // 8-bit value, so it must stay from 0 to maxAlpha, and maxAlpha must not exceed 255.
    if (wave <= 0.0f)
        return 0;
    if (wave >= 1.0f)
        return maxAlpha;
    return static_cast<int>(wave * static_cast<float>(maxAlpha));
}

void DrawTextureGlint(Render::Texture* texture, int strips, float band, float phase, int maxAlpha)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!texture || !device || strips <= 0)
        return;
    texture->Bind();
    device->SetBlendMode(Render::BLEND_ADD);
    FRect xy(0.0f, static_cast<float>(texture->width), 0.0f, static_cast<float>(texture->height));
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    // The strips below interpolate xy and uv as they stand after this call, so it has to come
    // before the loop.
    texture->scaleUVRect(xy, uv);
    // The right edge of one strip and the left edge of the next come from the same expression, so
    // neighbours meet without a gap. With 10 strips on a width of 200, strip 3 spans 60 to 80.
    for (int i = 0; i < strips; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(strips);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(strips);
        const float x0 = xy.xStart + (xy.xEnd - xy.xStart) * t0, x1 = xy.xStart + (xy.xEnd - xy.xStart) * t1;
        const float u0 = uv.xStart + (uv.xEnd - uv.xStart) * t0, u1 = uv.xStart + (uv.xEnd - uv.xStart) * t1;
        // Alpha is computed at the strip edges and blended in between. A band narrower than a
        // strip could fall between two edges and vanish; band 10 on 10 strips covers two strip
        // widths.
        const auto left = static_cast<std::uint8_t>(glintEdgeAlpha(band, phase, t0, maxAlpha));
        const auto right = static_cast<std::uint8_t>(glintEdgeAlpha(band, phase, t1, maxAlpha));
        Render::DrawQuadColored(math::Vector3(x0, xy.yStart, 0.0f), math::Vector3(x1, xy.yStart, 0.0f),
                                math::Vector3(x0, xy.yEnd, 0.0f), math::Vector3(x1, xy.yEnd, 0.0f),
                                Color(255, 255, 255, left), Color(255, 255, 255, right),
                                Color(255, 255, 255, left), Color(255, 255, 255, right), u0, u1, uv.yStart,
                                uv.yEnd);
    }
    device->SetBlendMode(Render::BLEND_ALPHA);
}

// --- Light mask -----------------------------------------------------------------------------------

LSLightMask::LSLightMask(const TiXmlElement* element)
    : LSSprite(element), minAlpha(floatAttribute(element, "minAlpha", 0.0f)),
      maxAlpha(floatAttribute(element, "maxAlpha", 1.0f)), numNodes(intAttribute(element, "numNodes", 2))
{
    // Two keys at least, so that the curve has a segment to follow; the curve is rebuilt every
    // second, so a count from a broken file must not make it huge.
    if (numNodes < 2)
        numNodes = 2;
    if (numNodes > kMostNodes) {
        logError("LoadScreen_Objects.xml", "numNodes " + std::to_string(numNodes) + " is cut to " + std::to_string(kMostNodes));
        numNodes = kMostNodes;
    }
    // Needs the corrected numNodes. Starting at 0 lets the mask come up from dark.
    buildCurve(0.0f);
}

void LSLightMask::buildCurve(float startValue)
{
    // addKey appends, so the old keys must go first. One start key and numNodes - 1 random ones
    // follow; limits of 0.2 and 0.8 with a random 0.5 give a key of 0.5.
    curve.Clear();
    curve.addKey(startValue);
    for (int n = 1; n < numNodes; ++n)
        curve.addKey(minAlpha + math::RandomFloat(1.0f) * (maxAlpha - minAlpha));
    curve.CalculateGradient(false);
}

void LSLightMask::Update(float dt)
{
    time += dt;
    // Grows by 0.5 per second, so the mask reaches full strength after 2 s of updates.
    fade = std::min(1.0f, fade + 0.5f * dt);
    if (time > 1.0f) {
        time = 0.0f;
        // The new curve begins at the last value of the old one, so the brightness does not jump.
        // The value is passed as a copy, which matters because buildCurve clears the keys before
        // it uses it.
        buildCurve(curve.getKeys().back().value);
    }
}

void LSLightMask::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!texture || !device)
        return;
    device->SetBlendMode(Render::BLEND_ADD);
    // A curve through keys within the limits may still swing past them, hence the clamp before
    // fade scales the result.
    Render::BeginAlpha(fade * math::unitClamp(curve.getGlobalFrame(time)));
    texture->Draw(position.x, position.y);
    Render::EndAlpha();
    device->SetBlendMode(Render::BLEND_ALPHA);
}

// --- Effect ---------------------------------------------------------------------------------------

LSSimpleEffect::LSSimpleEffect(const TiXmlElement* element)
    : LSObject(floatAttribute(element, "bound", 0.0f)), effects(std::make_unique<EffectsContainer>()),
      position(static_cast<float>(intAttribute(element, "x", 0)), static_cast<float>(intAttribute(element, "y", 0)))
{
    const char* effectName = element->Attribute("name");
    name = effectName ? effectName : "";
}

void LSSimpleEffect::Update(float)
{
    if (started)
        return;
    // Set before the effect is requested, so that an unknown name is tried once and not again at
    // each update.
    started = true;
    // An unknown name is reported by the library and starts nothing.
    effect = effects->AddEffect(name);
    if (!effect)
        return;
    effect->SetPosition(position);
    effect->Reset();
}

void LSSimpleEffect::Draw() { effects->Draw(); }

// --- Factory --------------------------------------------------------------------------------------

LSObject* createLoadScreenObject(const TiXmlElement* element)
{
    // A null element or a missing type becomes an empty kind and ends in the log line below. The
    // caller owns the returned object and must be ready for null.
    const char* type = element ? element->Attribute("type") : nullptr;
    const std::string kind = type ? type : "";
    if (kind == "Sprite")
        return new LSSprite(element);
    if (kind == "SpriteWB")
        return new LSSpriteWithBlic(element);
    if (kind == "LightMask")
        return new LSLightMask(element);
    if (kind == "Effect")
        return new LSSimpleEffect(element);
    logError("LoadScreen_Objects.xml", "An Object of unknown type \"" + kind + "\" is skipped");
    return nullptr;
}
