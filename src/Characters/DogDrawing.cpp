// The dog on screen: its frame update, its body (walking in one of its three walk sets, standing in
// its pose), the sleep cloud while it sleeps, and the mouse: a hover box on its feet and the click.
#include "Characters/Dog.h"
#include "Characters/Coordinates.h"

#include "Core/Util/AssertionReport.h"
#include "Effects/ParticleEffect.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "math/FPoint.h"
#include "math/Vector3.h"

namespace {

class DogAlphaScope
{
public:
    explicit DogAlphaScope(float alpha) : active(alpha < 1.0f)
    {
        if (active)
            Render::BeginAlpha(alpha);
    }
    ~DogAlphaScope()
    {
        if (active)
            Render::EndAlpha();
    }
    DogAlphaScope(const DogAlphaScope&) = delete;
    DogAlphaScope& operator=(const DogAlphaScope&) = delete;

private:
    bool active;
};

constexpr const char* kSleepPose = "Dog_Sleep1";
// The sleep cloud rises from the kennel's door, left of and above the dog's feet.
const FPoint kSleepCloudOffset(-15.0f, 10.0f);
// The hover box on the dog's feet (y up), and the pause after a click before it hovers again.
constexpr int kHoverHalfWidth = 39;
constexpr int kHoverHeight = 49;
constexpr float kClickPause = 2.0f;

CharacterAnimation* dogAnimation(PeopleParent::AnimationMap& map, const std::string& name)
{
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second.get();
}

} // namespace

void Dog::Update(float dt)
{
    // An invisible dog is frozen.
    if (alpha == 0.0f)
        return;
    UpdateDreamCloud(dt);
    if (stayBlend >= 0.0f) {
        stayBlend += 4.0f * dt;
        if (stayBlend >= 1.0f) {
            stayBlend = -1.0f;
            previousAnimation = currentAnimation;
        }
    }
    clickTimer += dt;
    RunLogic();
    UpdateTalkQueue(dt);
    FollowPath(dt);
    UpdateAction(dt);
    updateSleepEffect();
    UpdateDoorDepth();
}

void Dog::updateSleepEffect()
{
    if (sleepEffect && (currentAnimation != kSleepPose || !frontEffects.IsAlive(sleepEffect))) {
        // Its particles die out; the container lets it go.
        if (frontEffects.IsAlive(sleepEffect))
            sleepEffect->Finish();
        sleepEffect = nullptr;
    }
    if (!walking && currentAnimation == kSleepPose && !sleepEffect) {
        sleepEffect = frontEffects.AddEffect("DogSleep");
        if (sleepEffect) {
            sleepEffect->SetPosition(FPoint(x + kSleepCloudOffset.x, y + kSleepCloudOffset.y));
            sleepEffect->Reset();
        }
    }
}

void Dog::Draw()
{
    const DogAlphaScope fade(alpha);
    backEffects.Draw();
    Render::device->SetMatrixMode(Render::MATRIX_WORLD);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(x, y, 0.0f));
    if (walking)
        DrawWalking();
    else if (moveMode == 0 || moveMode == 1)
        DrawStayAnimation();
    Render::device->PopMatrix();
}

void Dog::DrawOverlay()
{
    const DogAlphaScope fade(alpha);
    frontEffects.Draw();
    DrawDreamCloud();
}

std::string Dog::WalkSetName() const
{
    if (carryingStick)
        return "Dog_WalkWithPalka";
    return moveMode == 3 ? "Dog_Run" : "Dog_Walk";
}

void Dog::SetWalkAnimation(int direction, float distance)
{
    const std::string set = WalkSetName();
    const int d = direction > 4 ? 8 - direction : direction;
    const std::vector<float>& steps = set == "Dog_Run" ? runStepLengths : walkStepLengths;
    // A direction without its step length (a settings file short of entries) does not advance.
    const float stepLength = d >= 0 && d < static_cast<int>(steps.size()) ? steps[static_cast<std::size_t>(d)] : 0.0f;
    const float time = stepLength > 0.0f ? distance / stepLength : 0.0f;
    // All five advance, so the walk stays in step when the direction changes.
    for (int i = 0; i <= 4; ++i)
        if (CharacterAnimation* walk = dogAnimation(walkAnimations, set + std::to_string(i)))
            walk->Advance(time);
}

void Dog::DrawWalkAnimation(int direction)
{
    const int d = SplitDirection(direction);
    currentAnimation = WalkSetName() + std::to_string(d);
    CharacterAnimation* walk = dogAnimation(walkAnimations, currentAnimation);
    if (!walk) {
        logProblemOnce("no walk animation " + currentAnimation);
        return;
    }
    walk->SetMirrored(mirrored);
    walk->Draw(PersonDrawOffset(currentAnimation, mirrored));
}

void Dog::MouseMove(const IPoint& pos)
{
    underMouse = false;
    if (alpha != 0.0f && !carryingStick) {
        const int dx = pos.x - truncatedCoordinate(x);
        const int dy = pos.y - truncatedCoordinate(y);
        underMouse = clickTimer > kClickPause && -kHoverHalfWidth <= dx && dx <= kHoverHalfWidth && 1 <= dy &&
                     dy <= kHoverHeight;
    }
    activeUnderMouse = underMouse;
}

bool Dog::MouseDown(const IPoint&)
{
    if (mode == 8 || alpha == 0.0f || carryingStick || !underMouse)
        return false;
    if (dialogState == 0) {
        clickTimer = 0.0f;
        FastFinishCurrentBehaviour(true);
        ClickReaction();
    } else {
        AcceptMessage(Message("ClickInDialog", "Dog"));
    }
    return false;
}
