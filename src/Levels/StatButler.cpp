/*
 * Plays the butler who accompanies the statistics panel, as a chain of states: hidden, appearing,
 * panel, leaving, gone. update() drives it with one clock, time, which starts again from zero at
 * each change of state. When the appearing ends, update() starts the panel; until the panel's
 * length has passed the face reacts to its rows, and after that it alternates between random idle
 * actions and rests. The face is a set of frame sequences plus a tilt, a nod and an eye offset,
 * which drawHead() combines. A null panel is allowed throughout.
 */
#include "Levels/StatButler.h"

#include "Core/App/InputState.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelSounds.h"
#include "Levels/StatPanel.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "math/MathUtils.h"
#include "math/Random.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPi = 3.14159265358979f;
// Where the head turns to between actions, and the head's centre that looking is measured from.
const IPoint kRestingLook(690, 460);
const IPoint kHeadCentre(694, 462);
// A press in the panel's first moments is taken for the press that ended the level.
constexpr float kSkipGuard = 0.7f;
constexpr float kCrossFade = 0.1f;
constexpr float kVeilAlpha = 0.4f;
// The right edge the appear frames are aligned to.
constexpr int kAppearRight = 800;
constexpr float kWowDelay = 0.7f;
constexpr float kBlinkSpread = 1.5f;

// One frame of a face sequence: the face picture (-1 for an empty frame), its position and the
// step to the next frame.
struct ButlerFaceFrame
{
    int picture;
    int x;
    int y;
    float duration;
};

// The seven face parts A..G, with their start frames as the butler is made.
struct ButlerFacePart
{
    std::vector<ButlerFaceFrame> frames;
    int start;
};

// The frame numbers passed to goTo(), visit() and setFrame() index these lists, not the pictures:
// for E, frame 2 is picture 5 and frame 5 is picture 8. Inserting or removing a frame therefore
// shifts the meaning of the calls for that part, and of its entry in kResetFrames.
const std::vector<ButlerFacePart>& butlerFaceParts()
{
    static const std::vector<ButlerFacePart> parts = {
        {{{24, 576, 387, 0.08f}, {19, 583, 453, 0.08f}, {20, 581, 447, 0.08f}, {21, 581, 449, 0.08f}}, 1},
        {{{25, 615, 461, 0.24f}, {-1, 0, 0, 0.15f}, {22, 586, 371, 0.08f}, {23, 592, 371, 0.08f}}, 1},
        {{{-1, 0, 0, 0.1f}, {15, 587, 449, 0.1f}, {16, 586, 447, 0.1f}}, 0},
        {{{-1, 0, 0, 0.12f}, {17, 618, 455, 0.12f}, {18, 618, 452, 0.12f}}, 0},
        {{{-1, 0, 0, 0.15f},
          {-1, 0, 0, 0.15f},
          {5, 586, 400, 0.08f},
          {6, 585, 399, 0.08f},
          {7, 584, 399, 0.08f},
          {8, 584, 399, 0.08f}},
         2},
        {{{-1, 0, 0, 0.2f}, {26, 590, 401, 0.3f}}, 0},
        {{{-1, 0, 0, 0.06f},
          {9, 585, 399, 0.06f},
          {10, 585, 399, 0.06f},
          {11, 585, 398, 0.06f},
          {12, 527, 397, 0.06f},
          {13, 527, 393, 0.06f},
          {14, 527, 388, 0.06f}},
         0},
    };
    return parts;
}

// The face parts' frames when the level screen resets the butler (E rests on its empty frame).
constexpr int kResetFrames[StatButler::kFaceSequenceCount] = {1, 1, 0, 0, 1, 0, 0};

