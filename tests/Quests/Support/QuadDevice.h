/*
 * Tests install this device as Render::device, draw, and then ask by picture name where things
 * landed. A bind at stage 0 sets the name that later DrawQuad calls store with their quads, so the
 * bind has to come first. Both overrides also hand the call to the base class. Quads pile up over
 * frames until the test clears the list.
 */
#pragma once
// A recording device that keeps every drawn quad in world coordinates with the picture bound at
// stage 0, its texture rectangle, its alpha and whether the world matrix mirrors x.
#include "Render/Recording/RecordingDevice.h"
#include "Render/Texture.h"

#include <algorithm>
#include <string>
#include <vector>

class QuadDevice : public Render::RecordingDevice
{
public:
    struct Quad
    {
        std::string picture;
        float left, right, bottom, top;   // world
        float u1, u2, v1, v2;
        int alpha;                        // 0..255
        bool mirrored;
        float width() const { return right - left; }
        float height() const { return top - bottom; }
    };

    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        if (stage == 0)
            bound = texture ? texture->id : "none";
        RecordingDevice::BindTexture(texture, stage, mode);
    }
    void DrawQuad(const math::Vector3& p0, const math::Vector3& p1, const math::Vector3& p2, const math::Vector3& p3,
                  uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u1, float u2, float v1, float v2) override
    {
        const math::Matrix4 w = GetWorldMatrix();
        float xs[4], ys[4];
        const math::Vector3* ps[4] = {&p0, &p1, &p2, &p3};
        for (int i = 0; i < 4; ++i) {
            // Row-vector layout: m[12] and m[13] are the translation, and z is ignored. With m[0]
            // = -1 and m[12] = 356, a corner at x = -46 lands at 46 + 356 = 402.
            xs[i] = ps[i]->x * w.m[0] + ps[i]->y * w.m[4] + w.m[12];
            ys[i] = ps[i]->x * w.m[1] + ps[i]->y * w.m[5] + w.m[13];
        }
        // Minimum and maximum keep left <= right even for a mirrored quad, so the mirroring has to
        // be stored separately, from the sign of m[0]. A rotated quad is kept as its bounding box,
        // and the alpha is the first corner's alone.
        quads.push_back({bound, *std::min_element(xs, xs + 4), *std::max_element(xs, xs + 4),
                         *std::min_element(ys, ys + 4), *std::max_element(ys, ys + 4), u1, u2, v1, v2,
                         static_cast<int>(c0 >> 24), w.m[0] < 0.0f});
        RecordingDevice::DrawQuad(p0, p1, p2, p3, c0, c1, c2, c3, u1, u2, v1, v2);
    }
    std::vector<Quad> of(const std::string& picture) const
    {
        std::vector<Quad> found;
        for (const Quad& q : quads)
            if (q.picture == picture)
                found.push_back(q);
        return found;
    }

    std::string bound = "none";
    std::vector<Quad> quads;
};

