/*
 * Runs particles along parameter curves drawn at their birth, and lets a particle carry its own
 * nested particle systems, so that it works as a moving emitter. Loading fills the blocks and a
 * list of nested templates. Reset staggers the births by giving the particles negative ages;
 * Update ages them, calls emit for those whose time has come, and steps their curves and their
 * clones of the templates. A clone has an empty particle list, so it needs a Reset before it can
 * emit. The state decides what happens at the end of a life: rebirth while emitting, death while
 * dying.
 */
#include "Effects/ParticleSystemVer3.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Render/VertexBufferIndexed.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

#include <algorithm>
#include <cmath>

namespace {

// The mask emitter, no hot point; frames counted whether the system is animated or not.
constexpr ParticleSystemBase::Traits kTraits{false, true, false, false};

// In record order; unlike version 2, x and y spread by 100, and size, ySize and fps have removals.
constexpr BlockDefault kVer3Blocks[ParticleSystemBase::BlockCount] = {
    {1.0f, 0.0f, 100.0f, 0.0f},      {1.0f, 0.0f, 100.0f, 0.0f},   {1.0f, 0.0f, 0.0f, 1.0f},     // x, y, size
    {ParticleSystemBase::kDegToRad, 0.0f, 0.0f, 0.0f},                                              // angle
    {1.0f, 0.0f, 0.0f, 0.0f},        {ParticleSystemBase::kDegToRad, 0.0f, 0.0f, 0.0f},           // v, spin
    {1.0f, 255.0f, 0.0f, 0.0f},      {1.0f, 255.0f, 0.0f, 0.0f},   {1.0f, 255.0f, 0.0f, 0.0f},   // red, green, blue
    {1.0f, 255.0f, 0.0f, 0.0f},      {1.0f, 0.0f, 0.0f, 5.0f},     {1.0f, 0.0f, 0.0f, 1.0f},     // alpha, fps, ySize
};

} // namespace

ParticleSystemVer3::Particle::Particle(const Particle& other)
    : CurveParticle(other), curveTime(other.curveTime), dead(other.dead)
{
    // The unique_ptr list rules out a default copy, so the nested systems are cloned; their
    // running particles are not carried over.
    for (const auto& system : other.nested)
        nested.emplace_back(system->Clone());
}

