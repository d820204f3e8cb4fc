/*
 * Shows a customer's mood by playing animations on a skeleton it owns. setMood draws a random
 * variant through pickVariant and starts it, except that a neutral mood leaves an animation that
 * is still running alone. Update and Draw pass on to the skeleton, Draw after moving to the
 * offset.
 */
#include "Levels/CustomerFace.h"

#include "Anim/Skeletal/Skeleton.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Random.h"

namespace {

constexpr int kMoodTries = 101;

// The neutral mood's variant for the hearts left: the fewer hearts, the sadder the face.
std::string neutralVariant(int hearts)
{
    // The roll runs from 0 to 99: one heart gives the sad face in 70 of 100 cases, two the happy
    // one in 10, three the happy one in 70.
    const int roll = math::RandomInt(100);
    switch (hearts + 1)
    {
    case 2:
        return roll > 29 ? "neitr_sad" : "neitr";
    case 3:
        return roll > 89 ? "neitr_happy" : "neitr";
    case 4:
        return roll > 29 ? "neitr_happy" : "neitr";
    default:
        return "neitr_sad";
    }
}

std::string numberedVariant(const std::string& name)
{
    static const char* const suffixes[] = {"", "2", "3"};
    return name + suffixes[math::RandomInt(3)];
}

} // namespace

CustomerFace::CustomerFace(std::unique_ptr<Skeleton> skeleton) : skeleton(std::move(skeleton)) {}

CustomerFace::~CustomerFace() = default;

void CustomerFace::Update(float dt)
{
    skeleton->Update(dt);
}

void CustomerFace::Draw()
{
    Render::device->SetMatrixMode(1);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f));
    skeleton->Draw();
    Render::device->PopMatrix();
}

bool CustomerFace::hasAnimation(const std::string& name) const
{
    return skeleton->findAnimation(name) != nullptr;
}

std::string CustomerFace::pickVariant(const std::string& name, int hearts) const
{
    std::string variant;
    // The draw may name an animation the skeleton lacks, so it is repeated. If just one of the
    // three numbered names exists, each try finds it with a chance of one in three.
    for (int i = 0; i < kMoodTries; ++i)
    {
        variant = name == "neitr" ? neutralVariant(hearts) : numberedVariant(name);
        if (hasAnimation(variant))
            break;
    }
    return variant;
}

void CustomerFace::setMood(const std::string& name, int hearts)
{
    const std::string variant = pickVariant(name, hearts);
    if (name == "neitr")
    {
        // A face that has played nothing yet starts its neutral mood too.
        if (!skeleton->IsPlaying() || skeleton->IsAnimationFinished())
            skeleton->PlayOnce(variant);
        return;
    }
    // A running mood goes on if the same variant was drawn again; another number of the same mood
    // replaces it.
    if (skeleton->GetAnimationName() == variant && skeleton->IsPlaying())
        return;
    skeleton->Play(variant);
}

bool CustomerFace::showsMood() const
{
    return skeleton->GetAnimationName().find("neitr") == std::string::npos;
}
