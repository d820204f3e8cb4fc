/*
 * Holds a current picture and a queue of pictures to fade to. SetTexture passes through enqueue,
 * which drops needless changes and shortens the queue; Update runs progress from 1 down to 0 and
 * then makes the first queued item current. Draw mixes the current item with the first queued one
 * according to progress.
 */
#include "GUI/Buttons/SmoothTexture.h"

#include "Render/ColorStack.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"

#include <algorithm>

namespace GUI {

SmoothTexture::SmoothTexture(::Render::Texture* texture, float speed) : speed(speed)
{
    current.texture = texture;
}

SmoothTexture::SmoothTexture(::Render::Texture* texture, TText* text, const IPoint& offset)
{
    current = Item {texture, text, offset, text != nullptr};
}

void SmoothTexture::SetTexture(::Render::Texture* texture) { enqueue(Item {texture, nullptr, IPoint(), false}); }

void SmoothTexture::SetTexture(::Render::Texture* texture, TText* text, const IPoint& offset)
{
    enqueue(Item {texture, text, offset, text != nullptr});
}

void SmoothTexture::enqueue(const Item& item)
{
    // The text form compares pictures only when it has one: a text alone is always queued.
    const bool comparable = !item.hasText || item.texture;
    // Callers may set the same look repeatedly at no cost. Only pictures are compared, so a new
    // text on an unchanged picture is ignored too.
    if (queue.empty() && comparable && item.texture == current.texture)
        return;
    if (comparable)
    {
        const auto same = std::find_if(queue.begin(), queue.end(),
                                       [&](const Item& queued) { return queued.texture == item.texture; });
        // With A, B, C queued, setting B leaves A, B. If nothing matches, the range is empty and
        // nothing is erased.
        queue.erase(same, queue.end());
    }
    queue.push_back(item);
}

void SmoothTexture::Update(float dt)
{
    // Progress rests at 1 while nothing waits, so each fade starts from the beginning.
    if (queue.empty())
        return;
    progress -= speed * dt;
    if (progress <= 0.0f)
    {
        current = queue.front();
        queue.pop_front();
        // The remainder of dt is dropped, so one call finishes at most one change.
        progress = 1.0f;
    }
}

void SmoothTexture::Draw(const IPoint& point)
{
    if (queue.empty())
    {
        drawItem(current, point, alpha);
        return;
    }
    // The picture underneath is always drawn fully; the one on top fades.
    const Item& next = queue.front();
    // At progress 0.8 the next picture lies at 0.2 over the current one; at 0.3 the current one
    // lies at 0.3 over the next. At 0.5 the order swaps, where opaque pictures mix equally either
    // way.
    const bool early = progress >= 0.5f;
    const Item& bottom = early ? current : next;
    const Item& top = early ? next : current;
    const float blend = early ? 1.0f - progress : progress;
    drawItem(bottom, point, alpha);
    drawItem(top, point, blend * alpha);
}

void SmoothTexture::drawItem(const Item& item, const IPoint& point, float factor)
{
    if (item.texture)
    {
        ::Render::BeginAlpha(factor);
        item.texture->DrawAtPoint(point);
        ::Render::EndAlpha();
    }
    if (item.hasText && item.text)
    {
        ::Render::BeginAlpha(factor);
        item.text->Draw(static_cast<float>(point.x + item.offset.x), static_cast<float>(point.y + item.offset.y));
        ::Render::EndAlpha();
    }
}

} // namespace GUI