// Loads id + 0 .. id + (count - 1); missing ones stay null and are named in one log line.
std::vector<Render::Texture*> loadNumberedPictures(const std::string& prefix, int count)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    // Sized up front with nulls, so that an index stays equal to the picture's number: if 1 of 3
    // is missing, picture 2 is still at index 2.
    std::vector<Render::Texture*> pictures(static_cast<std::size_t>(count), nullptr);
    int missing = 0;
    std::string firstMissing;
    for (int i = 0; i < count; ++i)
    {
        const std::string id = prefix + std::to_string(i);
        if (resources.hasTexture(id))
            pictures[static_cast<std::size_t>(i)] = resources.getTexture(id, true);
        else if (missing++ == 0)
            firstMissing = id;
    }
    if (missing > 0)
        logError("StatButler", std::to_string(missing) + " of " + std::to_string(count) + " pictures \"" + prefix
                                   + "\" are missing (first: " + firstMissing + "); they are not drawn");
    return pictures;
}

Render::Texture* pictureAt(const std::vector<Render::Texture*>& pictures, int index)
{
    // Out of range gives null, which is how the -1 of an empty face frame becomes a frame without
    // a picture.
    return index >= 0 && index < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(index)] : nullptr;
}

float blinkSpread()
{
    return math::RandomFloatRange(-kBlinkSpread, kBlinkSpread);
}

} // namespace

StatButler::StatButler()
{
    blinkTimer = blinkBase + blinkSpread();
    // The pictures have to be loaded first, because buildFaces() hands their pointers to the
    // sequences.
    loadPictures();
    buildFaces();
}

void StatButler::loadPictures()
{
    appearFrames = loadNumberedPictures(kAppearPrefix, kAppearFrameCount);
    faceTextures = loadNumberedPictures(kFacePrefix, kFaceTextureCount);
}

Render::Texture* StatButler::facePicture(int index) const
{
    return pictureAt(faceTextures, index);
}

Render::Texture* StatButler::appearFrame(int index) const
{
    return pictureAt(appearFrames, index);
}

void StatButler::buildFaces()
{
    const std::vector<ButlerFacePart>& parts = butlerFaceParts();
    // Bounded by both lists, so a difference in their lengths cannot run past either end.
    for (std::size_t i = 0; i < parts.size() && i < faces.size(); ++i)
    {
        for (const ButlerFaceFrame& frame : parts[i].frames)
            faces[i].addFrame(facePicture(frame.picture), frame.duration, IPoint(frame.x, frame.y));
        faces[i].setFrame(parts[i].start);
    }
}

// --- The screen's states ----------------------------------------------------------------------

void StatButler::reset()
{
    state = kHidden;
    time = 0.0f;
    for (int i = 0; i < kFaceSequenceCount; ++i)
        faces[static_cast<std::size_t>(i)].setFrame(kResetFrames[i]);
    tilt = nod = tiltTarget = 0.0f;
    // At zero, the first idle update drops it below zero and starts an action at once.
    actionTimer = 0.0f;
    // Nothing of the last level's idling goes on into the next one.
    busy = false;
    // updateFace() animates only while this is above zero, so a negative value stops a running
    // animation.
    actionTime = -1.0f;
    actionDelay = 0.0f;
}

void StatButler::appear()
{
    levelSounds().PlaySample("ButlerAppear", false);
    state = kAppearing;
    time = 0.0f;
}

float StatButler::panelLength() const
{
    // Without a panel its standard length still separates the reactions from the idling.
    return panel ? panel->getLength() : StatPanel::kLength;
}

StatButler::PanelTimes StatButler::panelTimes() const
{
    PanelTimes times;
    if (!panel)
        return times;
    times.sell = panel->getSellTime();
    times.found = panel->getFoundTime();
    times.bonus = panel->getBonusTime();
    times.total = panel->getTotalTime();
    times.greatResult = panel->getGreatResult();
    return times;
}

