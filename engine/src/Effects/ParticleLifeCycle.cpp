/*
 * Runs a fixed set of particles from birth through re-emission to death, and draws them as
 * textured quads. Reset fills the list and staggers the ages below zero; Update ages each particle
 * and emits it again at the end of its life until dying is set, then counts the dead until the
 * system is finished. The particle type supplies its values through hooks such as drawValues,
 * stepValues and valuesOf, so the same cycle serves both kinds of particle.
 */
#include "Effects/ParticleLifeCycle.h"

#include "Effects/ParticleBlocks.h"
#include "Effects/ParticleSystemVer1.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Render/VertexBufferIndexed.h"
#include "math/Random.h"
#include "math/Vector3.h"

#include <algorithm>

template <class Particle>
void ParticleLifeCycle<Particle>::Reset()
{
    const int n = restart();
    waiting = emitting = true;
    finished = dying = false;
    deadCount = 0;
    particleList.resize(std::size_t(n));
    const int lastFrame = lastFrameOfTexture();
    for (int i = 0; i < n; ++i)
    {
        Particle& particle = particleList[std::size_t(i)];
        // A negative age is a delay before the particle appears. With startTime 2 and four
        // particles, the ages are 0, -0.5, -1 and -1.5.
        if (isEqualCreateTime)
            particle.age = n == 1 ? 0.0f : -(startTime * float(i) / float(n));
        else
            particle.age = -math::RandomFloatRange(0.0f, startTime);
        particle.life = std::max(drawLife(), kMinLife);
        particle.alive = true;
        particle.firstFrame = 0;
        particle.lastFrame = lastFrame;
        prepare(particle);
        emit(particle, i, n);
    }
}

template <class Particle>
void ParticleLifeCycle<Particle>::emit(Particle& particle, int index, int count)
{
    // The shape is placed first because it yields the heading from which the direction is drawn.
    const float heading = placeOnShape(particle);
    particle.travelX = particle.travelY = 0.0f;
    drawValues(particle);
    particle.direction = drawDirection(heading, index, count);
}

template <class Particle>
void ParticleLifeCycle<Particle>::Update(float dt)
{
    time += dt;
    if (waiting && !finished && time >= bornTime)
    {
        waiting = false;
        // With bornTime 1.0, a step of 0.3 from time 0.9 reaches 1.2, and the particles age by
        // 0.2.
        dt = time - bornTime; // only the part after the birth time counts
    }
    if (waiting)
        return;
    const int n = int(particleList.size());
    for (int i = 0; i < n; ++i)
    {
        Particle& particle = particleList[std::size_t(i)];
        growOlder(particle, dt);
        if (particle.life > 0.0f && particle.age >= particle.life)
        {
            // A dead particle goes on ageing and comes back here; testing alive keeps it from
            // being counted twice.
            if (dying && particle.alive)
                ++deadCount;
            if (emitting)
            {
                const float life = drawLife();
                // Carrying the overshoot keeps evenly spaced particles in step: age 2.1 with a new
                // life of 2.0 restarts at 0.1.
                particle.age = isEqualCreateTime ? particle.age - life : 0.0f;
                if (life < kMinLife)
                {
                    // A life this short skips emit, so the particle keeps its earlier place and
                    // values.
                    particle.life = kMinLife;
                    particle.age = 0.0f;
                }
                else
                {
                    particle.life = life;
                    emit(particle, i, n);
                }
            }
            else
            {
                particle.age = 0.0f;
                particle.alive = false;
            }
        }
        if (particle.age >= 0.0f && particle.alive)
            stepValues(particle, particle.age / particle.life, dt);
    }
    if (needStartDeadCounter && time >= deadCountTime)
    {
        dying = true;
        emitting = false;
    }
    // An empty list matches at once, with 0 of 0 dead. Setting waiting as well makes later updates
    // stop early, until the next Reset.
    if (deadCount == n)
        waiting = finished = true;
}

template <class Particle>
void ParticleLifeCycle<Particle>::Finish()
{
    // No particle has been shown yet, so there is nothing to let die out; finished also keeps
    // Update from starting the birth.
    if (waiting)
        finished = true;
    else
    {
        dying = true;
        emitting = false;
    }
}

template <class Particle>
void ParticleLifeCycle<Particle>::drawParticles(const DrawStyle& style)
{
    Render::RenderDeviceInterface* device = Render::device;
    particleTexture->Bind(0, 0);
    const Color c = device->GetColor();
    // A singleQuadsUpTo of 0 turns direct drawing off, and everything goes through the buffer.
    const bool single = style.singleQuadsUpTo > 0 && particleList.size() <= style.singleQuadsUpTo;
    VertexBufferIndexed* buffer = single ? nullptr : QuadBuffer(particleList.size());
    if (!single && !buffer)
        return;
    int quads = 0;
    for (Particle& particle : particleList)
    {
        if (particle.age < 0.0f || !particle.alive)
            continue;
        const std::array<float, BlockCount> v = valuesOf(particle);
        const Color colour(Channel(v[Red], c.red), Channel(v[Green], c.green), Channel(v[Blue], c.blue),
                           Channel(v[Alpha], c.alpha, style.alphaFactor ? alphaFactor : 1.0f));
        if (linkedParticles)
        {
            // Linked particles follow the emitter, so their origin is replaced at each draw.
            particle.originX = emitterX;
            particle.originY = emitterY;
        }
        float e = 0.0f;
        if (orientParticles)
        {
            if (isVelocity)
                e = v[Spin] + particle.direction;
            else
            {
                const FPoint g = style.gradientsFromValues ? FPoint(v[X], v[Y]) : gradientOf(particle, particle.age / particle.life);
                e = math::angleBetween(math::Vector3(1.0f, 0.0f, 0.0f), math::Vector3(g.x, -g.y, 0.0f));
            }
        }
        const FPoint centre = centreOf(particle, particle.originX, particle.originY, v[X], v[Y]);
        // Size is the width; the height differs from it only with non-proportional scaling.
        const float hh = isScaledNonproportional ? v[YSize] : v[Size];
        math::Vector3 p[4];
        FRect uv;
        quadCorners(centre.x, centre.y, v[Size], hh, v[Angle] + e, particle.frame, style.hotPoint, p, uv);
        if (single)
        {
            const std::uint32_t argb = colour.toARGB();
            device->DrawQuadUV4(p[0], p[1], p[2], p[3], argb, argb, argb, argb, uv.xStart, uv.yStart, uv.xEnd, uv.yStart,
                                uv.xStart, uv.yEnd, uv.xEnd, uv.yEnd);
        }
        else
            buffer->setQuadCorners(quads++, p[0], p[1], p[2], p[3], colour, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    }
    DrawQuads(buffer, quads);
}

template class ParticleLifeCycle<ParticleVer1>;
template class ParticleLifeCycle<CurveParticle>;
