/*
 * Input handlers set flags, Update turns them into animation values, and Draw reads those values.
 * MouseMove sets mouseOver from the circle test, and MouseDown and MouseUp combine it with the
 * pressed state to decide on their messages. Update moves pressPhase and hover towards their goals
 * and derives the shift and the alpha of the pressed look. Draw stacks the board, the cores, the
 * effects, the label and the shadows, then restores the matrix mode. The circle itself is fixed
 * while the "ball" element is read, from the core picture and the position.
 */
#include "GUI/Buttons/RoundButton.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Util/Parse.h"
#include "Effects/ParticleEffect.h"
#include "GUI/WidgetSound.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/MathUtils.h"
#include "math/Random.h"

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {

// Animation speeds, per second.
constexpr float PRESS_SPEED = 5.0f;
// The glow appears in 0.2 s and takes 0.4 s to go, since hover runs between 0 and 1.
constexpr float HOVER_IN_SPEED = 5.0f;
constexpr float HOVER_OUT_SPEED = 2.5f;
constexpr float WOBBLE_SPEED = 4.0f;

// Moves value towards goal without passing it: from 0.9 to 1 with step 0.2 the result is 1, not
// 1.1.
float toward(float value, float goal, float step)
{
    return goal > value ? std::min(goal, value + step) : std::max(goal, value - step);
}

// Leaves a matrix on the stack, so each call needs a PopMatrix after the drawing that uses it.
void pushTranslate(float x, float y)
{
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
}

} // namespace

void RoundButton::Quad::set(::Render::Texture* picture)
{
    texture = picture;
    if (!picture)
        return;
    width = float(picture->width);
    height = float(picture->height);
    // The image may fill only part of its texture: 100 pixels in an allocated width of 128 give
    // uMax = 0.78125, which keeps the padding out of the drawing.
    uMax = picture->allocWidth > 0 ? width / float(picture->allocWidth) : 1.0f;
    vMax = picture->allocHeight > 0 ? height / float(picture->allocHeight) : 1.0f;
}

void RoundButton::Quad::draw(float x, float y, float heightPart) const
{
    if (!texture)
        return;
    texture->Bind(0, 0);
    pushTranslate(x, y);
    // Height and v range shrink by the same factor, so the picture is cut and not squeezed: an
    // image 80 high in a texture of 128, with heightPart 0.5, is drawn 40 high with v up to
    // 0.3125.
    Render::DrawRectFUV(0.0f, 0.0f, width, height * heightPart, FRect(0.0f, uMax, 0.0f, vMax * heightPart));
    Render::device->PopMatrix();
}

RoundButton::RoundButton(const std::string& name, const TiXmlElement* element) : Widget(name)
{
    freeze = true;
    // The label's pulse starts at a random phase, so that buttons side by side do not pulse together.
    wobblePhase = math::RandomFloatRange(0.0f, 3.14f);
    if (!element)
        return;
    // The children are walked twice. The position must be known before readBall derives the
    // rectangle and the centre from it, whatever the order of the elements in the layer file.
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->ValueStr();
        if (tag == "position")
            setPosition(IPoint(child));
        else if (tag == "textOffset")
            textOffset = IPoint(child);
        else if (tag == "pressOffset")
            pressOffset = IPoint(child);
    }
    if (Xml::hasAttribute(element, "visible"))
        visible = ParseBool(Xml::getStringAttribute(element, "visible").c_str());
    if (Xml::hasAttribute(element, "active"))
        active = ParseBool(Xml::getStringAttribute(element, "active").c_str());
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->ValueStr();
        if (tag == "ball")
            readBall(child);
        else if (tag == "shadow")
        {
            // One element supplies one shadow, and "normal" wins when both attributes are present,
            // so the two pictures need two elements.
            if (Xml::hasAttribute(child, "normal"))
                shadowNormal.set(texture(child, "normal"));
            else
                shadowPressed.set(texture(child, "pressed"));
        }
        else if (tag == "board" && Xml::hasAttribute(child, "tex"))
        {
            board.set(texture(child, "tex"));
            boardOffset = IPoint(child);
        }
    }
}

::Render::Texture* RoundButton::texture(const TiXmlElement* element, const char* attribute) const
{
    if (!Xml::hasAttribute(element, attribute))
        return nullptr;
    return Core::ResourceManagerImpl::instance().getTexture(Xml::getStringAttribute(element, attribute), true);
}

