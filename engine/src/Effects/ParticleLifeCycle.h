#pragma once
// The life cycle that versions 1 and 2 share (version 3 has its own, with states and nested
// systems): after Reset the system waits until its time reaches the birth time; then each particle
// is born after its own delay, lives a drawn life and is emitted again when it ends, until the
// system stops emitting (Finish, or the dead-count time) and its last particle has died.
//
// A particle is born on the emitter shape with fresh values; the version draws and steps the
// values, of its own kind. The two versions also draw their particles alike, but for the
// differences a DrawStyle names.
//
// Instantiated for the particles of versions 1 and 2 only (ParticleLifeCycle.cpp).
#include "Effects/ParticleSystemBase.h"

#include <array>
#include <vector>

template <class Particle>
class ParticleLifeCycle : public ParticleSystemBase
{
public:
    void Reset() override;
    void Update(float dt) override;
    bool IsFinished() override { return finished; }
    void Finish() override;

    // --- Run-time state (read by tests and the effect)
    const std::vector<Particle>& particles() const { return particleList; }
    bool isWaiting() const { return waiting; }
    bool isEmitting() const { return emitting; }
    bool isDying() const { return dying; }

protected:
    using ParticleSystemBase::ParticleSystemBase;
    ParticleLifeCycle(const ParticleLifeCycle&) = default;

    // Before a particle's first emission after a reset.
    virtual void prepare(Particle&) {}
    // The particle's fresh values, drawn in the order of DrawParticleValues.
    virtual void drawValues(Particle& particle) = 0;
    // One step of its values at normalised age t (StepParticleValues' order).
    virtual void stepValues(Particle& particle, float t, float dt) = 0;
    // Its current values, in block order.
    virtual std::array<float, BlockCount> valuesOf(const Particle& particle) const = 0;
    // The slopes of its x and y values at normalised age t: which way a curve-mode particle moves.
    virtual FPoint gradientOf(const Particle& particle, float t) const = 0;

    // How a drawing operation draws the particles.
    struct DrawStyle
    {
        bool alphaFactor = true;          // the alpha channel takes the alpha factor
        bool gradientsFromValues = false; // orientation from the x and y values, not their slopes
        bool hotPoint = false;            // the quad is moved onto the hot point
        std::size_t singleQuadsUpTo = 0;  // up to this many particles are drawn quad by quad
    };
    // Every living, born particle as a tinted, turned quad: one by one or through the shared
    // quad buffer. A linked particle's origin follows the emitter.
    void drawParticles(const DrawStyle& style);

    std::vector<Particle> particleList;
    bool waiting = true;
    bool finished = false;
    bool emitting = true;
    bool dying = false;
    int deadCount = 0;

private:
    void emit(Particle& particle, int index, int count);
};