// While appearing, only the clock runs and the face stands still. The call that ends this state
// returns before any face work, so the reactions begin on the next update with time counted from
// zero.
void StatButler::update(float dt)
{
    time += dt;
    if (state == kAppearing)
    {
        if (time > appearDuration)
        {
            state = kPanel;
            step = 0;
            lookAt(kRestingLook);
            time = 0.0f;
            if (panel)
                panel->start();
        }
        return;
    }
    // Checked before the face update, so that a butler who has just gone is not animated once
    // more.
    if (state == kLeaving && time > leaveDuration)
    {
        time = 0.0f;
        state = kGone;
    }
    // Relies on the declared order of the states: anything placed between kPanel and kLeaving
    // would be animated too.
    if (state >= kPanel && state <= kLeaving)
        updateFace(dt);
}

void StatButler::click()
{
    // The panel's own elapsed time decides here, not the butler's clock. Without a panel a click
    // dismisses him at any moment of this state.
    if (state == kPanel && (!panel || panel->getElapsed() >= panel->getLength()))
    {
        state = kLeaving;
        time = 0.0f;
    }
}

void StatButler::skip()
{
    if (state == kAppearing || (state == kPanel && time > kSkipGuard))
    {
        if (panel)
            panel->showAll();
        // Only the clock is moved. The change of state stays in update(), which compares the new
        // time with the length of the current phase on its next call.
        time = 10.0f;
    }
}

void StatButler::pointerMoved(const IPoint& point)
{
    // The gaze follows the pointer only between idle actions and after the panel's length; during
    // reactions and actions their own lookAt() calls would compete with it. The panel gets the
    // move in any case.
    if (state == kPanel && !busy && time > panelLength())
        lookAt(point);
    if (panel)
        panel->mouseMove(point);
}

// Sets a tilt for the head to approach and shifts the eyes at once. For (500, 500) the distances
// are -194 and 38: the direction of about 169 degrees folds to -11.1, a sixth of which gives a
// tilt of -1.85, and the eyes move by about (-2.9, 0.6).
void StatButler::lookAt(const IPoint& point)
{
    const float dx = static_cast<float>(point.x - kHeadCentre.x);
    const float dy = static_cast<float>(point.y - kHeadCentre.y);
    // The centre itself has no direction, so the previous look is kept.
    if (dx == 0.0f && dy == 0.0f)
        return;
    const float direction = std::atan2(dy, dx);
    // The head tilts the same way for a point and the point opposite it.
    float folded = direction;
    if (folded > kPi / 2.0f)
        folded -= kPi;
    else if (folded < -kPi / 2.0f)
        folded += kPi;
    // In degrees. The fold leaves at most 90, a sixth of which is 15, so the clamp takes effect
    // for directions steeper than 72 degrees.
    tiltTarget = std::clamp(folded * 180.0f / kPi / 6.0f, -12.0f, 12.0f);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The eyes shift by 3 at most, and by less for points nearer than 40: at a distance of 20 the
    // shift is 1.5.
    const float reach = 3.0f * std::min(distance / 40.0f, 1.0f);
    lookOffset = FPoint(reach * std::cos(direction), reach * std::sin(direction));
}

// --- The face ---------------------------------------------------------------------------------

void StatButler::updateFace(float dt)
{
    // Leaving sets time back to zero, so a leaving butler takes the first branch again and starts
    // no new idle action until the panel's length has passed once more.
    if (time < panelLength())
        updateReactions();
    else
        updateIdle(dt);
    for (FrameSequence& sequence : faces)
        sequence.Update(dt);
    // The blink countdown stands still while an action is animated, so a blink does not cut into
    // it.
    if (actionTime > 0.0f)
        animateAction(dt);
    else
    {
        blinkTimer -= dt;
        if (blinkTimer < 0.0f)
        {
            restartBlink();
            // Only from the empty frame, so that a C sequence already showing a picture is not
            // disturbed.
            if (face(C).getCurrent() == 0)
                face(C).visit(2);
        }
    }
    // Only action 2 sets this delay, to 0.7 s; its actionTimer of at least 2.5 s leaves room for
    // these moves before rest() ends it.
    if (actionDelay > 0.0f)
    {
        actionDelay -= dt;
        if (actionDelay <= 0.0f && action == 2)
        {
            face(D).visit(2);
            face(F).visit(1);
            face(B).visit(0);
        }
    }
    const float difference = tiltTarget - tilt;
    // Eases in, faster the further it has to go: with 6 degrees left and dt 0.02 it turns by 0.36.
    // The min() keeps a long frame from overshooting, and a remainder of 0.1 or less is left
    // alone.
    if (std::fabs(difference) > 0.1f)
        tilt += (difference > 0.0f ? 1.0f : -1.0f) * std::min(dt * 3.0f * std::fabs(difference), std::fabs(difference));
}

