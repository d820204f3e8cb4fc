#pragma once
// A frame animation: a sequence of frames played at a fixed rate, taken from one strip texture cut
// into equal cells, from the frames of a sprite sheet, or from a folder of numbered PNG files.
//
// The object made from an "animation" element of a resource description is a template kept by the
// resource manager; every user gets its own clone (own frame, time and position, shared textures).
// Consecutive frames can be blended while the time of a frame passes (blendMode).
//
// Playback flags: 1 backward, 2 ping-pong, 4 loop. Main thread only, except construction, which
// may run on the resource loader thread while descriptions are read.
#include "math/FPoint.h"
#include "math/FRect.h"
#include "math/IPoint.h"

#include <string>
#include <vector>

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {

class Sheet;
class Texture;

class Animation
{
public:
    using Element = rapidxml::xml_node<char>;

    enum Playback : int
    {
        Backward = 1,
        PingPong = 2,
        Loop = 4
    };

    // Frame duration of an element without "fps": one twenty-fourth of a second.
    static constexpr float kDefaultFrameDuration = 1.0f / 24.0f;

    // From an "animation" element of an "Animations" section; never null.
    static Animation* Create(Element* element);

    explicit Animation(Element* element);
    virtual ~Animation() = default;
    Animation& operator=(const Animation&) = delete;

    // A new animation sharing the textures, at the template's current frame, playing from its
    // start at (0, 0).
    virtual Animation* Clone();
    // Questions about the texture the current frame is drawn from; false or nothing without one.
    virtual bool isTransparentAt(int x, int y);
    virtual bool hasUVScale();
    virtual void scaleUVRect(FRect& xy, FRect& uv);
    virtual void scaleUV(FPoint& uv);

    // Wraps n into [first, last].
    void setFrame(int n);
    // Out-of-range values take the whole range's end.
    void setFirstFrame(int n);
    void setLastFrame(int n);
    void setPlayback(int flags);
    // Restarts (or stops) playing; a backward animation starts at last - 1.
    void Play(bool play);
    void setPosition(const IPoint& p) { position = p; }

    void Update(float dt);
    void Draw();
    void DrawAt(const IPoint& p);
    void Bind(int stage = 0, int mode = 0);
    void Upload(bool freeImage = true);

    int getCurrentFrame() const { return current; }
    int getNextFrame() const { return next; }
    int getFrameCount() const { return count; }
    int getFirstFrame() const { return first; }
    int getLastFrame() const { return last; }
    int getFrameWidth() const { return frameWidth; }
    int getFrameHeight() const { return frameHeight; }
    int getPlayback() const { return playback; }
    float getFrameDuration() const { return frameDuration; }
    const FRect& getFrameUV() const { return frameUV; }
    bool isPlaying() const { return playing; }
    bool hasLooped() const { return looped; }
    const std::string& getId() const { return id; }
    const std::string& getGroup() const { return group; }

    bool mirrored = false;
    int blendMode = 0;

protected:
    Animation(const Animation& other);

private:
    // The texture frame index i is drawn from; null when there is none.
    Texture* frameTexture(int index) const;
    void readSource(Element* element, bool compress, int pixelType);
    void readStrip(const std::string& textureId, bool compress, int pixelType);
    void readSheet(const std::string& path, bool compress, int pixelType);
    void readFolder(const std::string& path, const std::string& basename, bool compress, int pixelType);
    void readChildren(Element* element);
    void readPlayback(Element* playbackElement);
    void readFrames(Element* framesElement);
    void start();
    FRect stripCell(int n) const;
    void drawFrame(int index, const FRect& uv, float weight);
    // Weights of the current and the next frame for the time passed in the current frame.
    void blendWeights(float& current, float& next) const;

    Texture* strip = nullptr;
    std::vector<Texture*> frameTextures;
    Sheet* sheet = nullptr;
    IPoint position;
    int frameWidth = 0;
    int frameHeight = 0;
    int count = 0;
    int current = 0;
    int next = 0;
    int first = 0;
    int last = 0;
    bool playing = true;
    bool looped = false;
    float frameDuration = 0.0f;
    float elapsed = -1.0f;
    FRect frameUV;
    FRect nextFrameUV;
    float cellU = 0.0f;
    float cellV = 0.0f;
    int direction = 1;
    int playback = 0;
    std::string id;
    std::string group;
};

} // namespace Render
