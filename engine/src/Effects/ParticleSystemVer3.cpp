#include "Effects/ParticleSystemVer3.h"

#include "Core/App/Application.h"
#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Render/VertexBufferIndexed.h"
#include "Xml/TinyXml.h"
#include "math/IRect.h"
#include "math/Random.h"
#include "math/Vector3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kPi = 3.1415927f;

struct BlockSetup
{
    const char* name;
    float unit;
    float value;
    float spread;
    float removal;
};

constexpr BlockSetup kBlocks[ParticleSystemVer3::BlockCount] = {
    {"x", 1.0f, 0.0f, 100.0f, 0.0f},       {"y", 1.0f, 0.0f, 100.0f, 0.0f},     {"size", 1.0f, 0.0f, 0.0f, 1.0f},
    {"angle", kDegToRad, 0.0f, 0.0f, 0.0f}, {"v", 1.0f, 0.0f, 0.0f, 0.0f},      {"spin", kDegToRad, 0.0f, 0.0f, 0.0f},
    {"red", 1.0f, 255.0f, 0.0f, 0.0f},     {"green", 1.0f, 255.0f, 0.0f, 0.0f}, {"blue", 1.0f, 255.0f, 0.0f, 0.0f},
    {"alpha", 1.0f, 255.0f, 0.0f, 0.0f},   {"fps", 1.0f, 0.0f, 0.0f, 5.0f},     {"ySize", 1.0f, 0.0f, 0.0f, 1.0f},
};

bool readBool(const TiXmlElement* element, const char* name, bool& out)
{
    std::string text;
    if (!ReadXmlStringAttribute(element, name, text))
        return false;
    out = ParseBool(text.c_str());
    return true;
}

void readDegrees(const TiXmlElement* element, const char* name, float& radians)
{
    float degrees = 0.0f;
    if (ReadXmlFloatAttribute(element, name, degrees))
        radians = degrees * kDegToRad;
}

void readByte(const TiXmlElement* element, const char* name, std::uint8_t& out)
{
    int value = out;
    if (ReadXmlIntAttribute(element, name, value))
        out = std::uint8_t(value & 0xFF);
}

void rotate(float angle, float& x, float& y)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float rx = x * c - y * s;
    y = x * s + y * c;
    x = rx;
}

std::uint8_t channel(float value, int deviceChannel, float factor = 1.0f)
{
    const float v = value * float(deviceChannel) / 255.0f * factor;
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : std::uint8_t(v);
}

int truncatedDegrees(float radians)
{
    const float degrees = radians / kDegToRad;
    if (!std::isfinite(degrees))
        return 0;
    return int(std::clamp(degrees, -2147483520.0f, 2147483520.0f));
}

} // namespace

const char* ParticleSystemVer3::BlockName(int block)
{
    return block >= 0 && block < BlockCount ? kBlocks[block].name : "";
}

ParticleSystemVer3::Particle::Particle(const Particle& other)
    : life(other.life), age(other.age), curveTime(other.curveTime), offsetX(other.offsetX), offsetY(other.offsetY),
      originX(other.originX), originY(other.originY), travelX(other.travelX), travelY(other.travelY),
      direction(other.direction), alive(other.alive), dead(other.dead), frame(other.frame), lastFrame(other.lastFrame),
      previousFps(other.previousFps), frameAccumulator(other.frameAccumulator), value(other.value), curve(other.curve)
{
    for (const auto& system : other.nested)
        nested.emplace_back(system->Clone());
}

