#pragma once
// The frames of one movie animation resource (a cut sprite sheet or a numbered picture sequence),
// in playing order, each its own texture on the device. The clip's resource manager makes it and
// shares it with the animations that show it; the last holder takes the textures off the device.
#include <memory>
#include <vector>

namespace Render {
class Texture;
}

class MoviePlayerAnimationResource
{
public:
    MoviePlayerAnimationResource() = default;
    ~MoviePlayerAnimationResource();
    MoviePlayerAnimationResource(const MoviePlayerAnimationResource&) = delete;
    MoviePlayerAnimationResource& operator=(const MoviePlayerAnimationResource&) = delete;

    void add(std::unique_ptr<Render::Texture> frame);
    int size() const { return static_cast<int>(frames.size()); }
    // Null outside 0 .. size - 1.
    Render::Texture* at(int index) const;
    // Every frame off the device (the frames stay, to be uploaded again by nobody: a release is final).
    void Release();

private:
    std::vector<std::unique_ptr<Render::Texture>> frames;
};
