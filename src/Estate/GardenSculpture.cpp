/*
 * Plays the making of a sculpture as three phases cut out of one progress value. UpdateAppearing
 * advances that value, and DrawAppearing picks the falling, bouncing or carving block from it. The
 * phases also start and move their particle effects while drawing, so the effects depend on
 * DrawAppearing being called; Reset clears that state for another run.
 */
#include "Estate/GardenSculpture.h"

#include <cmath>

#include "Effects/ParticleEffect.h"
#include "Estate/DecorationEffects.h"
#include "Estate/DecorationXml.h"
#include "Estate/SceneTextures.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "math/MathUtils.h"

namespace {

constexpr float kSculptureSpeed = 0.3f;
constexpr float kBlockDropHeight = 400.0f;
constexpr float kBlockShiftX = 10.0f;

} // namespace

GardenSculpture::GardenSculpture(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName)), monolith(getSceneTexture("#SculptureMonolit"))
{
    activeObject = true;
}

IRect GardenSculpture::blockSize() const { return monolith ? monolith->getBitmapRect() : IRect(); }

void GardenSculpture::drawFallingBlock(float h)
{
    // Maps this phase's h of -1 to -0.5 onto 0 to 1; a progress of 0.125 gives h = -0.75 and t =
    // 0.5.
    const float t = (h + 1.0f) * 2.0f;
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(kBlockShiftX, lerp(kBlockDropHeight, 0.0f, ease(t, 1.0f, 0.0f)), 0.0f));
    if (monolith)
        drawPicture(monolith, IPoint());
    Render::device->PopMatrix();
}

void GardenSculpture::drawBouncingBlock(float h)
{
    Render::device->PushMatrix();
    // Half a sine wave over h from -0.5 to 0: it peaks at 3 units when h is -0.25 and is 0 at both
    // ends, so the block doesn't jump between phases.
    Render::device->Translate(math::Vector3(kBlockShiftX, 3.0f * std::sin((h + 0.5f) * 2.0f * 3.1415927f), 0.0f));
    if (monolith)
        drawPicture(monolith, IPoint());
    Render::device->PopMatrix();
    if (fallEffectStarted)
        return;
    fallEffectStarted = true;
    fallEffect = startEffect("MonolitFall", IPoint(blockSize().width / 2 + 10, 15));
}

void GardenSculpture::drawCarving(float h)
{
    const float g = ease(h, 0.4f, 0.2f);
    const IRect block = blockSize();
    if (monolith)
        Render::DrawTextureRevealBottomToTop(monolith, FPoint(kBlockShiftX, 0.0f), 1.0f - g, 10.0f);
    if (texture)
        Render::DrawTextureRevealTopToBottom(texture, FPoint(0.0f, 0.0f), g, 10.0f);
    // The test for a live effect must come before `carvingEffect->x` is read below, since the
    // container may have dropped the effect. One that ended early is replaced here.
    if (!carvingEffect || !effects.IsAlive(carvingEffect)) {
        carvingEffect = startEffect("BuildFontanStatue", IPoint(block.width / 2, block.height - 10));
        return;
    }
    // The effect follows the edge down from the block's top: for a block 200 high it goes from y +
    // 190 to y - 10.
    const float height = y + lerp(static_cast<float>(block.height), 0.0f, g) - 10.0f;
    MoveDecorationEffect(effects, carvingEffect, FPoint(carvingEffect->x, height));
}

void GardenSculpture::DrawAppearing()
{
    if (appearDelay > 0.0f)
        return;
    pushPlace();
    // Stretches the progress to -1..1, so the fall takes the first quarter, the bounce the second
    // and the carving the whole second half.
    const float h = 2.0f * appearProgress - 1.0f;
    if (h < -0.5f)
        drawFallingBlock(h);
    else if (h < 0.0f)
        drawBouncingBlock(h);
    else if (h < 1.0f)
        drawCarving(h);
    popPlace();
}

void GardenSculpture::UpdateAppearing(float dt)
{
    StepAppearance(dt, kSculptureSpeed);
    if (!appearing)
        FinishDecorationEffect(effects, carvingEffect);
}

void GardenSculpture::Reset(bool appear, float pause)
{
    ResetTakingPause(appear, pause);
    fallEffectStarted = false;
    KillDecorationEffect(effects, carvingEffect);
}

void GardenSculpture::WriteXml(TiXmlElement* element) { WriteDecorationXml(*this, element, "Sculpture"); }
