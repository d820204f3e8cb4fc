/*
 * Adapts a streaming animation to the interface the characters play their animations through.
 * FromResource builds the adapter, Restart sets up a play, Advance moves it on and tells when it
 * is over, and Draw shows the current frame. The methods use the held animation without a null
 * check, so the constructor needs a real one.
 */
#include "Characters/StreamingCharacterAnimation.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Render/Animations/StreamingAnimation.h"

namespace {

// The streaming animation's playback flags.
constexpr unsigned kLoop = 4;
constexpr unsigned kBackward = 1;

} // namespace

StreamingCharacterAnimation::StreamingCharacterAnimation(std::shared_ptr<Render::StreamingAnimation> animation)
    : animation(std::move(animation))
{
}

std::shared_ptr<CharacterAnimation> StreamingCharacterAnimation::FromResource(const std::string& id)
{
    std::shared_ptr<Render::StreamingAnimation> streaming = Core::ResourceManagerImpl::instance().getStreamingAnimation(id);
    // An id without an animation gives null instead of an adapter around nothing, so callers must
    // test the result.
    if (!streaming)
        return nullptr;
    return std::make_shared<StreamingCharacterAnimation>(std::move(streaming));
}

void StreamingCharacterAnimation::Restart(bool mirrored, bool reversed)
{
    animation->setFrame(animation->firstFrame);
    animation->mirrored = mirrored;
    // setPlayback puts a backward loop on its last frame. A play that had ended (a non-looping
    // declaration) runs again, and the first step counts its whole time.
    animation->setPlayback(reversed ? kLoop | kBackward : kLoop);
    animation->playing = true;
    // Advance reads this flag as the end of a play, so one left from the last play would end the
    // new one at once.
    animation->bounced = false;
    animation->elapsed = 0.0f;
}

bool StreamingCharacterAnimation::Advance(float dt)
{
    animation->Update(dt);
    return !animation->playing || animation->bounced;
}

void StreamingCharacterAnimation::ToFirstFrame() { animation->setFrame(animation->firstFrame); }

void StreamingCharacterAnimation::Draw(const IPoint& position)
{
    animation->position = position;
    animation->Draw();
}

void StreamingCharacterAnimation::SetMirrored(bool mirrored) { animation->mirrored = mirrored; }

int StreamingCharacterAnimation::CurrentFrame() const { return animation->currentFrame - animation->firstFrame; }

// Both ends count: frames 10 to 19 make 10, and current frame 12 is reported as 2.
int StreamingCharacterAnimation::FrameCount() const { return animation->lastFrame - animation->firstFrame + 1; }
