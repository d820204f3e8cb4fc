/*
 * Turns the alpha channel of a picture into weighted groups of points and draws random emission
 * points from them. Build sorts the pixels into buckets by alpha level and sums the weights; Pick
 * chooses a bucket by weight, then a point within it. The alpha window is applied in Build, so a
 * changed window needs a rebuild, while the scales are applied in Pick and take effect at once.
 */
#include "Effects/EmitterMask.h"

#include "Core/Util/Log.h"
#include "Render/Images/ImageScratch.h"
#include "Render/Texture.h"
#include "math/IRect.h"
#include "math/Random.h"

#include <algorithm>
#include <climits>

int EmitterMask::LevelOf(int alpha)
{
    // Rounds up to the next level: 25 stays 25, 26 becomes 51. An alpha of 0 also lands on 25.
    for (int i = 1; i <= kLevels; ++i)
        if (i * 255 / kLevels >= alpha)
            return i * 255 / kLevels;
    return 255;
}

void EmitterMask::setScale(float x, float y)
{
    scaleX = x < 0.0f ? 0.0f : x;
    scaleY = y < 0.0f ? 0.0f : y;
}

void EmitterMask::Build(const std::uint8_t* pixels, int allocWidth, int allocHeight, int width, int height)
{
    buckets.clear();
    total = 0.0f;
    if (pixels == nullptr || allocWidth <= 0 || allocHeight <= 0)
        return;
    // Points are 16-bit: a picture wider than that cannot be a mask.
    const int rows = std::min({allocHeight, height, SHRT_MAX});
    const int columns = std::min({allocWidth, width, SHRT_MAX});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            // Rows are allocWidth pixels apart even when fewer columns are used; alpha is the
            // fourth byte of a pixel.
            const int alpha = pixels[(std::size_t(r) * std::size_t(allocWidth) + std::size_t(c)) * 4 + 3];
            if (alpha < alphaMin || alpha > alphaMax)
                continue;
            const int level = LevelOf(alpha);
            // Inserting at the lower bound keeps the buckets sorted by level with one bucket per
            // level, which this search relies on.
            auto at = std::lower_bound(buckets.begin(), buckets.end(), level,
                                       [](const Bucket& b, int l) { return b.level < l; });
            if (at == buckets.end() || at->level != level)
                at = buckets.insert(at, Bucket{level, 0.0f, {}});
            at->points.push_back(Point{std::int16_t(c - width / 2), std::int16_t(r - height / 2)});
        }
    for (Bucket& bucket : buckets)
    {
        // Two points at level 255 weigh 510, as much as ten points at level 51.
        bucket.weight = float(bucket.level) * float(bucket.points.size());
        total += bucket.weight;
    }
}

void EmitterMask::BuildFromPicture(const std::string& path)
{
    Render::ImageScratchLock scratch = Render::lockImageScratch();
    Render::Texture picture;
    picture.Load(path);
    const ImageBuffer& image = picture.image;
    if (image.bytesPerPixel != 4 || image.isCompressed())
    {
        // A missing picture was logged by the loader; one without alpha cannot say where to emit.
        if (image.width != 0)
            logError("Particles", "The emitter mask " + path + " has no alpha channel; particles start at the centre.");
        // Empties any earlier set, so Pick returns the centre.
        Build(nullptr, 0, 0, 0, 0);
        return;
    }
    const IRect drawn = picture.getBitmapRect();
    // The decoded rows are as wide as the image record, which is the allocation once padded.
    const int rowWidth = int(image.width);
    const int rowCount = int(image.height);
    Build(image.data(), rowWidth, rowCount, std::min(drawn.width, rowWidth), std::min(drawn.height, rowCount));
}

FPoint EmitterMask::Pick(float scale) const
{
    if (buckets.empty())
        return FPoint(0.0f, 0.0f);
    float a = math::RandomFloat(total);
    std::size_t chosen = 0;
    // Walks down the weights until a falls inside one. The last bucket is never passed, so
    // rounding in total cannot run off the end.
    while (chosen + 1 < buckets.size() && buckets[chosen].weight < a)
    {
        a -= buckets[chosen].weight;
        ++chosen;
    }
    const Bucket& bucket = buckets[chosen];
    const Point& point = bucket.points[std::size_t(math::RandomInt(int(bucket.points.size())))];
    // The random fraction spreads particles across the pixel instead of stacking them on its
    // corner.
    return FPoint((math::RandomFloat(1.0f) + float(point.x)) * scale * scaleX,
                  (math::RandomFloat(1.0f) + float(point.y)) * scale * scaleY);
}
