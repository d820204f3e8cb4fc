// The butler on screen: his frame update, his body (walking with his hands free, the broom or the
// umbrella; standing; holding the broom or the umbrella; the editor's alternate animations), with
// no extra body offset and no height limit of his own.
#include "Characters/LittlePeople.h"

#include <algorithm>

#include "Characters/PathMap.h"
#include "Core/Util/AssertionReport.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Vector3.h"

namespace {

// Pairs BeginAlpha with EndAlpha for the length of a scope, whichever way the scope is left. For
// an opaque butler neither is called.
class ButlerAlphaScope
{
public:
    explicit ButlerAlphaScope(float alpha) : active(alpha < 1.0f)
    {
        if (active)
            Render::BeginAlpha(alpha);
    }
    ~ButlerAlphaScope()
    {
        if (active)
            Render::EndAlpha();
    }
    // A copy would call EndAlpha a second time for one BeginAlpha.
    ButlerAlphaScope(const ButlerAlphaScope&) = delete;
    ButlerAlphaScope& operator=(const ButlerAlphaScope&) = delete;

private:
    // Decided once in the constructor, so the closing call matches the opening one.
    bool active;
};

// Returns a borrowed pointer; the map keeps ownership. Null means that the name is absent or its
// entry is empty, and find adds no entry for an unknown name.
CharacterAnimation* animationNamed(PeopleParent::AnimationMap& map, const std::string& name)
{
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second.get();
}

} // namespace

// Advances the animation, then the phone countdown, the dialogue container, the sounds and the
// music. At alpha 0 all of these stand still, the pending phone call included.
void LittlePeople::Update(float dt)
{
    // An invisible butler is frozen.
    if (alpha == 0.0f)
        return;
    // The parent's update is not run for the alternate animations, so the bubble, the dream cloud
    // and the talk queue are advanced here by hand.
    if (useAlternateAnimations) {
        if (CharacterAnimation* animation = animationNamed(alternateAnimations, currentAnimation))
            animation->Advance(dt);
        UpdateBubble(dt);
        UpdateDreamCloud(dt);
        UpdateTalkQueue(dt);
    } else {
        PeopleParent::Update(dt);
    }
    // The call fires once: 0.01 left and a dt of 0.016 give -0.006, which runs the dialogue, and
    // on the next frame the outer test fails.
    if (phoneDelay > 0.0f) {
        phoneDelay -= dt;
        if (phoneDelay <= 0.0f)
            RunPhoneDialog();
    }
    clickPause += dt;
    if (phoneDialogs)
        phoneDialogs->Update(dt);
    UpdateAnimationSounds();
    UpdateMusicVolume(dt);
}

void LittlePeople::Draw()
{
    // Hidden while the path-map editor is on; an invisible butler is not drawn at all.
    if (pathEditorKeys || !(alpha > 0.0f))
        return;
    // Lives until the end of Draw, so the front effects fade with him as well.
    const ButlerAlphaScope fade(alpha);
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    backEffects.Draw();
    // The alternate animations win over walking, and walking over standing. In any other moveMode
    // no body is drawn, just the effects.
    if (useAlternateAnimations) {
        DrawAlternateAnimation();
    } else if (walking) {
        DrawWalking();
    } else if (moveMode == 0 || moveMode == 1) {
        // The last character is the direction digit, so "StayWithObject3" is compared as
        // "StayWithObject". An empty name stays empty and falls through to the other branches.
        if (currentAnimation.substr(0, currentAnimation.empty() ? 0 : currentAnimation.size() - 1) == "StayWithObject")
            DrawHeldObjectStay();
        else if (animations.count(currentAnimation))
            DrawStayAnimation();
        else
            drawDefaultStay(standDirection, !walkAnimations.count(currentAnimation));
    }
    // The back effects were drawn inside his translation; the front effects come after the pop and
    // so are drawn without it.
    Render::device->PopMatrix();
    frontEffects.Draw();
}