void StatButler::restartBlink()
{
    blinkTimer = blinkBase + blinkSpread();
}

// The reactions to the panel's rows, one step at a time as their rows start.
void StatButler::updateReactions()
{
    const PanelTimes times = panelTimes();
    // Advances one step per call at most. After a jump in time the steps due still play in order,
    // one per frame, as long as time is below the panel's length. The order sell, found, bonus,
    // total is fixed, so a late row holds up the reactions after it.
    switch (step)
    {
    case 0:
        if (time > 0.1f)
        {
            face(E).goTo(2);
            lookAt(IPoint(500, 500));
            step = 1;
        }
        break;
    case 1:
        // He looks over 0.3 s before the row starts: for a row at 1.0 s, from 0.7 s on.
        if (time > times.sell - 0.3f)
        {
            lookAt(IPoint(400, 370));
            step = 2;
        }
        break;
    case 2:
        if (time > times.sell)
        {
            face(E).goTo(3);
            face(A).goTo(1);
            lookAt(IPoint(500, 340));
            step = 3;
        }
        break;
    case 3:
        if (time > times.found)
        {
            lookAt(IPoint(580, 300));
            face(E).goTo(4);
            face(A).goTo(0);
            step = 4;
        }
        break;
    case 4:
        if (time > times.bonus)
        {
            lookAt(IPoint(600, 0));
            face(E).goTo(5);
            step = 5;
        }
        break;
    case 5:
        if (time > times.total)
        {
            lookAt(IPoint(600, 500));
            face(A).goTo(3);
            if (times.greatResult)
            {
                levelSounds().PlaySample("Wow" + std::to_string(1 + math::RandomInt(3)), false);
                face(E).goTo(2);
                face(G).visit(6);
            }
            step = 6;
        }
        break;
    case 6:
        if (time > times.total + kWowDelay)
        {
            face(A).goTo(1);
            face(E).goTo(2);
            lookAt(IPoint(600, 450));
            step = 7;
        }
        break;
    default:
        break;
    }
}

// Actions and rests take turns on the same timer: when it runs out, a busy butler rests and a
// resting one starts an action.
void StatButler::updateIdle(float dt)
{
    actionTimer -= dt;
    if (actionTimer >= 0.0f)
        return;
    if (busy)
        rest();
    else
        startAction();
}

