#pragma once
// The third generation of particle system: the settings, parameter blocks and binary record of
// version 2 without the hot point, plus nested systems: a "ParticleSystem" element may hold further
// "ParticleSystem" elements, and every particle of the outer system then carries its own copies of
// them, emitting from the particle's place. Effect files never carry it (their loaders accept
// versions 1 and 2); the version factory makes it for version 3.
//
// A system finishes once it is dying (Finish, or its dead-count time) and every particle is dead
// with its nested systems finished; a particle's death finishes its nested systems.
//
// Loading may run on the resource-loader thread; everything else belongs to the main thread.
#include "Effects/ParticleBlocks.h"
#include "Effects/ParticleSystemBase.h"

#include <memory>
#include <string>
#include <vector>

class ParticleSystemVer3 : public ParticleSystemBase
{
public:
    // Levels of systems, the outer one included; deeper nesting is refused (every level multiplies
    // the particles by up to 300).
    static constexpr int kMaxNesting = 2;

    enum State
    {
        Waiting = 0,
        Emitting = 1,
        Dying = 2,
        Finished = 3
    };

    struct Particle : CurveParticle
    {
        float curveTime = 0.0f; // age / life, advanced step by step, evaluated up to 1
        bool dead = false;
        std::vector<std::unique_ptr<AbstractParticleSystem>> nested;

        Particle() = default;
        Particle(const Particle& other);
        Particle& operator=(const Particle& other);
        Particle(Particle&&) = default;
        Particle& operator=(Particle&&) = default;
    };

    ParticleSystemVer3();
    ~ParticleSystemVer3() override;

    AbstractParticleSystem* Clone() override;
    void Upload() override;
    void Release() override;
    bool LoadXml(const TiXmlElement* element) override;
    bool LoadBinary(BinaryReader& reader) override;
    // Appends a "ParticleSystem" element, with the nested systems inside it.
    void SaveXml(TiXmlElement* parent) override;
    void SaveBinary(BinaryWriter& writer) override;
    void Reset() override;
    void Update(float dt) override;
    void Draw() override;
    void DrawBatched() override { Draw(); }
    bool IsFinished() override { return state == Finished; }
    void Finish() override;
    void ShiftKeyRange(const std::string& blockName, int keyIndex, float value) override;

    ParticleBlocks blocks;
    // The nested templates, in file order; every particle gets clones of them.
    std::vector<std::unique_ptr<AbstractParticleSystem>> nested;

    // --- Run-time state (read by tests)
    int getState() const { return state; }
    const std::vector<Particle>& particles() const { return particleList; }

private:
    ParticleSystemVer3(const ParticleSystemVer3& other);

    bool loadXml(const TiXmlElement* element, int depth);
    // A drawn life of at least the shortest one.
    float drawPositiveLife() const;
    void emit(Particle& particle, int index, int count);
    void step(Particle& particle, float dt);
    void stepNested(Particle& particle, float dt);
    FPoint centreOf(const Particle& particle) const;
    bool isDone(const Particle& particle) const;
    void drawQuads();

    int state = Waiting;
    std::vector<Particle> particleList;
};
