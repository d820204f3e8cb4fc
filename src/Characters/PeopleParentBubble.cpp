// The talk bubble: the talk queue's countdown that starts each item, the bubble's pop in, stay and
// pop out, where it opens beside the head, its framed drawing with the tail, and the dream cloud's
// states. A dialogue's last bubble closing hurries the dialogue on.
#include "Characters/PeopleParent.h"

#include <algorithm>
#include <cmath>

#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "math/Vector3.h"

namespace {

// The scene's edges the bubble keeps inside, and how fast it pops (1/4 s).
constexpr float kBubblePopRate = 4.0f;
constexpr float kDreamPopRate = 3.0f;
constexpr float kBubblePi = 3.1415927f;

bool hasPublisher(const std::deque<ActionMessage>& messages, const char* publisher)
{
    return std::any_of(messages.begin(), messages.end(),
                       [publisher](const ActionMessage& m) { return m.message.getPublisher() == publisher; });
}

// The scene a bubble stays inside.
constexpr float kSceneWidth = 800.0f;
constexpr float kSceneHeight = 600.0f;

// A bubble points at its speaker's head: with the head off the scene (the butler in the house, a
// character past an edge) there is nothing for it to point at, and it would stand alone in a corner.
bool headInSight(float x, float y, const IPoint& anchor)
{
    const float headY = y + static_cast<float>(anchor.y);
    return x >= 0.0f && x <= kSceneWidth && headY >= 0.0f && headY <= kSceneHeight;
}

// A whole unit while standing, so the frame stays crisp; smooth while walking.
float bubbleSnap(float value, bool walking) { return walking ? value : std::trunc(value); }

// The bubble's text point is the middle of its box; a text aligns its lines to the point it is
// drawn at, so a left- or right-aligned text is drawn from the box's left or right edge instead,
// or it would start in the middle and run out of the box.
float bubbleTextAlignShift(TText& text, int width)
{
    switch (text.getStyle().align) {
    case TEXT_ALIGN_LEFT:
        return -static_cast<float>(width / 2);
    case TEXT_ALIGN_RIGHT:
        return static_cast<float>(width - width / 2);
    default:
        return 0.0f;
    }
}

} // namespace

void PeopleParent::UpdateTalkQueue(float dt)
{
    if (talkQueue.empty() || mode == 10)
        return;
    TalkItem& front = talkQueue.front();
    if (!front.started) {
        StartTalkItem(front);
        return;
    }
    front.time -= dt;
    if (front.time <= 0.0f) {
        talkQueue.pop_front();
        textCut = false;
    }
}

void PeopleParent::StartTalkItem(TalkItem& item)
{
    item.started = true;
    if (item.kind == TalkItem::Text) {
        bubbleAbove = item.above;
        ShowBubble(item.text, item.time - 0.5f);
    } else if (item.kind == TalkItem::DreamCloud) {
        StartDreamCloud(item.cloudTexture, item.time - 0.6f, item.position.x, item.position.y);
    }
}

IPoint PeopleParent::BubbleAnchor(const std::string& animation, bool mirror) const
{
    const auto found = animationOffsets.find(animation);
    if (found == animationOffsets.end())
        return IPoint(15, 85);
    return mirror ? found->second.second : found->second.first;
}

void PeopleParent::ShowBubble(TText* text, float time)
{
    const bool inDoor = x > 635.0f && x < 707.0f && y > 285.0f && y < 317.0f;
    if (quietTime > 0.0f || inDoor || !headInSight(x, y, BubbleAnchor(currentAnimation, mirrored)))
        return;
    bubbleTime = 0.0f;
    bubbleDuration = time;
    bubbleState = 2;
    bubbleText = text;
    bubbleOnRight = true;
    if (dialogState != 0) {
        NotifyDialogState();
        if (dialogState == 1)
            bubbleOnRight = false;
    }
    if (currentAnimation == "ToKreslo1" || currentAnimation == "Kreslo1")
        bubbleOnRight = false;
    bubbleAnchor = BubbleAnchor(currentAnimation, mirrored);

    const IPoint size = text ? text->getSize() : IPoint(0, 0);
    const float width = static_cast<float>(size.x + 64);
    const float height = static_cast<float>(size.y + 64);
    const IPoint& anchor = bubbleAnchor;
    if (x + anchor.x + width >= 790.0f)
        bubbleOnRight = false;
    if (x - anchor.x - width < 0.0f)
        bubbleOnRight = true;
    if (dialogState == 1 && bubbleOnRight)
        bubbleAbove = false;
    if (y + anchor.y + height >= 560.0f)
        bubbleAbove = false;
    if (y + anchor.y < 85.0f)
        bubbleAbove = true;
    // Walking towards an edge, the bubble opens away from it.
    if (bubbleOnRight && walking && lastWalkTarget.x > 700 && x > 250.0f)
        bubbleOnRight = false;
    if (bubbleAbove && walking && lastWalkTarget.y > 550 && y > 70.0f)
        bubbleAbove = false;

    if (alpha > 0.0f) {
        SceneSoundSource& sound = sceneSounds();
        sound.SetSamplePan(sound.PlaySample("TalkPeople", false), (x - 400.0f) / 400.0f * 0.7f);
    }
}