void StatButler::startAction()
{
    previousAction = action;
    // Draws again until the action differs from the last one, so none is played twice running.
    do
        action = math::RandomInt(8);
    while (action == previousAction);
    busy = true;
    // actionTimer is the action's length in seconds, while actionTime is a separate countdown that
    // falls by actionSpeed per second and steers animateAction(). Actions 2 and 4 leave actionTime
    // alone, so nothing is animated for them there.
    switch (action)
    {
    case 0:
        face(E).goTo(4);
        face(A).goTo(0);
        face(C).goTo(0);
        lookAt(kRestingLook);
        actionTime = 5.0f;
        actionSpeed = 4.0f;
        actionTimer = math::RandomFloatRange(2.0f, 3.0f);
        break;
    case 1:
        lookAt(kRestingLook);
        face(C).goTo(0);
        face(B).goTo(1);
        actionTime = 2.4f;
        actionSpeed = 1.0f;
        restartBlink();
        actionTimer = 2.4f;
        break;
    case 2:
        lookAt(kRestingLook);
        face(C).goTo(0);
        restartBlink();
        actionDelay = 0.7f;
        actionTimer = math::RandomFloatRange(2.5f, 3.5f);
        break;
    case 3:
        lookAt(kRestingLook);
        face(E).goTo(4);
        face(A).goTo(0);
        actionTime = 1.3f;
        actionSpeed = 0.7f;
        actionTimer = math::RandomFloatRange(3.0f, 4.0f);
        break;
    case 4:
        lookAt(kRestingLook);
        face(E).goTo(5);
        face(A).goTo(0);
        actionTimer = math::RandomFloatRange(1.0f, 1.5f);
        break;
    case 5:
        face(E).goTo(3);
        face(A).goTo(1);
        actionTime = 3.0f;
        actionSpeed = 1.0f;
        actionTimer = 3.0f;
        break;
    case 6:
        actionTime = 2.0f;
        actionSpeed = 0.7f;
        // The length of the animation, 2.0 / 0.7 s; changing actionTime or actionSpeed here calls
        // for a new value.
        actionTimer = 2.857143f;
        break;
    default:
        actionTime = 2.4f;
        actionSpeed = 3.0f;
        face(E).goTo(3);
        face(A).goTo(1);
        lookAt(kRestingLook);
        actionTimer = 0.8f;
        break;
    }
}

void StatButler::rest()
{
    busy = false;
    actionTimer = math::RandomFloatRange(4.5f, 6.0f);
    face(E).goTo(2);
    face(B).goTo(1);
    face(A).goTo(1);
    face(F).goTo(0);
    // Picks up the pointer's present place, since pointerMoved() did not turn the gaze during the
    // action.
    lookAt(Core::InputState::getMousePos());
    restartBlink();
    // Action 3 leaves the nod wherever its last frame put it, so the head is set upright here.
    nod = 0.0f;
}

void StatButler::animateAction(float dt)
{
    actionTime -= actionSpeed * dt;
    const float b = actionTime;
    switch (action)
    {
    case 0:
        // Counted down from 5 at 4 per second, this is reached about 0.75 s into the action.
        if (b < 2.0f && face(C).getCurrent() == 0)
            face(C).visit(2);
        break;
    case 1:
        // The countdown falls from 2.4 at 1 per second, so B and F change after 0.8 s and change
        // back after 1.7 s. The tests on B's current frame let each change happen once.
        if (b > 1.0f && b < 1.6f && face(B).getCurrent() == 1)
        {
            face(B).goTo(3);
            face(F).goTo(1);
        }
        else if (b < 0.7f && face(B).getCurrent() == 3)
        {
            face(B).goTo(1);
            face(F).goTo(0);
        }
        break;
    case 3:
        if (b < 1.0f)
            nod = -5.0f * std::sin(3.0f * kPi * ease(b, 0.2f, 0.2f));
        break;
    case 5:
        // One second towards the lower left, one towards the lower right, then back to the resting
        // look.
        if (b > 2.0f)
            lookAt(IPoint(0, 550));
        else if (b > 1.0f)
            lookAt(IPoint(800, 550));
        else
        {
            lookAt(kRestingLook);
            if (b > 0.4f)
            {
                if (face(A).getCurrent() == 1)
                    face(A).goTo(3);
            }
            else
                face(A).goTo(1);
        }
        break;
    case 6:
        if (b > 1.0f)
        {
            // Runs from 0 to 1 while the countdown falls from 2 to 1, moving the gaze between
            // (200, 450) and (650, 0); the face changes halfway.
            const float d = 2.0f - b;
            lookAt(IPoint(math::lerp<int>(200, 650, d), math::lerp<int>(450, 0, d)));
            if (actionTime > 1.5f)
            {
                face(E).goTo(3);
                face(A).goTo(1);
            }
            else
            {
                face(E).goTo(4);
                face(A).goTo(0);
            }
        }
        else
        {
            lookAt(kRestingLook);
            face(E).goTo(5);
        }
        break;
    case 7:
        if (b < 2.0f && face(A).getCurrent() == 1)
            face(A).visit(3);
        break;
    default:
        break;
    }
}