ParticleSystemVer3::Particle& ParticleSystemVer3::Particle::operator=(const Particle& other)
{
    if (this != &other)
    {
        Particle copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ParticleSystemVer3::ParticleSystemVer3() : AbstractParticleSystem(3)
{
    for (int b = 0; b < BlockCount; ++b)
    {
        ParticleParam& block = blocks[std::size_t(b)];
        block.name = kBlocks[b].name;
        block.unit = kBlocks[b].unit;
        block.removal = kBlocks[b].removal;
        block.SetDefault(kBlocks[b].value, kBlocks[b].spread);
    }
}

// A clone has the settings, blocks and (shared) textures, its own copies of the nested templates,
// and no particles: it waits until reset.
ParticleSystemVer3::ParticleSystemVer3(const ParticleSystemVer3& other)
    : AbstractParticleSystem(other), name(other.name), numOfParticles(other.numOfParticles),
      lifeInitial(other.lifeInitial), lifeVariation(other.lifeVariation), startTime(other.startTime),
      deadCountTime(other.deadCountTime), bornTime(other.bornTime), additive(other.additive),
      linkedParticles(other.linkedParticles), needStartDeadCounter(other.needStartDeadCounter),
      orientParticles(other.orientParticles), isVelocity(other.isVelocity), isEqual(other.isEqual),
      texture(other.texture), emitterType(other.emitterType), emitterMask(other.emitterMask),
      showEmitter(other.showEmitter), emitterAngle(other.emitterAngle), emitterRange(other.emitterRange),
      emitterOrientation(other.emitterOrientation), shapeA(other.shapeA), shapeB(other.shapeB), shapeC(other.shapeC),
      isAnimation(other.isAnimation), frameWidth(other.frameWidth), frameHeight(other.frameHeight),
      isScaledNonproportional(other.isScaledNonproportional), isEqualCreateTime(other.isEqualCreateTime),
      blocks(other.blocks), mask(other.mask), emitterX(other.emitterX), emitterY(other.emitterY),
      alphaFactor(other.alphaFactor), colourR(other.colourR), colourG(other.colourG), colourB(other.colourB),
      particleTexture(other.particleTexture), maskTexture(other.maskTexture)
{
    for (const auto& system : other.nested)
        nested.emplace_back(system->Clone());
}

ParticleSystemVer3::~ParticleSystemVer3() = default;

AbstractParticleSystem* ParticleSystemVer3::Clone()
{
    return new ParticleSystemVer3(*this);
}

// --- Textures ----------------------------------------------------------------------------------

void ParticleSystemVer3::loadTexture()
{
    texture = NormalizeParticleTextureName(texture);
    particleTexture = AcquireParticleTexture(texture, group);
}

void ParticleSystemVer3::loadMask()
{
    emitterMask = NormalizeParticleTextureName(emitterMask);
    maskTexture = AcquireParticleTexture(emitterMask, group);
    if (!emitterMask.empty())
        mask.BuildFromPicture(ParticleTexturePath(emitterMask));
    else
        mask.Build(nullptr, 0, 0, 0, 0);
}

void ParticleSystemVer3::Upload()
{
    if (!texture.empty())
        Core::ResourceManagerImpl::instance().uploadParticleTexture(ParticleTexturePath(texture));
    if (showEmitter && maskTexture)
        maskTexture->loadAndUpload();
    for (const auto& system : nested)
        system->Upload();
}

void ParticleSystemVer3::Release()
{
    if (!texture.empty())
        Core::ResourceManagerImpl::instance().releaseParticleTexture(ParticleTexturePath(texture));
    if (showEmitter && maskTexture)
        maskTexture->Release();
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
    for (const TiXmlElement* param = element->FirstChildElement("Param"); param && filled < BlockCount;
         param = param->NextSiblingElement("Param"))
        blocks[std::size_t(filled++)].LoadXml(param);

    ReadXmlStringAttribute(element, "name", name);
    ReadXmlStringAttribute(element, "texture", texture);
    loadTexture();
    additive = true;
    ReadXmlFloatAttribute(element, "lifeInitial", lifeInitial);
    ReadXmlFloatAttribute(element, "lifeVariation", lifeVariation);
    ReadXmlFloatAttribute(element, "startTime", startTime);
    readBool(element, "needStartDeadCounter", needStartDeadCounter);
    ReadXmlFloatAttribute(element, "deadCountTime", deadCountTime);
    ReadXmlFloatAttribute(element, "bornTime", bornTime);
    readBool(element, "linkedParticles", linkedParticles);
    readBool(element, "additive", additive);
    readBool(element, "orientParticles", orientParticles);
    readBool(element, "isVelocity", isVelocity);
    readBool(element, "isEqual", isEqual);
    std::string type;
    if (ReadXmlStringAttribute(element, "emitterType", type) && EmitterTypeFromWord(type) >= 0)
        emitterType = EmitterTypeFromWord(type);
    if (emitterType == EmitterMaskShape)
    {
        ReadXmlStringAttribute(element, "emitterMask", emitterMask);
        readBool(element, "showEmitter", showEmitter);
        readByte(element, "emitterAlphaMin", mask.alphaMin);
        readByte(element, "emitterAlphaMax", mask.alphaMax);
        float scaleX = mask.scaleX, scaleY = mask.scaleY;
        ReadXmlFloatAttribute(element, "emitterScaleX", scaleX);
        ReadXmlFloatAttribute(element, "emitterScaleY", scaleY);
        mask.setScale(scaleX, scaleY);
        loadMask();
    }
    readDegrees(element, "emitterAngle", emitterAngle);
    readDegrees(element, "emitterRange", emitterRange);
    readDegrees(element, "emitterOrientation", emitterOrientation);
    shapeA = shapeB = shapeC = 0.0f;
    if (emitterType == EmitterEllipse)
    {
        ReadXmlFloatAttribute(element, "ellipseRHor", shapeA);
        ReadXmlFloatAttribute(element, "ellipseRVert", shapeB);
        ReadXmlFloatAttribute(element, "ellipseThickness", shapeC);
    }
    else if (emitterType == EmitterLine)
        ReadXmlFloatAttribute(element, "lineLength", shapeA);
    else if (emitterType == EmitterRect)
    {
        ReadXmlFloatAttribute(element, "rectWidth", shapeA);
        ReadXmlFloatAttribute(element, "rectHeight", shapeB);
    }
    readBool(element, "isAnimation", isAnimation);
    ReadXmlIntAttribute(element, "frameWidth", frameWidth);
    ReadXmlIntAttribute(element, "frameHeight", frameHeight);
    readBool(element, "isScaledNonproportional", isScaledNonproportional);
    readBool(element, "isEqualCreateTime", isEqualCreateTime);
    ReadXmlIntAttribute(element, "numOfParticles", numOfParticles);
    checkFrameSize();
    if (Core::application)
        Core::application->OnLoadingStep();
    return true;
}

void ParticleSystemVer3::checkFrameSize()
{
    if (isAnimation && (frameWidth <= 0 || frameHeight <= 0))
        logError("Particles", "The particle system \"" + name + "\" has an empty animation frame (" +
                                  std::to_string(frameWidth) + " x " + std::to_string(frameHeight) + "); taken as 1 x 1.");
    frameWidth = std::max(frameWidth, 1);
    frameHeight = std::max(frameHeight, 1);
}

bool ParticleSystemVer3::refuseRecord()
{
    logError("Particles", "A binary particle system record" + (name.empty() ? std::string() : " (\"" + name + "\")") +
                              " ends early or is damaged; it is not used.");
    return false;
}

bool ParticleSystemVer3::LoadBinary(BinaryReader& reader)
{
    name = reader.readString();
    numOfParticles = reader.readInt32();
    lifeInitial = reader.readFloat();
    lifeVariation = reader.readFloat();
    startTime = reader.readFloat();
    deadCountTime = reader.readFloat();
    bornTime = reader.readFloat();
    additive = reader.readBool();
    linkedParticles = reader.readBool();
    needStartDeadCounter = reader.readBool();
    orientParticles = reader.readBool();
    isVelocity = reader.readBool();
    isEqual = reader.readBool();
    texture = reader.readString();
    if (!reader.isOk())
        return refuseRecord();
    loadTexture();
    const int type = reader.readInt32();
    emitterType = type >= 0 && type <= EmitterMaskShape ? type : EmitterPoint;
    if (emitterType == EmitterMaskShape)
    {
        emitterMask = reader.readString();
        showEmitter = reader.readBool();
        mask.alphaMin = std::uint8_t(reader.readInt32() & 0xFF);
        mask.alphaMax = std::uint8_t(reader.readInt32() & 0xFF);
        const float scaleX = reader.readFloat();
        const float scaleY = reader.readFloat();
        mask.setScale(scaleX, scaleY);
        if (!reader.isOk())
            return refuseRecord();
        loadMask();
    }
    emitterAngle = float(reader.readInt32()) * kDegToRad;
    emitterRange = float(reader.readInt32()) * kDegToRad;
    emitterOrientation = float(reader.readInt32()) * kDegToRad;
    shapeA = reader.readFloat();
    shapeB = reader.readFloat();
    shapeC = reader.readFloat();
    isAnimation = reader.readBool();
    frameWidth = reader.readInt32();
    frameHeight = reader.readInt32();
    isScaledNonproportional = reader.readBool();
    isEqualCreateTime = reader.readBool();
    for (ParticleParam& block : blocks)
        if (!block.LoadBinary(reader))
            return refuseRecord();
    if (!reader.isOk())
        return refuseRecord();
    checkFrameSize();
    if (Core::application)
        Core::application->OnLoadingStep();
    return true;
}

void ParticleSystemVer3::SaveXml(TiXmlElement* parent)
{
    TiXmlElement element("ParticleSystem");
    element.SetAttribute("name", name.c_str());
    element.SetAttribute("numOfParticles", numOfParticles);
    element.SetAttribute("lifeInitial", FloatToString(lifeInitial).c_str());
    element.SetAttribute("lifeVariation", FloatToString(lifeVariation).c_str());
    element.SetAttribute("startTime", FloatToString(startTime).c_str());
    element.SetAttribute("deadCountTime", FloatToString(deadCountTime).c_str());
    element.SetAttribute("bornTime", FloatToString(bornTime).c_str());
    element.SetAttribute("additive", BoolToText(additive));
    element.SetAttribute("linkedParticles", BoolToText(linkedParticles));
    element.SetAttribute("needStartDeadCounter", BoolToText(needStartDeadCounter));
    element.SetAttribute("orientParticles", BoolToText(orientParticles));
    element.SetAttribute("isVelocity", BoolToText(isVelocity));
    element.SetAttribute("isEqual", BoolToText(isEqual));
    element.SetAttribute("texture", texture.c_str());
    element.SetAttribute("emitterType", EmitterTypeWord(emitterType));
    element.SetAttribute("emitterMask", emitterMask.c_str());
    element.SetAttribute("showEmitter", showEmitter ? 1 : 0);
    element.SetAttribute("emitterAlphaMin", int(mask.alphaMin));
    element.SetAttribute("emitterAlphaMax", int(mask.alphaMax));
    element.SetAttribute("emitterScaleX", FloatToString(mask.scaleX).c_str());
    element.SetAttribute("emitterScaleY", FloatToString(mask.scaleY).c_str());
    element.SetAttribute("emitterAngle", FloatToString(emitterAngle / kDegToRad).c_str());
    element.SetAttribute("emitterRange", FloatToString(emitterRange / kDegToRad).c_str());
    element.SetAttribute("emitterOrientation", FloatToString(emitterOrientation / kDegToRad).c_str());
    for (const char* shape : {"lineLength", "rectWidth", "rectHeight", "ellipseRHor", "ellipseRVert", "ellipseThickness"})
        element.SetAttribute(shape, "0");
    if (emitterType == EmitterLine)
        element.SetAttribute("lineLength", FloatToString(shapeA).c_str());
    else if (emitterType == EmitterRect)
    {
        element.SetAttribute("rectWidth", FloatToString(shapeA).c_str());
        element.SetAttribute("rectHeight", FloatToString(shapeB).c_str());
    }
    else if (emitterType == EmitterEllipse)
    {
        element.SetAttribute("ellipseRHor", FloatToString(shapeA).c_str());
        element.SetAttribute("ellipseRVert", FloatToString(shapeB).c_str());
        element.SetAttribute("ellipseThickness", FloatToString(shapeC).c_str());
    }
    element.SetAttribute("isAnimation", BoolToText(isAnimation));
    element.SetAttribute("frameWidth", frameWidth);
    element.SetAttribute("frameHeight", frameHeight);
    element.SetAttribute("isScaledNonproportional", BoolToText(isScaledNonproportional));
    element.SetAttribute("isEqualCreateTime", BoolToText(isEqualCreateTime));
    for (const ParticleParam& block : blocks)
    {
        TiXmlElement param("Param");
        block.SaveXml(&param);
        element.InsertEndChild(param);
    }
    for (const auto& system : nested)
        system->SaveXml(&element);
    parent->InsertEndChild(element);
}

void ParticleSystemVer3::SaveBinary(BinaryWriter& writer)
{
    writer.writeString(name);
    writer.writeInt32(numOfParticles);
    writer.writeFloat(lifeInitial);
    writer.writeFloat(lifeVariation);
    writer.writeFloat(startTime);
    writer.writeFloat(deadCountTime);
    writer.writeFloat(bornTime);
    writer.writeBool(additive);
    writer.writeBool(linkedParticles);
    writer.writeBool(needStartDeadCounter);
    writer.writeBool(orientParticles);
    writer.writeBool(isVelocity);
    writer.writeBool(isEqual);
    writer.writeString(texture);
    writer.writeInt32(emitterType);
    if (emitterType == EmitterMaskShape)
    {
        writer.writeString(emitterMask);
        writer.writeBool(showEmitter);
        writer.writeInt32(mask.alphaMin);
        writer.writeInt32(mask.alphaMax);
        writer.writeFloat(mask.scaleX);
        writer.writeFloat(mask.scaleY);
    }
    writer.writeInt32(truncatedDegrees(emitterAngle));
    writer.writeInt32(truncatedDegrees(emitterRange));
    writer.writeInt32(truncatedDegrees(emitterOrientation));
    writer.writeFloat(shapeA);
    writer.writeFloat(shapeB);
    writer.writeFloat(shapeC);
    writer.writeBool(isAnimation);
    writer.writeInt32(frameWidth);
    writer.writeInt32(frameHeight);
    writer.writeBool(isScaledNonproportional);
    writer.writeBool(isEqualCreateTime);
    for (const ParticleParam& block : blocks)
        block.SaveBinary(writer);
}

// --- Running -----------------------------------------------------------------------------------

float ParticleSystemVer3::drawLife() const
{
    return std::max(math::RandomFloatRange(lifeInitial - lifeVariation, lifeInitial + lifeVariation), kMinLife);
}

int ParticleSystemVer3::lastFrameOfTexture() const
{
    if (!particleTexture)
        return 0;
    const IRect picture = particleTexture->getBitmapRect();
    const long long frames = (long long)(std::max(picture.width, 0) / frameWidth) *
                             (long long)(std::max(picture.height, 0) / frameHeight);
    return int(std::clamp(frames - 1, 0LL, 1000000LL));
}

void ParticleSystemVer3::Reset()
{
    time = 0.0f;
    state = Waiting;
    numOfParticles = std::clamp(numOfParticles, 0, kMaxParticles);
    particleList.resize(std::size_t(numOfParticles));
    const int n = numOfParticles;
    const int lastFrame = lastFrameOfTexture();
    for (int i = 0; i < n; ++i)
    {
        Particle& particle = particleList[std::size_t(i)];
        particle.age = isEqualCreateTime ? -(startTime * float(i) / float(n)) : -math::RandomFloatRange(0.0f, startTime);
        particle.life = drawLife();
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

void ParticleSystemVer3::emit(Particle& particle, int index, int count)
{
    particle.alive = true;
    particle.dead = false;
    particle.curveTime = 0.0f;
    particle.originX = emitterX;
    particle.originY = emitterY;
    float offsetX = 0.0f, offsetY = 0.0f;
    const float o = emitterOrientation;
    switch (emitterType)
    {
    case EmitterEllipse:
    {
        const float theta = math::RandomFloatRange(0.0f, 2.0f * kPi);
        const float rx = math::RandomFloatRange(shapeA - shapeC / 2.0f, shapeA + shapeC / 2.0f);
        const float ry = math::RandomFloatRange(shapeB - shapeC / 2.0f, shapeB + shapeC / 2.0f);
        offsetX = std::cos(theta) * rx;
        offsetY = std::sin(theta) * ry;
        break;
    }
    case EmitterLine:
        offsetX = math::RandomFloatRange(-shapeA / 2.0f, shapeA / 2.0f);
        break;
    case EmitterRect:
        offsetX = math::RandomFloatRange(-shapeA / 2.0f, shapeA / 2.0f);
        offsetY = math::RandomFloatRange(-shapeB / 2.0f, shapeB / 2.0f);
        break;
    case EmitterMaskShape:
    {
        const FPoint point = mask.Pick(1.0f);
        offsetX = point.x;
        offsetY = point.y;
        break;
    }
    default:
        break;
    }
    rotate(o, offsetX, offsetY);
    particle.offsetX = offsetX;
    particle.offsetY = offsetY;
    particle.travelX = particle.travelY = 0.0f;
    // Every key is drawn, even of a constant band: the curve advances step by step over [0, 1].
    auto draw = [&](int block) {
        particle.value[std::size_t(block)] =
            blocks[std::size_t(block)].MakeCurve(particle.curve[std::size_t(block)], false);
    };
    for (int block : {X, Y, Size, Angle, Red, Green, Blue, Alpha})
        draw(block);
    particle.frameAccumulator = 0.0f;
    draw(Fps);
    particle.frame = 0;
    particle.previousFps = particle.value[Fps];
    for (int block : {YSize, V, Spin})
        draw(block);
    if (isVelocity && isEqual)
        particle.direction = o + emitterAngle - emitterRange / 2.0f + emitterRange * float(index) / float(count);
    else if (isVelocity)
        particle.direction =
            o + math::RandomFloatRange(emitterAngle - emitterRange / 2.0f, emitterAngle + emitterRange / 2.0f);
    else
        particle.direction = o;
    // The particle's own copies of the nested systems, started afresh at its place.
    if (particle.nested.size() != nested.size())
    {
        particle.nested.clear();
        for (const auto& system : nested)
            particle.nested.emplace_back(system->Clone());
    }
    const FPoint centre = centreOf(particle);
    for (const auto& system : particle.nested)
    {
        system->SetPosition(centre.x, centre.y);
        system->Reset();
    }
}

FPoint ParticleSystemVer3::centreOf(const Particle& particle) const
{
    const float originX = linkedParticles ? emitterX : particle.originX;
    const float originY = linkedParticles ? emitterY : particle.originY;
    if (isVelocity)
        return FPoint(particle.offsetX + originX + particle.travelX, particle.offsetY + originY + particle.travelY);
    return FPoint(particle.value[X] + originX + particle.offsetX, particle.value[Y] + originY + particle.offsetY);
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
        dt = time - bornTime; // only the part after the birth time counts
    }
    const int n = int(particleList.size());
    for (int i = 0; i < n; ++i)
    {
        Particle& particle = particleList[std::size_t(i)];
        if (particle.age < 0.0f)
        {
            particle.originX = emitterX;
            particle.originY = emitterY;
        }
        particle.age += dt;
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
                const float over = std::fmod(particle.age - particle.life, particle.life);
                particle.life = drawLife();
                particle.age = std::min(over, particle.life * 0.999f);
                emit(particle, i, n);
            }
        }
        if (particle.alive)
            step(particle, dt);
        else if (particle.dead)
            stepNested(particle, dt);
    }
    if (needStartDeadCounter && time >= deadCountTime && state == Emitting)
        state = Dying;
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
    particle.curveTime += dt / particle.life;
    const float t = std::min(particle.curveTime, 1.0f);
    auto at = [&](int block) { particle.value[std::size_t(block)] = particle.curve[std::size_t(block)].getValue(t); };
    if (isVelocity)
    {
        for (int block : {Size, Angle, Red, Green, Blue, Alpha})
            at(block);
        stepFrames(particle, dt);
        at(YSize);
        float moveX = dt * particle.value[V], moveY = 0.0f;
        rotate(particle.direction + particle.value[Spin], moveX, moveY);
        particle.travelX += moveX;
        particle.travelY += moveY;
        at(V);
        at(Spin);
    }
    else
    {
        for (int block : {X, Y, Size, Angle, Red, Green, Blue, Alpha})
            at(block);
        stepFrames(particle, dt);
        at(YSize);
    }
    stepNested(particle, dt);
}

void ParticleSystemVer3::stepFrames(Particle& particle, float dt)
{
    if (particle.lastFrame == 0)
        return;
    const float f = particle.curve[Fps].getValue(std::min(particle.curveTime, 1.0f));
    const float d = (particle.previousFps + f) * dt * 0.5f;
    particle.frameAccumulator += d;
    particle.previousFps = particle.value[Fps] = f;
    if (!std::isfinite(particle.frameAccumulator))
    {
        particle.frameAccumulator = 0.0f;
        return;
    }
    const long long count = (long long)particle.lastFrame + 1;
    long long steps = 0;
    if (d > 0.0f && particle.frameAccumulator >= 1.0f)
    {
        const float whole = std::floor(particle.frameAccumulator);
        particle.frameAccumulator -= whole;
        steps = (long long)std::fmod(whole, float(count));
    }
    else if (d <= 0.0f && particle.frameAccumulator < 0.0f)
    {
        const float whole = std::ceil(-particle.frameAccumulator);
        particle.frameAccumulator += whole;
        steps = -(long long)std::fmod(whole, float(count));
    }
    particle.frame = int(((particle.frame + steps) % count + count) % count);
}

void ParticleSystemVer3::stepNested(Particle& particle, float dt)
{
    if (particle.nested.empty())
        return;
    const FPoint centre = centreOf(particle);
    const float r = particle.value[Red] / 255.0f, g = particle.value[Green] / 255.0f;
    const float b = particle.value[Blue] / 255.0f, a = particle.value[Alpha] / 255.0f;
    for (const auto& system : particle.nested)
    {
        system->SetPosition(centre.x, centre.y);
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
    state = state == Waiting ? Finished : Dying;
}

void ParticleSystemVer3::SetPosition(float x, float y)
{
    emitterX = x;
    emitterY = y;
}

void ParticleSystemVer3::SetColor(float r, float g, float b)
{
    colourR = r;
    colourG = g;
    colourB = b;
}

void ParticleSystemVer3::ShiftKeyRange(const std::string& blockName, int keyIndex, float value)
{
    for (ParticleParam& block : blocks)
        if (block.name == blockName)
        {
            block.ShiftKeyRange(keyIndex, value);
            return;
        }
}

// --- Drawing -----------------------------------------------------------------------------------

void ParticleSystemVer3::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (state == Waiting || state == Finished || !device)
        return;
    const int previous = device->GetBlendMode();
    device->SetBlendMode(additive ? Render::BLEND_ADD : Render::BLEND_ALPHA);
    if (nested.empty())
        drawQuads();
    else
        for (Particle& particle : particleList)
            if (particle.alive)
            {
                const FPoint centre = centreOf(particle);
                for (const auto& system : particle.nested)
                {
                    system->SetPosition(centre.x, centre.y);
                    system->Draw();
                }
            }
    device->SetBlendMode(previous);
}

void ParticleSystemVer3::drawQuads()
{
    Render::RenderDeviceInterface* device = Render::device;
    VertexBufferIndexed* buffer = Render::quadBatchBuffer();
    if (!particleTexture || !buffer)
        return;
    particleTexture->Bind(0, 0);
    const Color c = device->GetColor();
    if (buffer->vertices.size() < particleList.size() * 4)
        buffer->reserveQuads(int(particleList.size()));
    const IRect bitmap = particleTexture->getBitmapRect();
    const int columns = bitmap.width / frameWidth;
    int quads = 0;
    for (const Particle& particle : particleList)
    {
        if (!particle.alive)
            continue;
        const Color colour(channel(particle.value[Red] * colourR, c.red), channel(particle.value[Green] * colourG, c.green),
                           channel(particle.value[Blue] * colourB, c.blue),
                           channel(particle.value[Alpha], c.alpha, alphaFactor));
        const FPoint centre = centreOf(particle);
        const float hw = particle.value[Size];
        const float hh = isScaledNonproportional ? particle.value[YSize] : particle.value[Size];
        const float r = particle.value[Angle];
        const float sinR = r == 0.0f ? 0.0f : std::sin(r);
        const float cosR = r == 0.0f ? 1.0f : std::cos(r);
        FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
        if (isAnimation && columns > 0 && bitmap.height > 0)
        {
            const float w = float(bitmap.width), h = float(bitmap.height);
            const int col = particle.frame % columns, row = particle.frame / columns;
            uv = FRect(std::clamp(float(col * frameWidth) / w, 0.0f, 1.0f),
                       std::clamp(float((col + 1) * frameWidth) / w, 0.0f, 1.0f),
                       std::clamp(1.0f - float((row + 1) * frameHeight) / h, 0.0f, 1.0f),
                       std::clamp(1.0f - float(row * frameHeight) / h, 0.0f, 1.0f));
        }
        FRect xy(-hw, hw, -hh, hh);
        particleTexture->scaleUVRect(xy, uv);
        const float cornersX[4] = {xy.xStart, xy.xEnd, xy.xStart, xy.xEnd};
        const float cornersY[4] = {xy.yStart, xy.yStart, xy.yEnd, xy.yEnd};
        math::Vector3 q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = math::Vector3(centre.x + cornersX[k] * cosR - cornersY[k] * sinR,
                                 centre.y + cornersX[k] * sinR + cornersY[k] * cosR, 0.0f);
        buffer->setQuadCorners(quads++, q[0], q[1], q[2], q[3], colour, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    }
    if (quads > 0)
    {
        buffer->vertexCount = 4 * quads;
        buffer->indexCount = 6 * quads;
        buffer->dirty = true;
        buffer->upload(4 * quads);
        buffer->draw(4 * quads);
    }
}