// Fills the round part of the button. The size of the core picture sets the rectangle, the radius
// and the centre; without that picture the radius keeps its initial 0 and the circle shrinks to a
// point.
void RoundButton::readBall(const TiXmlElement* ball)
{
    core.set(texture(ball, "core"));
    if (core.texture)
    {
        setRect(IRect(position.x, position.y, int(core.width), int(core.height)));
        // Half the width, rounded down (101 gives 50); the height plays no part, so the circle
        // fits a square core picture.
        radius = width / 2;
        centre = position + IPoint(radius, radius);
    }
    core2.set(texture(ball, "core2"));
    label.set(texture(ball, "text"));
    labelShadow.set(texture(ball, "shadowText"));
    angle = Xml::getFloatAttribute(ball, "angle", 0.0f);
    // Angles up to 1, negative ones included, count as no turn, and Draw then skips the rotation.
    rotating = angle > 1.0f;
    // Effects are drawn relative to the centre, so they start at the origin.
    magicEffect = startEffect(ball, "magic");
    activeMagicEffect = startEffect(ball, "activeMagic");
}

ParticleEffect* RoundButton::startEffect(const TiXmlElement* ball, const char* attribute)
{
    if (!Xml::hasAttribute(ball, attribute))
        return nullptr;
    ParticleEffect* effect = ownEffects.AddEffect(Xml::getStringAttribute(ball, attribute));
    if (!effect)
        return nullptr;
    effect->SetPosition(FPoint(0.0f, 0.0f));
    effect->Reset();
    return effect;
}

// Compares y with half the chord at the point's x. With radius 50 and dx = 30 the half chord is
// 40, so points up to 40 above or below the centre are inside, the edge included. The early return
// also keeps the value under the root from going negative.
bool RoundButton::isInCircle(const IPoint& point) const
{
    const float dx = float(point.x - centre.x);
    if (std::fabs(dx) > float(radius))
        return false;
    const float half = std::sqrt(float(radius) * float(radius) - dx * dx);
    return float(centre.y) - half <= float(point.y) && float(point.y) <= float(centre.y) + half;
}

bool RoundButton::MouseDown(const IPoint& point)
{
    if (Core::InputState::isRightButtonDown() || isStatic)
        return false;
    // This test must run before the base call, which sets mouseOver for the whole rectangle. Here
    // mouseOver still holds the result of the circle test in MouseMove, so a press in a corner
    // sends no "down".
    if (active && mouseOver && !pressed)
    {
        playSample("RoundButtonClick");
        Core::MessageManagerImpl::putMessage(Message(name, "down"));
        if (Core::Cursor* cursor = getCursor())
            cursor->SetNormal();
    }
    const bool taken = Widget::MouseDown(point);
    if (!active && taken)
        if (Core::Cursor* cursor = getCursor())
            cursor->SetNormal();
    return taken;
}

void RoundButton::MouseUp(const IPoint& point)
{
    // The base press marks the mouse as over the button anywhere in its rectangle: the release
    // counts as a click only inside the circle.
    if (mouseOver && active && pressed && isInCircle(point))
    {
        Core::MessageManagerImpl::putMessage(Message(name, "press"));
        clickAnimation = true;
        // The dip starts from the rest position, even if holding the button had already pushed it
        // in fully.
        pressPhase = 0.0f;
    }
    Widget::MouseUp(point);
}

void RoundButton::MouseMove(const IPoint& point)
{
    // No dragging and no rectangle hover: only the circle counts.
    if (!isStatic && active && isInCircle(point))
    {
        // The sound plays on entering the circle, not on each move inside it, and not when the
        // mouse comes back with the button held.
        if (!mouseOver && !pressed)
            playSample("RoundButtonOnMouse");
        mouseOver = true;
        cursorActive();
    }
    else
    {
        // Leaving the circle while pressed lets the button rise in Update, and a release out there
        // sends no "press".
        mouseOver = false;
    }
}

// Advances all animation by dt. A click animation takes over pressPhase until it ends; otherwise
// the phase follows the held button. Shift and alpha both come from the same eased value, so
// movement and shadows stay in step.
void RoundButton::Update(float dt)
{
    float shown = 0.0f;
    if (clickAnimation)
    {
        // The dip after a click: down and back within 0.4 s, wherever the mouse goes.
        pressPhase += PRESS_SPEED * dt;
        if (pressPhase >= 2.0f)
        {
            clickAnimation = false;
            pressPhase = 0.0f;
        }
        // Folds the phase 0..2 into down and up: 0.5 shows 0.5, and 1.4 shows 0.6 on the way back.
        shown = pressPhase < 1.0f ? pressPhase : 2.0f - pressPhase;
    }
    else
    {
        pressPhase = std::clamp(toward(pressPhase, (pressed && mouseOver) ? 1.0f : 0.0f, PRESS_SPEED * dt), 0.0f, 1.0f);
        shown = pressPhase;
    }
    const float e = ease(std::clamp(shown, 0.0f, 1.0f), 0.3f, 0.3f);
    pressShift = FPoint(lerp(0.0f, float(pressOffset.x), e), lerp(0.0f, float(pressOffset.y), e));
    pressAlpha = math::lerp<int>(0, 255, e);
    wobblePhase += WOBBLE_SPEED * dt;
    hover = std::clamp(toward(hover, mouseOver ? 1.0f : 0.0f, (mouseOver ? HOVER_IN_SPEED : HOVER_OUT_SPEED) * dt),
                       0.0f, 1.0f);
}

