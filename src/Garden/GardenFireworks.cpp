// The garden's fireworks ("StartSalute"): for ten seconds a rocket every 0.2 to 0.4 s at a random
// place, in a colour of the palette and a random size, with its explosion and shot sounds panned by
// its place. Live rockets finish on their own after the show; "KillSalute" ends them at once.
#include "Garden/Garden.h"

#include "Core/Util/Log.h"
#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"
#include "Estate/SceneSounds.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "math/Random.h"

namespace {

constexpr float kSaluteSeconds = 10.0f;

// A fresh draw in [0, 1).
float unitDraw() { return static_cast<float>(math::rand()) / 32768.0f; }

// One of the three samples of a kind, 1 to 3.
std::string fireworkSample(const char* kind) { return kind + std::to_string(static_cast<int>(3.0f * unitDraw()) + 1); }

} // namespace

void Garden::StartSalute()
{
    fireworksOn = true;
    fireworksTime = kSaluteSeconds;
    launchTimer = 0.0f;
}

void Garden::KillSalute()
{
    fireworksOn = false;
    fireworkEffects.clear();
    fireworkScales.clear();
    fireworkColours.clear();
    fireworkPlaces.clear();
}

void Garden::UpdateFireworks(float dt)
{
    for (std::size_t i = 0; i < fireworkEffects.size();) {
        fireworkEffects[i]->Update(dt);
        if (!fireworkEffects[i]->finished) {
            ++i;
            continue;
        }
        fireworkEffects.erase(fireworkEffects.begin() + static_cast<std::ptrdiff_t>(i));
        fireworkScales.erase(fireworkScales.begin() + static_cast<std::ptrdiff_t>(i));
        fireworkColours.erase(fireworkColours.begin() + static_cast<std::ptrdiff_t>(i));
        fireworkPlaces.erase(fireworkPlaces.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!fireworksOn)
        return;
    launchTimer -= dt;
    if (launchTimer < 0.0f)
        launchRocket();
    fireworksTime -= dt;
    if (fireworksTime <= 0.0f)
        fireworksOn = false;
}

void Garden::launchRocket()
{
    const char* effectName = (math::rand() & 1) == 0 ? "fireworks_statistics" : "LvlComplete1";
    const ParticleEffect* source = EffectsLibrary::GetEffect(effectName);
    const float x = static_cast<float>(static_cast<int>(unitDraw() * 700.0f) + 50);
    const float y = static_cast<float>(static_cast<int>(unitDraw() * 500.0f) + 50);
    const Color tint = fireworksColours[static_cast<std::size_t>(math::rand() % 13)];
    const float scale = 1.0f + unitDraw();
    launchTimer = 0.2f + 0.2f * unitDraw();
    // An effect the library lacks fires nothing; the next launch tries again.
    if (!source)
        return;
    auto rocket = std::make_unique<ParticleEffect>(*source);
    rocket->name = effectName;
    rocket->SetPosition(FPoint(x, y));
    rocket->Reset();
    fireworkEffects.push_back(std::move(rocket));
    fireworkColours.push_back(tint);
    fireworkScales.push_back(scale);
    fireworkPlaces.emplace_back(x, y);
    const float pan = (x - 400.0f) / 400.0f;
    for (const char* kind : {"GameFireworkExplode", "GameFireworkShot"}) {
        const int handle = sceneSounds().PlaySample(fireworkSample(kind), false);
        if (handle != -1)
            sceneSounds().SetSamplePan(handle, pan);
    }
}

void Garden::DrawFireworks()
{
    for (std::size_t i = 0; i < fireworkEffects.size(); ++i) {
        ParticleEffect& rocket = *fireworkEffects[i];
        const FPoint at = fireworkPlaces[i];
        Render::device->SetMatrixMode(Render::MATRIX_WORLD);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
        Render::device->Scale(fireworkScales[i], fireworkScales[i], 1.0f);
        Render::device->Translate(math::Vector3(-at.x, -at.y, 0.0f));
        Render::BeginColor(fireworkColours[i]);
        rocket.Draw();
        Render::EndColor();
        Render::device->PopMatrix();
    }
}
