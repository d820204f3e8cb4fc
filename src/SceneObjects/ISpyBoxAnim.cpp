/*
 * Keeps the box's goal apart from its motion: clicks and messages from linked boxes switch state
 * at once, and Update then moves progress towards 1 for open or 0 for closed. Drawing, hit tests
 * and lid-mounted objects read progress, not state. Clicks depend on the hover flag that MouseMove
 * stores, so a mouse move must come before a click can count.
 */
#include "SceneObjects/ISpyBoxAnim.h"

#include "Levels/ISpyField.h"
#include "Levels/LevelSounds.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "Shell/Cursor/MyCursor.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

ISpyBoxAnim::ISpyBoxAnim(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyItem(node, owner)
{
    const rapidxml::xml_node<char>* attributes = sceneattr::attributesOf(node);
    first = sceneattr::flag(attributes, "first");
    soundEnabled = !sceneattr::flag(attributes, "disable_sound");
    slideOffset = sceneattr::offset(attributes);
    // A box that slides sounds like a drawer; one that only fades sounds like a lid turning.
    const bool slides = slideOffset.x > 0.0f || slideOffset.y > 0.0f;
    openSample = slides ? "BoxOut" : "BoxRotateOut";
    closeSample = slides ? "BoxIn" : "BoxRotateIn";
    const std::string auraId = sceneattr::text(attributes, "aura");
    if (field && !auraId.empty())
        aura = field->getTexture(auraId);
    // A "first" box starts fully open, with no opening movement.
    state = first ? Open : Closed;
    progress = first ? 1.0f : 0.0f;
}

ISpyBoxAnim::~ISpyBoxAnim() = default;

void ISpyBoxAnim::Update(float dt)
{
    // At a dt of 0.05 each frame adds 0.3, so the box is open after four frames. The limits stop
    // progress at exactly 1 or 0.
    if (state == Open && progress < 1.0f)
        progress = std::min(progress + kOpenSpeed * dt, 1.0f);
    else if (state == Closed && progress > 0.0f)
        progress = std::max(progress - kOpenSpeed * dt, 0.0f);
    if (clickTimer > 0.0f)
        clickTimer -= dt;
}

void ISpyBoxAnim::drawBox()
{
    Render::RenderDeviceInterface& device = *Render::device;
    device.SetMatrixMode(1);
    device.PushMatrix();
    device.Translate(math::Vector3(static_cast<float>(position.x), static_cast<float>(position.y), 0.0f));
    device.Translate(slideOffset * progress);
    // Halfway open, the box has slid half its offset and has alpha cos(45°), about 0.71. The clamp
    // catches a cosine that rounding takes just below zero at the end.
    Render::BeginAlpha(std::clamp(std::cos(progress * math::PI / 2.0f), 0.0f, 1.0f));
    if (texture)
        texture->DrawAtPoint(IPoint(0, 0));
    Render::EndAlpha();
    device.PopMatrix();
}

void ISpyBoxAnim::Draw()
{
    drawBox();
}

bool ISpyBoxAnim::HitTest(const IPoint& p)
{
    if (progress >= 0.5f)
        return false; // an open box lets clicks through to what lies behind it
    // An aura picture replaces the box's own as the click shape. Either one is tested at the
    // unslid position, and with neither the box cannot be hit.
    Render::Texture* mask = aura ? aura : texture;
    return mask && !mask->isTransparentAt(p.x - position.x, p.y - position.y);
}

void ISpyBoxAnim::MouseMove(const IPoint& p)
{
    hovered = HitTest(p);
    if (hovered && gameCursor)
        gameCursor->SetActive();
}

// The click's own point is ignored; what counts is whether the last mouse move was over the box.
bool ISpyBoxAnim::OnClick(const IPoint&)
{
    if (!hovered)
        return false;
    if (clickTimer < 0.0f)
    {
        if (state == Closed)
            open();
        else
            close();
    }
    return true; // a click within the pause is swallowed
}

void ISpyBoxAnim::open()
{
    // Opening and closing both restart the pause, so a quick second click cannot reverse the box
    // at once.
    clickTimer = kClickPause;
    state = Open;
    if (soundEnabled)
        levelSounds().PlaySample(first ? closeSample : openSample, false);
    // The parent shuts as this box opens, and opens again when close() sends "BOX_IN".
    tellParent("BOX_OUT");
    if (field)
        field->AcceptMessage(Message("OpenBox", objectId));
}

void ISpyBoxAnim::close()
{
    clickTimer = kClickPause;
    state = Closed;
    tellParent("BOX_IN");
}

void ISpyBoxAnim::tellParent(const char* change)
{
    if (parent)
        parent->OnFindMessage(Message("ChangeState", change));
}

// Only the state changes here. No sound plays, and the box does not tell its own parent, so a
// message goes one link and cannot circle between boxes.
void ISpyBoxAnim::OnFindMessage(const Message& message)
{
    if (!message.is("ChangeState"))
        return;
    if (message.getData() == "BOX_IN")
        state = Open;
    else if (message.getData() == "BOX_OUT")
        state = Closed;
}

// Both arguments are ignored; the progress travels in z.
math::Vector3 ISpyBoxAnim::TransformChildPoint(FPoint, bool)
{
    return math::Vector3(0.0f, 0.0f, progress);
}
