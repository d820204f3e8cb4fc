#pragma once
// A character's animation played by one of the engine's streaming animations (the character keeps
// its own copy of the declared animation): a loop forward or backward whose wrap or stop ends a
// cycle.
#include <memory>
#include <string>

#include "Characters/CharacterAnimation.h"

namespace Render {
class StreamingAnimation;
}

class StreamingCharacterAnimation : public CharacterAnimation
{
public:
    explicit StreamingCharacterAnimation(std::shared_ptr<Render::StreamingAnimation> animation);

    // A copy of the declared streaming animation of that id; null when none is declared (the
    // resource manager logs it).
    static std::shared_ptr<CharacterAnimation> FromResource(const std::string& id);

    void Restart(bool mirrored, bool reversed) override;
    bool Advance(float dt) override;
    void ToFirstFrame() override;
    void Draw(const IPoint& position) override;
    void SetMirrored(bool mirrored) override;
    int CurrentFrame() const override;
    int FrameCount() const override;

    Render::StreamingAnimation& streaming() { return *animation; }

private:
    std::shared_ptr<Render::StreamingAnimation> animation;
};