ParticleSystemVer3::Particle& ParticleSystemVer3::Particle::operator=(const Particle& other)
{
    if (this != &other)
    {
        // The clones are made in a local first, so a failure while cloning leaves this particle as
        // it was. The move assignment then takes them over without calling this operator again.
        Particle copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ParticleSystemVer3::ParticleSystemVer3() : ParticleSystemBase(3, kTraits)
{
    numOfParticles = 10;
    SetUpBlocks(blocks, kVer3Blocks);
}

// A clone has the settings, blocks and (shared) textures, its own copies of the nested templates,
// and no particles: it waits until reset.
ParticleSystemVer3::ParticleSystemVer3(const ParticleSystemVer3& other) : ParticleSystemBase(other), blocks(other.blocks)
{
    // The base copy brings the other system's clock along, so it is set back. state and
    // particleList are not in the initialiser list and so take their defaults, Waiting and empty.
    time = 0.0f;
    for (const auto& system : other.nested)
        nested.emplace_back(system->Clone());
}

ParticleSystemVer3::~ParticleSystemVer3() = default;

// The caller owns the result; the callers in this file put it straight into a unique_ptr.
AbstractParticleSystem* ParticleSystemVer3::Clone()
{
    return new ParticleSystemVer3(*this);
}

void ParticleSystemVer3::Upload()
{
    ParticleSystemBase::Upload();
    // Only the templates are visited, not the clones that particles already hold.
    for (const auto& system : nested)
        system->Upload();
}

void ParticleSystemVer3::Release()
{
    ParticleSystemBase::Release();
    for (const auto& system : nested)
        system->Release();
}

// --- Records -----------------------------------------------------------------------------------

bool ParticleSystemVer3::LoadXml(const TiXmlElement* element)
{
    return loadXml(element, 0);
}

bool ParticleSystemVer3::loadXml(const TiXmlElement* element, int depth)
{
    if (element == nullptr)
        return false;
    for (const TiXmlElement* child = element->FirstChildElement("ParticleSystem"); child;
         child = child->NextSiblingElement("ParticleSystem"))
    {
        // The outermost system has depth 0. With kMaxNesting 2, its children load at depth 1, but
        // their children would be at depth 2 and are left out with one log entry.
        if (depth + 1 >= kMaxNesting)
        {
            std::string outer;
            ReadXmlStringAttribute(element, "name", outer);
            logError("Particles", "The particle system \"" + outer + "\" nests systems more than " +
                                      std::to_string(kMaxNesting) + " levels deep; the deeper ones are left out.");
            break;
        }
        auto system = std::make_unique<ParticleSystemVer3>();
        system->group = group;
        system->loadXml(child, depth + 1);
        nested.push_back(std::move(system));
    }
    // Blocks by position, not by name.
    int filled = 0;
    // At most BlockCount "Param" elements are used and further ones are ignored. With fewer, the
    // remaining blocks keep the defaults from the constructor.
    for (const TiXmlElement* param = element->FirstChildElement("Param"); param && filled < BlockCount;
         param = param->NextSiblingElement("Param"))
        blocks[std::size_t(filled++)].LoadXml(param);
    readSettingsXml(element);
    finishLoading();
    return true;
}

// Nested systems are not part of the binary record.
bool ParticleSystemVer3::LoadBinary(BinaryReader& reader)
{
    // Settings come before blocks, the order in which SaveBinary writes them. finishLoading runs
    // only when both were read and the reader is still good.
    if (!readSettingsBinary(reader) || !ReadBlocksBinary(blocks, reader) || !reader.isOk())
        return refuseRecord();
    finishLoading();
    return true;
}

void ParticleSystemVer3::SaveXml(TiXmlElement* parent)
{
    TiXmlElement element("ParticleSystem");
    writeSettingsXml(element);
    WriteBlocksXml(blocks, element);
    // The nested systems go into the local element before it is inserted, because InsertEndChild
    // adds a copy and later additions would not reach the parent.
    for (const auto& system : nested)
        system->SaveXml(&element);
    parent->InsertEndChild(element);
}

void ParticleSystemVer3::SaveBinary(BinaryWriter& writer)
{
    writeSettingsBinary(writer);
    WriteBlocksBinary(blocks, writer);
}

void ParticleSystemVer3::ShiftKeyRange(const std::string& blockName, int keyIndex, float value)
{
    ShiftBlockKeyRange(blocks, blockName, keyIndex, value);
}

// --- Running -----------------------------------------------------------------------------------

float ParticleSystemVer3::drawPositiveLife() const
{
    // The life is a divisor in step and in the fmod calls, so it must not come out as zero.
    return std::max(drawLife(), kMinLife);
}

// Starts the system afresh. resize keeps particles of an earlier run together with their nested
// clones, so the fields below are written anew for old and new particles alike.
void ParticleSystemVer3::Reset()
{
    const int n = restart();
    state = Waiting;
    particleList.resize(std::size_t(n));
    const int lastFrame = lastFrameOfTexture();
    for (int i = 0; i < n; ++i)
    {
        Particle& particle = particleList[std::size_t(i)];
        // A negative age is the wait until birth. With equal spacing, startTime 2 and 4 particles,
        // the ages are 0, -0.5, -1 and -1.5; otherwise the wait is random within startTime.
        particle.age = isEqualCreateTime ? -(startTime * float(i) / float(n)) : -math::RandomFloatRange(0.0f, startTime);
        particle.life = drawPositiveLife();
        particle.frame = 0;
        particle.frameAccumulator = 0.0f;
        particle.alive = particle.dead = false;
        particle.lastFrame = lastFrame;
    }
    if (bornTime < 0.0f)
    {
        // Run ahead: the system has been emitting for -bornTime seconds already.
        state = Emitting;
        for (int i = 0; i < n; ++i)
        {
            Particle& particle = particleList[std::size_t(i)];
            // Subtracting the negative bornTime adds the time already run. With bornTime -3, an
            // age of -0.5 becomes 2.5; for a life of 2 the particle is then 0.5 into its second
            // life, and step brings curveTime to 0.25. An age still below zero goes on waiting for
            // Update.
            particle.age -= bornTime;
            if (particle.age < 0.0f)
                continue;
            const float age = std::fmod(particle.age, particle.life);
            emit(particle, i, n);
            particle.age = age;
            step(particle, age);
        }
    }
}

// Starts a new life, for a first birth and a rebirth alike. The caller looks after age and life;
// curveTime restarts here, so a caller that begins inside a life has to step the particle
// afterwards.
void ParticleSystemVer3::emit(Particle& particle, int index, int count)
{
    particle.alive = true;
    particle.dead = false;
    particle.curveTime = 0.0f;
    particle.originX = emitterX;
    particle.originY = emitterY;
    // Unlike the earlier versions, every birth point is turned (the point's too), and the shape
    // adds nothing to the direction, which counts only in velocity mode.
    BirthPoint point = drawBirthPoint();
    const float o = emitterOrientation;
    Turn(o, point.x, point.y);
    particle.offsetX = point.x;
    particle.offsetY = point.y;
    particle.travelX = particle.travelY = 0.0f;
    // Every key is drawn, even of a constant band: the curve advances step by step over [0, 1].
    DrawCurves(particle, blocks, false);
    particle.direction = isVelocity ? drawDirection(o, index, count) : o;
    // The particle's own copies of the nested systems, started afresh at its place.
    if (particle.nested.size() != nested.size())
    {
        // Clones are made when their number differs from that of the templates, normally at the
        // first birth. Later births keep them and only reset them, which ends whatever they were
        // still showing from the previous life.
        particle.nested.clear();
        for (const auto& system : nested)
            particle.nested.emplace_back(system->Clone());
    }
    const FPoint centre = centreOf(particle);
    for (const auto& system : particle.nested)
    {
        // The place is set before Reset because a nested system with a negative bornTime already
        // emits during Reset.
        system->SetPosition(centre.x, centre.y);
        system->Reset();
    }
}

FPoint ParticleSystemVer3::centreOf(const Particle& particle) const
{
    // Linked particles move along with the emitter; the others stay around the place where the
    // emitter was at their birth.
    const float originX = linkedParticles ? emitterX : particle.originX;
    const float originY = linkedParticles ? emitterY : particle.originY;
    return ParticleSystemBase::centreOf(particle, originX, originY, particle.value[X], particle.value[Y]);
}

void ParticleSystemVer3::Update(float dt)
{
    if (state == Finished)
        return;
    time += dt;
    if (state == Waiting)
    {
        if (time < bornTime)
            return;
        state = Emitting;
        // For example, with bornTime 1 and a step of 0.3 that takes time from 0.9 to 1.2, the
        // particles age by 0.2 only.
        dt = time - bornTime; // only the part after the birth time counts
    }
    const int n = int(particleList.size());
    for (int i = 0; i < n; ++i)
    {
        Particle& particle = particleList[std::size_t(i)];
        growOlder(particle, dt);
        if (!particle.alive && !particle.dead && particle.age >= 0.0f)
        {
            // While dying nothing more is born: a particle still waiting for its birth is done.
            if (state == Dying)
                particle.dead = true;
            else
            {
                const float age = particle.age;
                emit(particle, i, n);
                particle.age = age;
            }
        }
        if (particle.alive && particle.age >= particle.life)
        {
            if (state == Dying)
            {
                particle.alive = false;
                particle.dead = true;
                for (const auto& system : particle.nested)
                    system->Finish();
            }
            else
            {
                // The time past the end is carried into the next life. At age 2.3 of a life of 2,
                // over is 0.3; if the new life is only 0.2, the age is held at 0.1998 so that it
                // does not start out already expired. fmod drops whole lives skipped by a long
                // step, so one update causes at most one rebirth.
                const float over = std::fmod(particle.age - particle.life, particle.life);
                particle.life = drawPositiveLife();
                particle.age = std::min(over, particle.life * 0.999f);
                emit(particle, i, n);
            }
        }
        // A dead particle's nested systems still need time to run out, since isDone waits for
        // them.
        if (particle.alive)
            step(particle, dt);
        else if (particle.dead)
            stepNested(particle, dt);
    }
    // Tested after the loop, so particles that ended their life in this update were still reborn;
    // dying takes effect from the next one.
    if (needStartDeadCounter && time >= deadCountTime && state == Emitting)
        state = Dying;
    // An empty system has no particle to wait for and finishes without passing through Dying.
    if (n == 0 || (state == Dying && std::all_of(particleList.begin(), particleList.end(),
                                                 [this](const Particle& p) { return isDone(p); })))
        state = Finished;
}

bool ParticleSystemVer3::isDone(const Particle& particle) const
{
    if (!particle.dead)
        return false;
    for (const auto& system : particle.nested)
        if (!system->IsFinished())
            return false;
    return true;
}

void ParticleSystemVer3::step(Particle& particle, float dt)
{
    // A step of 0.1 in a life of 4 adds 0.025. The sum can pass 1 in the last step, hence the
    // limit on the value handed to the curves. The nested systems follow last because they take
    // their place and colour from the values just stepped.
    particle.curveTime += dt / particle.life;
    StepCurves(particle, std::min(particle.curveTime, 1.0f), dt, isVelocity);
    stepNested(particle, dt);
}

void ParticleSystemVer3::stepNested(Particle& particle, float dt)
{
    if (particle.nested.empty())
        return;
    const FPoint centre = centreOf(particle);
    // Colour values run to 255 and the nested systems take factors, so 127.5 becomes 0.5.
    const float r = particle.value[Red] / 255.0f, g = particle.value[Green] / 255.0f;
    const float b = particle.value[Blue] / 255.0f, a = particle.value[Alpha] / 255.0f;
    for (const auto& system : particle.nested)
    {
        system->SetPosition(centre.x, centre.y);
        // Linked inner systems, and those of another type, get the colour through SetColor
        // instead; in this class drawQuads applies those factors while drawing, so they tint
        // living particles at once.
        auto* inner = dynamic_cast<ParticleSystemVer3*>(system.get());
        if (inner && !inner->linkedParticles)
        {
            // The particle's colour becomes the unit of the inner colour blocks (set, not multiplied
            // in again at every step, which would fade the inner particles to black).
            inner->blocks[Red].unit = r;
            inner->blocks[Green].unit = g;
            inner->blocks[Blue].unit = b;
            inner->blocks[Alpha].unit = a;
        }
        else
        {
            system->SetColor(r, g, b);
            system->SetAlpha(a);
        }
        system->Update(dt);
    }
}

void ParticleSystemVer3::Finish()
{
    // A waiting system has nothing alive and can end at once. Otherwise Update has to go on being
    // called until the last particles have run out.
    state = state == Waiting ? Finished : Dying;
}

// --- Drawing -----------------------------------------------------------------------------------

void ParticleSystemVer3::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (state == Waiting || state == Finished || !device)
        return;
    const int previous = device->GetBlendMode();
    device->SetBlendMode(additive ? Render::BLEND_ADD : Render::BLEND_ALPHA);
    // With nested templates the particles draw no quads of their own and only place their nested
    // systems.
    if (nested.empty())
        drawQuads();
    else
        for (Particle& particle : particleList)
            if (particle.alive)
            {
                const FPoint centre = centreOf(particle);
                for (const auto& system : particle.nested)
                {
                    // Placed again here because linked particles follow the emitter, which may
                    // have moved since the last Update.
                    system->SetPosition(centre.x, centre.y);
                    system->Draw();
                }
            }
    device->SetBlendMode(previous);
}

// Every quad goes into the shared buffer; the colour factors of SetColor tint it (version 3 only).
void ParticleSystemVer3::drawQuads()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!particleTexture || !Render::quadBatchBuffer())
        return;
    particleTexture->Bind(0, 0);
    const Color c = device->GetColor();
    // The buffer is requested for the whole list, while quads counts the living particles only.
    // They are packed without gaps: with 5 particles of which 2 are not alive, slots 0 to 2 are
    // filled and 3 quads drawn.
    VertexBufferIndexed* buffer = QuadBuffer(particleList.size());
    int quads = 0;
    for (const Particle& particle : particleList)
    {
        if (!particle.alive)
            continue;
        const auto& v = particle.value;
        const Color colour(Channel(v[Red] * colourR, c.red), Channel(v[Green] * colourG, c.green),
                           Channel(v[Blue] * colourB, c.blue), Channel(v[Alpha], c.alpha, alphaFactor));
        const FPoint centre = centreOf(particle);
        // Without nonproportional scaling, Size serves for both directions and the YSize curve has
        // no effect.
        const float hh = isScaledNonproportional ? v[YSize] : v[Size];
        math::Vector3 q[4];
        FRect uv;
        quadCorners(centre.x, centre.y, v[Size], hh, v[Angle], particle.frame, false, q, uv);
        buffer->setQuadCorners(quads++, q[0], q[1], q[2], q[3], colour, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    }
    DrawQuads(buffer, quads);
}
