#pragma once
// The pictures that stay on the device only while a screen draws them: the textures the resource
// manager makes on demand from a path (nobody declared them, so no group releases them) and those
// an owner hands in, such as a level's own pictures. When a screen is left (a layer's Deinit), the
// ones that no frame draws in the next frames are released: device data only, the objects, sizes
// and hit masks stay, and the next bind loads the picture again without a "Bind Error" line.
//
// A bind is seen through the texture's boundOnce marker, which every bind sets: a screen left
// clears it on the pictures drawn since the last time, and the release after two drawn frames
// takes those whose marker is still clear. Pictures that came in after the clear wait for a later
// screen change, so a screen's first frame finds what was loaded for it. A picture never drawn
// goes with the screen that was shown when it was made (a scene's objects in looks not bought);
// those made before the first screen change (while loading, ahead of their screens) wait until
// they have been drawn.
//
// Threads: the loader thread adds while the main thread draws; every operation takes the lock.
// (Implemented beside the resource manager, whose on-demand pictures these are.)
// Releases run on the main thread (frameDrawn), which owns the device.
#include <cstddef>
#include <map>
#include <mutex>

namespace Render {
class Texture;
}

namespace Core {

class ScreenTextures
{
public:
    static ScreenTextures& instance();

    ScreenTextures() = default;
    ScreenTextures(const ScreenTextures&) = delete;
    ScreenTextures& operator=(const ScreenTextures&) = delete;

    void add(Render::Texture* texture);
    // Before the texture is destroyed (its destructor does it).
    void remove(const Render::Texture* texture);
    bool contains(const Render::Texture* texture);

    // A screen was left: the pictures drawn since the last call go off the device unless one of
    // the next kFramesToRelease drawn frames binds them.
    void screenLeft();
    // After every drawn frame of the main loop.
    void frameDrawn();
    // Releases at once what was not bound since the last screenLeft; the number released.
    std::size_t releaseUndrawn();

    std::size_t count();
    std::size_t countOnDevice();

    static constexpr int kFramesToRelease = 2;
    // How often a candidate still drawn (a layer fading out) is looked at again before it counts
    // as belonging to a screen shown: sixty frames in all.
    static constexpr int kRounds = 30;

private:
    struct Entry
    {
        bool candidate = false;  // drawn before the last screenLeft
        bool everDrawn = false;
        unsigned madeIn = 0;     // the count of screen changes when it was made
    };

    // Under the lock. keptSome: a candidate was drawn since the last look.
    std::size_t releaseCandidates(bool& keptSome);
    void endRelease();

    std::mutex lock;
    std::map<const Render::Texture*, Entry> entries;
    int framesLeft = 0;          // 0: no release pending
    unsigned screenChanges = 0;
    int rounds = 0;
};

} // namespace Core
