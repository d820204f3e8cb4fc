/*
 * Plays a randomly chosen sample while swelling and fading it. MouseMove only stores the point;
 * Update starts a sample when none is running and then drives its volume from phase, which falls
 * from 1 to 0.
 */
#include "SceneObjects/ISpySound.h"

#include "Levels/LevelSounds.h"
#include "Render/Texture.h"
#include "SceneObjects/ObjectAttributes.h"
#include "math/MathUtils.h"
#include "math/Random.h"

#include <cmath>

namespace {
constexpr float kFadeOutSeconds = 0.2f;
}

ISpySound::ISpySound(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    rapidxml::xml_node<char>* attributes = attributesOf(node);
    for (const char* name : {"sample0", "sample1", "sample2"})
    {
        const std::string id = attributeText(attributes, name);
        if (!id.empty())
            samples.push_back(id);
    }
}

bool ISpySound::mouseOnPicture() const
{
    return texture && !texture->isTransparentAt(mouse.x - position.x, mouse.y - position.y);
}

void ISpySound::Update(float dt)
{
    ISpyPurchase::Update(dt);
    // These conditions matter only for starting; a running sample no longer depends on the mouse
    // or on findState.
    if (handle < 0 && findState == InScene && !samples.empty() && mouseOnPicture())
    {
        const auto pick = static_cast<std::size_t>(math::randomInt(static_cast<unsigned>(samples.size())));
        handle = levelSounds().PlaySample(samples[pick], false);
        phase = 1.0f;
        fadeSpeed = math::RandomFloatRange(0.2f, 0.5f);
    }
    if (handle <= 0)
        return;
    // The volume is sin(phase * π): 0 at phase 1, full at 0.5 and 0 again at 0. It is first set in
    // the same update that starts the sample, so the sound begins quietly.
    phase -= fadeSpeed * dt;
    if (phase < 0.0f)
    {
        levelSounds().FadeSample(handle, kFadeOutSeconds, 0.0f);
        handle = -1;
    }
    else
        levelSounds().SetSampleVolume(handle, std::sin(phase * math::PI));
}
