#pragma once
// One effect: an ordered set of particle systems placed at one position. The effects library keeps
// one per name as a template that is never drawn; everything seen on screen is a copy made by an
// effects container, owned by the effect observer, which advances it while it is drawn and deletes
// it once it has finished.
//
// Scripts see a running copy as the object "Effect" (no members); their handle expires with it.
#include "Lua/Binding.h"
#include "math/FPoint.h"

#include <string>
#include <vector>

class AbstractParticleSystem;
class BinaryReader;
class TiXmlElement;

class ParticleEffect : public Lua::WeakLinked
{
public:
    ParticleEffect();
    explicit ParticleEffect(const std::string& group);
    // Copies the settings and clones every system in order.
    ParticleEffect(const ParticleEffect& other);
    ParticleEffect& operator=(const ParticleEffect& other);
    virtual ~ParticleEffect();

    virtual void Update(float dt);
    virtual void Draw();

    // Reads the element's "name" and one system of the version per "ParticleSystem" child.
    void LoadXml(const TiXmlElement* element, unsigned char version);
    // The same with the version of the file the library is reading.
    void LoadXml(const TiXmlElement* element);
    // int32 count, then that many systems of the library's current version. False when a record
    // is damaged or the data ends early (the systems read so far stay).
    bool LoadBinary(BinaryReader& reader);

    void SetPosition(const FPoint& position);
    // Time 0, not finished; every system placed and restarted; then one update of 0 seconds (which
    // a paused effect skips).
    void Reset();
    // Every system stops emitting; living particles die out.
    void Finish();
    bool IsEndless() const;
    void SetAlpha(float alpha);
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    void Upload();
    void Release();

    // The resource group particle systems acquire their textures in while files are read.
    static void SetCurrentGroup(const std::string& group);

    const std::vector<AbstractParticleSystem*>& getSystems() const { return systems; }
    // Takes ownership; the system is updated and drawn after those already held.
    void addSystem(AbstractParticleSystem* system);

    float x = 0.0f;
    float y = 0.0f;
    float time = 0.0f;
    bool finished = false;
    std::string name;
    std::string group = "Common";
    bool paused = false;

private:
    void clear();
    void cloneSystems(const ParticleEffect& other);

    std::vector<AbstractParticleSystem*> systems;
};