void PeopleParent::UpdateBubble(float dt)
{
    if (clickSampleCooldown >= 0.0f)
        clickSampleCooldown -= dt;
    if (bubbleState == 0) {
        bubbleTime += dt;
        if (bubbleDuration <= bubbleTime)
            HideBubble();
    } else if (bubbleState == 2 || bubbleState == 3) {
        bubbleTime += kBubblePopRate * dt;
        if (bubbleTime >= 1.0f) {
            bubbleTime = 0.0f;
            bubbleState = bubbleState == 2 ? 0 : 1;
        }
    }
}

void PeopleParent::HideBubble()
{
    if (bubbleState == 1 || bubbleState == 3)
        return;
    bubbleTime = 0.0f;
    bubbleState = 3;
    finishDialogNow = false;
    if (dialogState == 0 || actions.empty() || talkQueue.size() > 1)
        return;

    Action& current = actions.front();
    if (hasPublisher(current.duringMessages, "TalkText") || hasPublisher(current.endMessages, "TalkText"))
        return;
    if (hasPublisher(current.endMessages, "FinishDialogAction")) {
        finishDialogNow = true;
        return;
    }
    // A wait for this text that ends the dialogue step: its end comes with the current action.
    if (actions.size() < 2)
        return;
    Action& next = actions[1];
    if (next.kind != Action::ActionWaitForText || hasPublisher(next.duringMessages, "TalkText") ||
        hasPublisher(next.startMessages, "TalkText") || hasPublisher(next.endMessages, "TalkText") ||
        !hasPublisher(next.endMessages, "FinishDialogAction"))
        return;
    finishDialogNow = true;
    current.endMessages.insert(current.endMessages.end(), next.endMessages.begin(), next.endMessages.end());
    next.endMessages.clear();
}

void PeopleParent::UpdateDreamCloud(float dt)
{
    if (dreamState == 0) {
        dreamTime += dt;
        if (dreamTime >= dreamDuration) {
            dreamState = 3;
            dreamTime = 0.0f;
        }
    } else if (dreamState == 2 || dreamState == 3) {
        dreamTime += kDreamPopRate * dt;
        if (dreamTime >= 1.0f) {
            dreamTime = 0.0f;
            dreamState = dreamState == 2 ? 0 : 1;
        }
    }
}

void PeopleParent::DrawFrame(int innerWidth, int innerHeight)
{
    const int xs[] = {0, 15, 15 + innerWidth, 30 + innerWidth};
    const int ys[] = {0, 15, 15 + innerHeight, 30 + innerHeight};
    const float us[] = {0.0f, 1.0f / 12.0f, 11.0f / 12.0f, 1.0f};
    const float vs[] = {0.0f, 5.0f / 18.0f, 13.0f / 18.0f, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Render::DrawRectXYWH(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row], us[column],
                                 us[column + 1], vs[row], vs[row + 1]);
}