// --- Drawing ----------------------------------------------------------------------------------

void StatButler::draw()
{
    if (state == kHidden || state == kGone)
        return;
    drawVeil();
    if (state == kAppearing)
        drawAppearing();
    else
        drawSeated();
}

void StatButler::drawVeil() const
{
    // Darkens over the first half second: at 0.25 s the alpha is 0.4 * 0.5 * 255 = 51, and from
    // 0.5 s on it is 102.
    const float veil = state == kAppearing ? std::min(2.0f * time, 1.0f) : 1.0f;
    if (veil <= 0.0f)
        return;
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 0, static_cast<std::uint8_t>(std::lround(kVeilAlpha * veil * 255.0f))));
    Render::DrawRect(IRect(0, 0, Render::logicalScreenWidth(), Render::logicalScreenHeight()));
    Render::EndColor();
    // The pictures drawn next need texturing again.
    Render::device->EnableTexturing(true);
}

namespace {
void drawAppearFrame(Render::Texture* frame, float alpha)
{
    if (!frame || alpha <= 0.0f)
        return;
    Render::BeginAlpha(alpha);
    frame->Draw(kAppearRight - frame->width, 0);
    Render::EndAlpha();
}
} // namespace

// Blends neighbouring frames for a smooth motion. At f = 3.3 frame 3 is drawn solid and frame 4
// over it with alpha 0.3; at f = 3.7 frame 4 is solid and frame 3 gets 0.3. At the very end the
// frame after the last has alpha 0 and is skipped.
void StatButler::drawAppearing() const
{
    const float progress = std::clamp(time / appearDuration, 0.0f, 1.0f);
    const float f = static_cast<float>(kAppearFrameCount - 1) * progress;
    const int nearest = static_cast<int>(std::floor(f + 0.5f));
    drawAppearFrame(appearFrame(nearest), 1.0f);
    const int below = static_cast<int>(std::floor(f));
    for (int i : {below, below + 1})
        if (i != nearest)
            drawAppearFrame(appearFrame(i), 1.0f - std::fabs(f - static_cast<float>(i)));
}

void StatButler::drawSeated()
{
    // Testing the step as well keeps a butler who has already reacted from fading in again when
    // leaving sets time back to zero.
    const bool fadingIn = step == 0 && time < kCrossFade;
    if (fadingIn)
    {
        // The last appear frame stays solid underneath, so the seated figure fades in over it and
        // not over the bare scene.
        drawAppearFrame(appearFrame(kAppearFrameCount - 1), 1.0f);
        Render::BeginAlpha(time / kCrossFade);
    }
    leveldraw::drawAt(facePicture(0), IPoint(292, 0));
    drawHead();
    if (fadingIn)
        Render::EndAlpha();
}

void StatButler::drawHead()
{
    leveldraw::MatrixScope head;
    leveldraw::translate(702.0f, 392.0f + 0.45f * nod);
    Render::device->Rotate(math::Vector3(1.0f, 0.0f, 0.0f), nod);
    leveldraw::rotate(tilt);
    leveldraw::translate(-621.0f, -390.0f);
    leveldraw::drawAt(facePicture(1), IPoint(588, 446));
    {
        // A scope of its own confines the eye shift to pictures 3 and 2; picture 4 and the
        // sequences follow the head alone and are drawn over the eyes.
        leveldraw::MatrixScope eyes;
        leveldraw::translate(lookOffset.x, lookOffset.y);
        leveldraw::drawAt(facePicture(3), IPoint(623, 453));
        leveldraw::drawAt(facePicture(2), IPoint(593, 448));
    }
    leveldraw::drawAt(facePicture(4), IPoint(576, 371));
    for (const FrameSequence& sequence : faces)
        sequence.Draw(origin);
}
