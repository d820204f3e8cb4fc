/*
 * Groups particle systems into one effect that owns them, and passes loading, placement, updating
 * and drawing on to each in order. Copying clones the systems, so a copy runs independently of its
 * template. The position is stored here and reaches the systems in Reset and Draw; Update moves
 * time on and sets finished once all systems report that they are done.
 */
#include "Effects/ParticleEffect.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Effects/AbstractParticleSystem.h"
#include "Effects/EffectsLibrary.h"
#include "Xml/TinyXml.h"

ParticleEffect::ParticleEffect() = default;

ParticleEffect::ParticleEffect(const std::string& group) : group(group) {}

ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Lua::WeakLinked(other), x(other.x), y(other.y), time(other.time), finished(other.finished), name(other.name),
      group(other.group), paused(other.paused)
{
    cloneSystems(other);
}

ParticleEffect& ParticleEffect::operator=(const ParticleEffect& other)
{
    // Without this test, clear would delete the very systems that are about to be cloned. The
    // Lua::WeakLinked base is not assigned, so this object keeps its own link.
    if (this == &other)
        return *this;
    clear();
    x = other.x;
    y = other.y;
    time = other.time;
    finished = other.finished;
    name = other.name;
    group = other.group;
    paused = other.paused;
    cloneSystems(other);
    return *this;
}

ParticleEffect::~ParticleEffect() { clear(); }

void ParticleEffect::clear()
{
    for (AbstractParticleSystem* system : systems)
        delete system;
    // Assignment goes on to use the vector, so the deleted pointers must not stay in it.
    systems.clear();
}

void ParticleEffect::cloneSystems(const ParticleEffect& other)
{
    // Clones are appended, so the list has to be empty beforehand, as it is in a new object or
    // after clear.
    systems.reserve(other.systems.size());
    for (AbstractParticleSystem* system : other.systems)
        systems.push_back(system->Clone());
}

void ParticleEffect::addSystem(AbstractParticleSystem* system)
{
    if (system)
        systems.push_back(system);
}

void ParticleEffect::LoadXml(const TiXmlElement* element, unsigned char version)
{
    if (!element)
        return;
    ReadXmlStringAttribute(element, "name", name);
    for (const TiXmlElement* child = element->FirstChildElement("ParticleSystem"); child;
         child = child->NextSiblingElement("ParticleSystem"))
    {
        AbstractParticleSystem* system = CreateParticleSystem(version);
        if (!system)
        {
            logError("Effects", "The effect \"" + name + "\" asks for particle systems of the unknown version " +
                                    std::to_string(int(version)) + ".");
            // The version is the same for every child, so trying the remaining ones would be
            // pointless.
            return;
        }
        system->LoadXml(child);
        systems.push_back(system);
    }
}

void ParticleEffect::LoadXml(const TiXmlElement* element)
{
    LoadXml(element, EffectsLibrary::currentVersion());
}

bool ParticleEffect::LoadBinary(BinaryReader& reader)
{
    const int count = reader.readInt32();
    // Valid only while the library is reading this file: readBinary stores the version before it
    // calls here.
    const unsigned char version = EffectsLibrary::currentVersion();
    for (int i = 0; i < count && reader.isOk(); ++i)
    {
        AbstractParticleSystem* system = CreateParticleSystem(version);
        if (!system)
            return false;
        if (!system->LoadBinary(reader))
        {
            // The failed system is not in the list yet, so it must be deleted here; those read
            // earlier belong to the effect and go with it.
            delete system;
            return false;
        }
        systems.push_back(system);
    }
    return reader.isOk();
}

void ParticleEffect::SetPosition(const FPoint& position)
{
    x = position.x;
    y = position.y;
}

void ParticleEffect::Reset()
{
    time = 0.0f;
    finished = false;
    for (AbstractParticleSystem* system : systems)
    {
        // The position has to be in place first, because a system restarts its particles in Reset.
        system->SetPosition(x, y);
        system->Reset();
    }
    Update(0.0f);
}

void ParticleEffect::Update(float dt)
{
    // A paused effect keeps its time and its particles as they are, but Draw still shows them.
    if (paused)
        return;
    time += dt;
    // Starting from true means an effect without systems finishes at its first update that is not
    // paused.
    bool allFinished = true;
    for (AbstractParticleSystem* system : systems)
    {
        // The update stands apart from the && below, whose short circuit would otherwise skip
        // systems after an unfinished one.
        system->Update(dt);
        allFinished = allFinished && system->IsFinished();
    }
    if (allFinished)
        finished = true;
}

void ParticleEffect::Draw()
{
    for (AbstractParticleSystem* system : systems)
    {
        // A move made through SetPosition gets to the systems here, so particles emitted in an
        // Update before the next Draw still use the earlier position.
        system->SetPosition(x, y);
        system->Draw();
    }
}

void ParticleEffect::Finish()
{
    for (AbstractParticleSystem* system : systems)
        system->Finish();
}

bool ParticleEffect::IsEndless() const
{
    // One endless system is enough; an effect without systems is not endless.
    for (AbstractParticleSystem* system : systems)
        if (system->IsEndless())
            return true;
    return false;
}

void ParticleEffect::SetAlpha(float alpha)
{
    for (AbstractParticleSystem* system : systems)
        system->SetAlpha(alpha);
}

void ParticleEffect::Upload()
{
    for (AbstractParticleSystem* system : systems)
        system->Upload();
}

void ParticleEffect::Release()
{
    for (AbstractParticleSystem* system : systems)
        system->Release();
}

void ParticleEffect::SetCurrentGroup(const std::string& group)
{
    EffectsLibrary::setCurrentGroup(group);
}
