#pragma once
// A long sequence of full-size frames played without keeping every frame on the device: only the
// frame on show is decoded, and only when it changes, into one dynamic texture shared by every
// streaming animation of the same texture size. The frame data is shared by every animation made
// from the same path (see AnimationDataProvider).
//
// Declared in the "StreamingAnimations" section of a resource description; users get clones from
// the resource manager and set position and mirror flag directly.
//
// Playback flags: 1 backward, 2 ping-pong, 4 loop.
#include "math/IPoint.h"

#include <memory>
#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {

class Texture;
namespace Detail {
class AnimationDataProvider;
}

class StreamingAnimation
{
public:
    using Element = rapidxml::xml_node<char>;

    static StreamingAnimation* Create(Element* element);
    explicit StreamingAnimation(Element* element);
    StreamingAnimation(const StreamingAnimation& other) = default;
    StreamingAnimation& operator=(const StreamingAnimation&) = delete;
    virtual ~StreamingAnimation() = default;

    virtual StreamingAnimation* Clone();
    // Loads and frees the frame data (resource group upload and release).
    virtual void Upload();
    virtual void Release();

    void Update(float dt);
    // Draws the current frame with its bottom-left corner at position; a frame whose data cannot be
    // decoded draws nothing (logged once per frame).
    void Draw();
    void setFrame(int n);
    void setPlayback(unsigned flags);
    void setFirstFrame(int n);
    void setLastFrame(int n);

    // The process-wide frame texture of a size, made (black) on first request.
    static std::shared_ptr<Texture> frameTextureOfSize(int width, int height);
    // Number of frame textures made so far.
    static std::size_t frameTextureCount();

    std::string id;
    std::string path;
    int frameWidth = 0;
    int frameHeight = 0;
    int textureWidth = 0;
    int textureHeight = 0;
    int frameCount = 0;
    int currentFrame = 0;
    int firstFrame = 0;
    int lastFrame = 0;
    bool playing = true;
    bool bounced = false;
    float frameDuration = 1.0f / 24.0f;
    float fpsFactor = 1.0f;
    float elapsed = -1.0f;
    int step = 1;
    unsigned playbackFlags = 0;
    bool frameDirty = true;
    IPoint position;
    bool mirrored = false;
    IPoint frameOffset;
    std::shared_ptr<Texture> frameTexture;
    std::shared_ptr<Detail::AnimationDataProvider> provider;

private:
    void attachProvider();
    void readChildren(Element* element);
    void readPlayback(Element* playback);
    // Fills the shared frame texture with the current frame; false when the frame cannot be shown.
    bool refreshFrameTexture();
};

} // namespace Render
