/*
 * Plays a particle effect on an object when it is hovered over or clicked. MouseMove starts or
 * arms the hover effect and sets the finish countdown when the mouse leaves; Update runs the
 * clocks that start, pause and finish it. All of them work on current, the effect started last,
 * which is cleared when it is finished or killed.
 */
#include "SceneObjects/ISpyClickEffect.h"

#include "Effects/ParticleEffect.h"
#include "Levels/LevelSounds.h"
#include "Render/ColorStack.h"
#include "SceneObjects/ObjectAttributes.h"

namespace {
// The first start may come this long after the level starts.
constexpr float kFirstStartLead = 0.1f;
}

ISpyClickEffect::ISpyClickEffect(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    rapidxml::xml_node<char>* attributes = attributesOf(node);
    effectPosition = attributePoint(attributes);
    effectName = attributeText(attributes, "eff_name");
    delay = attributeFloat(attributes, "delay", 0.5f);
    timeForStart = attributeFloat(attributes, "timeForStart", 0.0f);
    mode = attributeFlag(attributes, "onClick") ? Click : Hover;
    withEnd = attributeFlag(attributes, "withEnd");
    finishTime = attributeFloat(attributes, "finishTime", 0.0f);
    pictureShown = !attributeFlag(attributes, "invisibleTex");
    sound = attributeText(attributes, "sound");
    pause = attributeFloat(attributes, "pause", -1.0f);
    // With a delay of 0.5 the clock begins at 0.4, so the test in OnClick passes after 0.1 s and
    // not after the whole delay.
    sinceStart = delay - kFirstStartLead;
}

void ISpyClickEffect::start(bool killOthers)
{
    if (killOthers)
        objectEffects.KillAll();
    current = startEffect(objectEffects, effectName, effectPosition);
    sinceStart = 0.0f;
    if (!sound.empty())
        levelSounds().PlaySample(sound, false);
}

void ISpyClickEffect::MouseMove(const IPoint& point)
{
    ISpyPurchase::MouseMove(point);
    if (mode != Hover || !lies())
        return;
    mouseOver = HitTest(point);
    if (mouseOver)
    {
        if (!mayStart())
            return;
        if (timeForStart == 0.0f)
        {
            start(true);
            pauseClock = 0.0f;
        }
        else if (!delayedStartArmed)
        {
            hoverClock = 0.0f;
            delayedStartArmed = true;
        }
        return;
    }
    hoverClock = 0.0f;
    delayedStartArmed = false;
    // A countdown already running is left alone, or every move outside the object would put the
    // finish off again.
    if (withEnd && !(finishCountdown > 0.0f) && isEffectAlive())
        finishCountdown = finishTime;
}

bool ISpyClickEffect::OnClick(const IPoint& point)
{
    // A click-mode object plays once: its current effect is forgotten only when it is found.
    if (mode == Click && lies() && HitTest(point) && sinceStart > delay && !effectName.empty() && !current)
        start(false);
    return false;
}

void ISpyClickEffect::Update(float dt)
{
    sinceStart += dt;
    updateFinish(dt);
    if (!updateDelayedStart(dt))
        updatePause(dt);
    ISpyPurchase::Update(dt);
}

void ISpyClickEffect::updateFinish(float dt)
{
    // A finishTime of 0 passes this test, so the effect then ends on the next Update; afterwards
    // the countdown is below 0 and rests.
    if (finishCountdown < 0.0f)
        return;
    finishCountdown -= dt;
    // With the mouse back over the object the effect lives on.
    if (finishCountdown <= 0.0f && isEffectAlive() && !mouseOver)
    {
        current->Finish();
        current = nullptr;
    }
}

bool ISpyClickEffect::updateDelayedStart(float dt)
{
    // Once hoverClock reaches timeForStart this test fails, so one visit starts the effect once.
    if (!(mouseOver && timeForStart > hoverClock && mode == Hover && lies()))
        return false;
    hoverClock += dt;
    if (hoverClock >= timeForStart)
        start(true);
    return true;
}

void ISpyClickEffect::updatePause(float dt)
{
    if (!(pause > 0.0f) || !isEffectAlive())
        return;
    if (!mouseOver)
    {
        current->Resume();
        return;
    }
    if (pauseClock < pause)
        pauseClock += dt;
    if (pauseClock >= pause)
        current->Pause();
}

float ISpyClickEffect::effectStrength() const
{
    // The countdown is only ever set from finishTime, so when it is above 0 the divisor is too:
    // 0.5 left of 2 gives 0.25.
    return finishCountdown > 0.0f ? finishCountdown / finishTime : 1.0f;
}

void ISpyClickEffect::DrawPicture()
{
    if (isPictureShown())
        ISpyItem::DrawPicture();
    Render::BeginAlpha(effectStrength());
    objectEffects.Draw();
    Render::EndAlpha();
}

void ISpyClickEffect::AcceptMessage(const Message& message)
{
    if (message.is("OnFindISpyItem", objectId))
    {
        objectEffects.KillAll();
        // The pointer is dropped along with the killed effects so that Update does not go on using
        // it.
        current = nullptr;
    }
    ISpyPurchase::AcceptMessage(message);
}
