#pragma once
// A picture (optionally with a text on it) that cross-fades to a newly set picture instead of
// switching at once: buttons, the slider's manipulator and game objects change their look with it.
// New pictures wait in a queue and are faded to one after another, each change taking 1/speed
// seconds. Texts are not owned: they belong to whoever set them.
#include "math/IPoint.h"

#include <deque>

class TText;
namespace Render {
class Texture;
}

namespace GUI {

class SmoothTexture
{
public:
    struct Item
    {
        ::Render::Texture* texture = nullptr;
        TText* text = nullptr;
        IPoint offset; // of the text from the drawing point
        bool hasText = false;
    };

    explicit SmoothTexture(::Render::Texture* texture, float speed = 7.0f);
    SmoothTexture(::Render::Texture* texture, TText* text, const IPoint& offset);

    void SetAlpha(float value) { alpha = value; }
    // Queue a change; a picture already queued cuts the queue back to before it.
    void SetTexture(::Render::Texture* texture);
    void SetTexture(::Render::Texture* texture, TText* text, const IPoint& offset);

    void Update(float dt);
    // The picture at its image size at the point, the text at point + offset.
    void Draw(const IPoint& point);

    ::Render::Texture* getTexture() const { return current.texture; }
    const Item& getCurrent() const { return current; }
    const std::deque<Item>& getQueue() const { return queue; }
    float getProgress() const { return progress; }

private:
    void enqueue(const Item& item);
    static void drawItem(const Item& item, const IPoint& point, float factor);

    float alpha = 1.0f;
    float speed = 7.0f;
    Item current;
    float progress = 1.0f;
    std::deque<Item> queue;
};

} // namespace GUI