// Replaces the general held-object name by the one for the broom or the umbrella and stores it in
// currentAnimation. With anything else in hand the name stays and nothing is drawn.
void LittlePeople::DrawHeldObjectStay()
{
    const int direction = SplitDirection(standDirection);
    if (heldObject == "Broom")
        currentAnimation = FindAnimationName("StayWithBroom", direction);
    else if (heldObject == "Zont")
        currentAnimation = FindAnimationName("StayWithZont", direction);
    else
        return;
    if (CharacterAnimation* animation = animationNamed(animations, currentAnimation))
        animation->Draw(PersonDrawOffset(currentAnimation, mirrored));
}

// A missing alternate is reported and nothing is drawn for it.
void LittlePeople::DrawAlternateAnimation()
{
    CharacterAnimation* animation = animationNamed(alternateAnimations, currentAnimation);
    if (!animation) {
        reportMissingAnimation(currentAnimation);
        return;
    }
    animation->SetMirrored(mirrored);
    animation->Draw(PersonDrawOffset(currentAnimation, mirrored));
}

// Gives the name stem to which the callers add a direction digit, as in "WalkBroom2". An empty
// result means there is no walk for the held object, and both callers then stop.
std::string LittlePeople::WalkSetName() const
{
    if (heldObject.empty())
        return "Walk";
    if (heldObject == "Broom")
        return "WalkBroom";
    if (heldObject == "Zont")
        return "ZontWalk";
    return std::string();
}

void LittlePeople::SetWalkAnimation(int direction, float distance)
{
    // Directions 5 to 7 reuse the pictures of the opposite side: 5 becomes 3, 6 becomes 2, 7
    // becomes 1, while 0 to 4 stay.
    const int d = direction > 4 ? 8 - direction : direction;
    const std::string set = WalkSetName();
    if (set.empty()) {
        ReportAssertionFailure("Assertion failed", "try to walk with object " + heldObject, __FILE__, __LINE__);
        return;
    }
    // A direction without its step length (a settings file short of entries) does not advance.
    const float stepLength = d >= 0 && d < static_cast<int>(walkStepLengths.size()) ? walkStepLengths[d] : 0.0f;
    // Time is counted in step lengths: a distance of 30 with a step length of 60 advances the walk
    // by 0.5. A length of zero gives no advance instead of a division by zero.
    const float time = stepLength > 0.0f ? distance / stepLength : 0.0f;
    currentAnimation = set + std::to_string(d);
    // All five advance, so the walk stays in step when the direction changes.
    for (int i = 0; i <= 4; ++i)
        if (CharacterAnimation* walk = animationNamed(walkAnimations, set + std::to_string(i)))
            walk->Advance(time);
}

void LittlePeople::DrawWalkAnimation(int direction)
{
    const std::string set = WalkSetName();
    if (set.empty())
        return;
    const int d = SplitDirection(direction);
    // Stored before the lookup, because the report in drawDefaultStay names currentAnimation.
    currentAnimation = set + std::to_string(d);
    CharacterAnimation* walk = animationNamed(walkAnimations, currentAnimation);
    if (!walk) {
        drawDefaultStay(direction, true);
        return;
    }
    walk->SetMirrored(mirrored);
    walk->Draw(PersonDrawOffset(currentAnimation, mirrored));
}

// The fallback body. The flag says whether the current name deserves a report: Draw passes false
// for a walk name left over after he has stopped. If the default stay is absent too, nothing is
// drawn.
void LittlePeople::drawDefaultStay(int direction, bool missing)
{
    if (missing)
        reportMissingAnimation(currentAnimation);
    // Clamped to 0 to 7 before splitting, so a direction of -1 is drawn as 0.
    const int d = SplitDirection(std::clamp(direction, 0, 7));
    const std::string name = defaultStayBase + std::to_string(d);
    if (CharacterAnimation* stay = animationNamed(animations, name)) {
        stay->SetMirrored(mirrored);
        stay->Draw(PersonDrawOffset(name, mirrored));
    }
}

// Drawing asks again on each frame, so the names already reported are remembered and each is
// reported once.
void LittlePeople::reportMissingAnimation(const std::string& name)
{
    if (std::find(reportedMissing.begin(), reportedMissing.end(), name) != reportedMissing.end())
        return;
    reportedMissing.push_back(name);
    ReportAssertionFailure("Assertion failed", "Velmer: no animation " + name + "; the default stay is drawn",
                           __FILE__, __LINE__);
}
