#pragma once
// One screen rectangle drawn with several textures at once, one per texture stage: the video widget
// shows its frame texture with it. An entry is a texture (not owned) or a frame animation (owned),
// whose current frame is bound at its stage.
//
// The quad takes its texture rectangle from the first entry only, for every stage.
#include "Render/VertexBuffer.h"
#include "math/FRect.h"

#include <utility>
#include <vector>

namespace Render {

class Texture;
class Animation;

class QuadBatch
{
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Deletes the animations, empties the lists and destroys the quad's device buffer.
    void Clear();
    // Empties the lists; deletes nothing.
    void ClearEntries();
    // uv is mapped onto the used part of the texture (a video texture also flips it).
    void Add(Texture* texture, FRect uv);
    // Takes ownership of the animation.
    void Add(Animation* animation, FRect uv);
    void setRect(float xStart, float xEnd, float yStart, float yEnd);
    // Binds every entry at its stage and draws the quad; nothing without entries.
    void Draw();

    const std::vector<FRect>& getUVRects() const { return uvRects; }
    const FRect& getRect() const { return rect; }
    const VertexBuffer& getQuad() const { return quad; }
    std::size_t size() const { return entries.size(); }

private:
    void rebuild();

    std::vector<std::pair<Texture*, Animation*>> entries;
    std::vector<FRect> uvRects;
    FRect rect;
    VertexBuffer quad;
};

} // namespace Render