void PeopleParent::DrawBubble()
{
    // A speaker who left the scene while talking takes his bubble with him.
    if (!bubbleText || bubbleState == 1 || !headInSight(x, y, bubbleAnchor))
        return;
    if (!bubbleFrameTexture) {
        bubbleFrameTexture = getSceneTexture("#RamkaDialog");
        bubbleFillTexture = getSceneTexture("#InRamkaDialog");
        bubbleTailTexture = getSceneTexture("#RamkaDialog2");
    }
    float scale = 1.0f;
    if (bubbleState == 2)
        scale = bubbleScaleCurve.getGlobalFrame(bubbleTime);
    else if (bubbleState == 3)
        scale = bubbleScaleCurve.getGlobalFrame(1.0f - bubbleTime);

    const IPoint size = bubbleText->getSize();
    const int w = size.x;
    const int h = size.y;
    const float ax = static_cast<float>(bubbleAnchor.x);
    float ay = static_cast<float>(bubbleAnchor.y);
    const float width = static_cast<float>(w + 20);
    const float height = static_cast<float>(h + 20);
    float dx = 0.0f, dy = 0.0f, angle = 0.0f, tx = 0.0f, ty = 0.0f;
    if (!bubbleAbove) {
        ay -= static_cast<float>(h + 63);
        ty = static_cast<float>(h + 25);
    }
    if (bubbleOnRight && x + ax + width >= 800.0f)
        dx = 800.0f - x - width - ax;
    else if (!bubbleOnRight && x - ax - width < 0.0f)
        dx = x - width - ax;
    const float top = y + ay + height;
    if (top >= 600.0f) {
        dy = 580.0f - static_cast<float>(h) - ay - y;
        if (bubbleAbove)
            ty = top - 600.0f;
    }
    if (y + ay < 85.0f)
        dy = 85.0f - y - ay;
    const float rightEdge = x + width + ax;
    const float leftEdge = x - width - ax;
    if (top > 550.0f && ((bubbleOnRight && rightEdge > 750.0f) || (!bubbleOnRight && leftEdge > 750.0f) ||
                         (!bubbleOnRight && leftEdge < 210.0f) || (bubbleOnRight && rightEdge < 210.0f)))
        dx = std::min(dx, -15.0f);
    // The tail leans towards the head when the box had to move.
    if (dy != 0.0f) {
        angle = std::atan(dy / (19.0f - std::fabs(dx)));
        dx = -19.0f * std::sin(2.0f * angle);
        ty += 19.0f * std::sin(angle);
        if (!bubbleAbove)
            ty = std::max(ty - dy, 20.0f);
        if (std::fabs(angle) > kBubblePi / 4.0f) {
            if (bubbleAbove) {
                angle = -kBubblePi / 4.0f;
                dx = 19.0f;
                ty = std::min(ty, static_cast<float>(h + 10));
            } else {
                angle = kBubblePi / 4.0f;
                dx = -19.0f;
            }
        }
        if (!bubbleAbove)
            dx = -dx;
        tx = -dx;
    } else if (dx != 0.0f) {
        tx = std::min(-dx, static_cast<float>(w - 10));
    }

    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(bubbleSnap(x, walking), bubbleSnap(y + ay + dy, walking), 0.0f));
    if (scale >= 0.0f && scale < 1.0f) {
        const float pivotX = bubbleOnRight ? 24.0f : -24.0f;
        const float pivotY = bubbleAbove ? 28.0f : static_cast<float>(h + 39);
        Render::device->Translate(math::Vector3(pivotX, pivotY, 0.0f));
        Render::device->ScaleUniform(scale);
        Render::device->Translate(math::Vector3(-pivotX, -pivotY, 0.0f));
    }
    Render::device->PushMatrix();
    if (!bubbleOnRight)
        Render::device->Scale(-1.0f, 1.0f, 1.0f);
    Render::device->Translate(math::Vector3(bubbleSnap(dx + ax, walking), 0.0f, 0.0f));
    if (bubbleFrameTexture) {
        bubbleFrameTexture->Bind(0, 0);
        DrawFrame(w - 10, h - 7);
    }
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(tx + 23.0f, ty, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), angle * 180.0f / kBubblePi);
    if (!bubbleAbove)
        Render::device->Scale(1.0f, -1.0f, 1.0f);
    if (bubbleTailTexture) {
        bubbleTailTexture->Bind(0, 0);
        bubbleTailTexture->DrawAtPoint(IPoint(-19, -19));
    }
    Render::device->PopMatrix();
    if (bubbleFillTexture) {
        bubbleFillTexture->Bind(0, 0);
        DrawFrame(w - 10, h - 7);
    }
    Render::device->PopMatrix();
    const float textX = bubbleOnRight ? 10.0f + std::trunc(w / 2 + ax + dx) : std::trunc(-(ax + dx) - w / 2) - 10.0f;
    Render::device->Translate(math::Vector3(textX + bubbleTextAlignShift(*bubbleText, w), static_cast<float>(h + 10), 0.0f));
    bubbleText->Draw(0.0f, 0.0f);
    Render::device->PopMatrix();
}
