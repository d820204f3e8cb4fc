/*
 * Turns mouse calls into hover and press state, and that state into pictures, sounds, cursor
 * changes and messages. Draw or placeHitRect sets the hit rectangle, MouseMove tests the point
 * against it and sets the hover flag, and MouseDown and MouseUp rely on that flag instead of their
 * own point. A button therefore has to be placed and then moved over before it can be pressed.
 * Update advances the cross-fade and the blink phase, which Draw reads to decide whether the
 * picture is hidden.
 */
#include "Shell/HandButtons/HandButtonSimple.h"

#include "Core/App/MessageManagerImpl.h"
#include "GUI/Buttons/SmoothTexture.h"
#include "GUI/Widget.h"
#include "GUI/WidgetSound.h"
#include "Render/Texture.h"
#include "Shell/Cursor/MyCursor.h"

#include "Core/Screens/Cursor.h"

namespace {

void post(const std::string& publisher, const char* data)
{
    Core::MessageManagerImpl::putMessage(Message(publisher, data));
}

// The cursor the engine draws (the game's, once it is installed).
Core::Cursor* engineCursor() { return GUI::Widget::getCursor(); }

} // namespace

HandButtonSimple::HandButtonSimple(const std::string& name, GUI::Widget* owner, int x, int y, Render::Texture* normal,
                                   Render::Texture* active, Render::Texture* pressedPicture)
    : HandButton(name, owner, x, y), normalTexture(normal), activeTexture(active), pressedTexture(pressedPicture)
{
    for (Render::Texture* texture : {normal, active, pressedPicture})
        if (texture)
            texture->setFilter(1);
    sprite = std::make_unique<GUI::SmoothTexture>(normal);
}

HandButtonSimple::~HandButtonSimple() = default;

void HandButtonSimple::setTextures(Render::Texture* normal, Render::Texture* active, Render::Texture* pressedPicture)
{
    // The sprite keeps its present picture until the next call to show, while the size of the new
    // normal picture counts from the next placing of the hit rectangle.
    normalTexture = normal;
    activeTexture = active;
    pressedTexture = pressedPicture;
}

Render::Texture* HandButtonSimple::shownTexture() const
{
    // During a fade the last queued picture is the one the sprite will end on; with nothing queued
    // it is the current one.
    const auto& queue = sprite->getQueue();
    return queue.empty() ? sprite->getTexture() : queue.back().texture;
}

void HandButtonSimple::show(Render::Texture* texture)
{
    // Comparing with the fade's target keeps repeated mouse moves from queuing the same picture
    // again. A null picture is ignored, so a button without an active picture keeps the one it
    // has.
    if (texture && shownTexture() != texture)
        sprite->SetTexture(texture);
}

void HandButtonSimple::computeHitRect(const IPoint& origin, float scale)
{
    // The normal picture gives the size whichever picture is shown, so the hit area does not
    // change on hover. With x = 100, width 40, scale 1.5 and origin.x = 10, left is 80, and the
    // rectangle starts at 130 and is 60 wide.
    const IRect size = normalTexture ? normalTexture->getBitmapRect() : IRect();
    const int left = x - size.width / 2;
    const int bottom = y - size.height / 2;
    hitRect = IRect(static_cast<int>(scale * static_cast<float>(left)) + origin.x,
                    static_cast<int>(scale * static_cast<float>(bottom)) + origin.y,
                    static_cast<int>(scale * static_cast<float>(size.width)),
                    static_cast<int>(scale * static_cast<float>(size.height)));
}

void HandButtonSimple::Draw(const IPoint& origin, float scale)
{
    if (!visible) {
        hitRect = IRect();
        return;
    }
    const IRect size = normalTexture ? normalTexture->getBitmapRect() : IRect();
    // Blinking hides only the picture: the hit rectangle is still set below, so the button takes
    // the mouse while hidden.
    if (!isBlinkHidden()) {
        sprite->SetAlpha(alpha);
        sprite->Draw(IPoint(x - size.width / 2, y - size.height / 2));
    }
    computeHitRect(origin, scale);
}

void HandButtonSimple::placeHitRect(const IPoint& origin, float scale)
{
    if (visible)
        computeHitRect(origin, scale);
    else
        hitRect = IRect();
}

void HandButtonSimple::leave()
{
    // The pressed flag stays, so a press dragged off the button and back on still ends as a click.
    hovered = false;
    show(normalTexture);
    // Lets a blink that was held during hover start its next round; without blinkOn this has no
    // effect.
    blinkRepeat = true;
}

void HandButtonSimple::MouseMove(const IPoint& point, bool* handled)
{
    if (!visible)
        return;
    if (handled && *handled)
        leave();
    Render::Texture* current = sprite->getTexture();
    // The right and top edges are outside: x = 10 with width 20 takes 10 to 29.
    const bool inside = point.x >= hitRect.x && point.x < hitRect.x + hitRect.width && point.y >= hitRect.y
                        && point.y < hitRect.y + hitRect.height;
    // Transparent pixels do not count as the button, so shaped pictures react only where they are
    // drawn.
    const bool over = inside && current && !current->isTransparentAt(point.x - hitRect.x, point.y - hitRect.y);
    if (!over) {
        leave();
        return;
    }
    if (gameCursor)
        gameCursor->setMode(0);
    // Sounds on entering only, and not when a held press comes back onto the button.
    if (!hovered && !pressed)
        GUI::playSample("ButtonOnMouse");
    hovered = true;
    if (Core::Cursor* cursor = engineCursor(); cursor && !cursor->IsHighlighted())
        cursor->SetActive();
    if (blinkOn) {
        // Keeps the picture visible under the mouse: a phase in the shown part jumps to 1, and one
        // in the hidden part runs on to 1, where Update holds it.
        blinkRepeat = false;
        if (blinkPhase <= 0.0f)
            blinkPhase = 1.0f;
    }
    show(pressed ? pressedTexture : activeTexture);
    if (handled)
        *handled = true;
}

bool HandButtonSimple::MouseDown(const IPoint&)
{
    // Hover decides: the point was tested by the last move.
    if (!visible || !hovered)
        return false;
    pressed = true;
    post(name, "down");
    GUI::playSample("ButtonClick");
    show(pressedTexture);
    if (Core::Cursor* cursor = engineCursor())
        cursor->SetPressed();
    return true;
}

void HandButtonSimple::MouseUp(const IPoint&)
{
    if (!visible)
        return;
    if (hovered && pressed) {
        post(name, "press");
        post(name, "up");
        show(activeTexture);
    }
    // Cleared wherever the release happens, so a press that ends elsewhere posts neither "press"
    // nor "up".
    pressed = false;
}

void HandButtonSimple::Update(float dt)
{
    sprite->Update(dt);
    if (!blinkOn)
        return;
    blinkPhase += dt * blinkSpeed;
    if (blinkPhase >= 1.0f)
        blinkPhase = blinkRepeat ? blinkRestart : 1.0f;
}

void HandButtonSimple::setBlink(bool on, float speed, float pause, float startPhase)
{
    if (!on) {
        blinkRepeat = false;
        return;
    }
    blinkPhase = startPhase;
    blinkOn = true;
    blinkRepeat = true;
    blinkSpeed = speed;
    // The phase climbs from here to 1 and hides the button between 0 and 1. With speed 2 and pause
    // 3 it restarts at -4, so a round takes 5 / 2 = 2.5 seconds, 0.5 of them hidden.
    blinkRestart = -pause - 1.0f;
}