// The pulse changes the size by 2 percent either way and the hover adds up to 10, so the scale
// stays between 0.98 and 1.12.
float RoundButton::labelScale() const
{
    return 1.0f + 0.02f * std::sin(wobblePhase) + 0.1f * hover;
}

void RoundButton::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    const float pressed01 = float(pressAlpha) / 255.0f;
    const FPoint middle(float(centre.x) + pressShift.x, float(centre.y) + pressShift.y);
    const FPoint L(float(position.x + textOffset.x) + pressShift.x, float(position.y + textOffset.y) + pressShift.y);
    const int previousMode = device->GetMatrixMode();
    device->SetMatrixMode(Render::MATRIX_WORLD);

    // The board is drawn without pressShift, so it stays still while the rest of the button moves
    // on a press.
    board.draw(float(position.x + boardOffset.x), float(position.y + boardOffset.y));

    // From here to the pop the origin is the button's centre, which is why the cores start at
    // minus the radius and the effects can stay at (0, 0).
    pushTranslate(middle.x, middle.y);
    if (rotating)
        device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    core.draw(-float(radius), -float(radius));
    core2.draw(-float(radius), -float(radius), std::clamp(blendFactor, 0.0f, 1.0f));
    // The hover glow's effect fades in and out with the hover; a finished one is left alone.
    if (activeMagicEffect && ownEffects.IsAlive(activeMagicEffect))
        activeMagicEffect->SetAlpha(hover);
    ownEffects.Draw();
    device->PopMatrix();

    Render::BeginAlpha(pressed01);
    labelShadow.draw(L.x, L.y);
    Render::EndAlpha();

    // Scales the label about its own middle: move there, scale, move back. A label 60 wide at x =
    // 100 with scale 1.1 then begins at 97 and ends at 163.
    pushTranslate(L.x + label.width * 0.5f, L.y + label.height * 0.5f);
    device->ScaleUniform(labelScale());
    device->Translate(math::Vector3(-L.x - label.width * 0.5f, -L.y - label.height * 0.5f, 0.0f));
    label.draw(L.x, L.y);
    if (hover > 0.0f)
    {
        // The glow: the label again, added.
        const int blend = device->GetBlendMode();
        device->SetBlendMode(Render::BLEND_ADD);
        // At full hover the added copy swings between 0.4 and 1. At low hover the sum can fall
        // below 0, hence the clamp.
        Render::BeginAlpha(std::clamp(0.3f * std::sin(wobblePhase) + 0.7f * hover, 0.0f, 1.0f));
        label.draw(L.x, L.y);
        Render::EndAlpha();
        device->SetBlendMode(blend);
    }
    Render::BeginAlpha(pressed01);
    labelShadow.draw(L.x, L.y);
    Render::EndAlpha();
    device->PopMatrix();

    pushTranslate(middle.x, middle.y);
    if (rotating)
        device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle);
    // The two shadows have weights that add up to 1: with pressed01 at 0.25 the normal one is
    // drawn at 0.75.
    Render::BeginAlpha(1.0f - pressed01);
    shadowNormal.draw(-float(radius), -float(radius));
    Render::EndAlpha();
    Render::BeginAlpha(pressed01);
    shadowPressed.draw(-float(radius), -float(radius));
    Render::EndAlpha();
    device->PopMatrix();
    device->SetMatrixMode(previousMode);
}

void RoundButton::AcceptMessage(const Message& message)
{
    const std::string command = message.getPublisher();
    if (command == "Active")
    {
        active = message.getIntegerParam() > 0;
        // The mouse may already rest on the button, so hover is worked out now instead of at the
        // next move.
        if (active)
            MouseMove(Core::InputState::getMousePos());
    }
    else if (command == "BlendFactor")
    {
        // Stored unclamped, so getBlendFactor can return values outside 0..1; Draw limits it.
        blendFactor = float(message.getIntegerParam()) / 255.0f;
    }
}

} // namespace GUI
