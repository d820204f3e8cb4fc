#include "Effects/ParticleSystemVer2.h"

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
};

// In record order.
constexpr BlockSetup kBlocks[ParticleSystemVer2::BlockCount] = {
    {"x", 1.0f, 0.0f, 300.0f},     {"y", 1.0f, 0.0f, 300.0f},  {"size", 1.0f, 5.0f, 0.0f},
    {"angle", kDegToRad, 0.0f, 0.0f}, {"v", 1.0f, 0.0f, 0.0f}, {"spin", kDegToRad, 0.0f, 0.0f},
    {"red", 1.0f, 255.0f, 0.0f},   {"green", 1.0f, 255.0f, 0.0f}, {"blue", 1.0f, 255.0f, 0.0f},
    {"alpha", 1.0f, 255.0f, 0.0f}, {"fps", 1.0f, 0.0f, 0.0f},  {"ySize", 1.0f, 0.0f, 0.0f},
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

// (x, y) turned by angle radians about the origin.
void rotate(float angle, float& x, float& y)
{
    const float c = std::cos(angle), s = std::sin(angle);
    const float rx = x * c - y * s;
    y = x * s + y * c;
    x = rx;
}

// A colour channel times the device colour's channel, truncated and kept within 0..255.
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

const char* ParticleSystemVer2::BlockName(int block)
{
    return block >= 0 && block < BlockCount ? kBlocks[block].name : "";
}

ParticleSystemVer2::ParticleSystemVer2() : AbstractParticleSystem(2)
{
    for (int b = 0; b < BlockCount; ++b)
    {
        blocks[std::size_t(b)].name = kBlocks[b].name;
        blocks[std::size_t(b)].unit = kBlocks[b].unit;
        blocks[std::size_t(b)].SetDefault(kBlocks[b].value, kBlocks[b].spread);
    }
}

AbstractParticleSystem* ParticleSystemVer2::Clone()
{
    return new ParticleSystemVer2(*this);
}

// --- Textures ----------------------------------------------------------------------------------

void ParticleSystemVer2::loadTexture()
{
    texture = NormalizeParticleTextureName(texture);
    particleTexture = AcquireParticleTexture(texture, group);
}

void ParticleSystemVer2::loadMask()
{
    emitterMask = NormalizeParticleTextureName(emitterMask);
    maskTexture = AcquireParticleTexture(emitterMask, group);
    if (!emitterMask.empty())
        mask.BuildFromPicture(ParticleTexturePath(emitterMask));
    else
        mask.Build(nullptr, 0, 0, 0, 0);
}

void ParticleSystemVer2::Upload()
{
    if (!texture.empty())
        Core::ResourceManagerImpl::instance().uploadParticleTexture(ParticleTexturePath(texture));
    if (showEmitter && maskTexture)
        maskTexture->loadAndUpload();
}

void ParticleSystemVer2::Release()
{
    if (!texture.empty())
        Core::ResourceManagerImpl::instance().releaseParticleTexture(ParticleTexturePath(texture));
    if (showEmitter && maskTexture)
        maskTexture->Release();
}

// --- Records -----------------------------------------------------------------------------------

bool ParticleSystemVer2::LoadXml(const TiXmlElement* element)
{
    if (element == nullptr)
        return false;
    for (ParticleParam& block : blocks)
        for (const TiXmlElement* param = element->FirstChildElement("Param"); param;
             param = param->NextSiblingElement("Param"))
        {
            const char* paramName = param->Attribute("name");
            if (paramName && block.name == paramName)
            {
                block.LoadXml(param);
                break;
            }
        }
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
    ReadXmlFloatAttribute(element, "hotPointX", hotPointX);
    ReadXmlFloatAttribute(element, "hotPointY", hotPointY);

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

void ParticleSystemVer2::checkFrameSize()
{
    if (isAnimation && (frameWidth <= 0 || frameHeight <= 0))
    {
        logError("Particles", "The particle system \"" + name + "\" has an empty animation frame (" +
                                  std::to_string(frameWidth) + " x " + std::to_string(frameHeight) + "); taken as 1 x 1.");
        frameWidth = std::max(frameWidth, 1);
        frameHeight = std::max(frameHeight, 1);
    }
}

bool ParticleSystemVer2::refuseRecord()
{
    logError("Particles", "A binary particle system record" + (name.empty() ? std::string() : " (\"" + name + "\")") +
                              " ends early or is damaged; it is not used.");
    return false;
}

bool ParticleSystemVer2::LoadBinary(BinaryReader& reader)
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
    hotPointX = reader.readFloat();
    hotPointY = reader.readFloat();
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

void ParticleSystemVer2::SaveXml(TiXmlElement* element)
{
    element->SetAttribute("name", name.c_str());
    element->SetAttribute("numOfParticles", numOfParticles);
    element->SetAttribute("lifeInitial", FloatToString(lifeInitial).c_str());
    element->SetAttribute("lifeVariation", FloatToString(lifeVariation).c_str());
    element->SetAttribute("startTime", FloatToString(startTime).c_str());
    element->SetAttribute("deadCountTime", FloatToString(deadCountTime).c_str());
    element->SetAttribute("bornTime", FloatToString(bornTime).c_str());
    element->SetAttribute("additive", BoolToText(additive));
    element->SetAttribute("linkedParticles", BoolToText(linkedParticles));
    element->SetAttribute("needStartDeadCounter", BoolToText(needStartDeadCounter));
    element->SetAttribute("orientParticles", BoolToText(orientParticles));
    element->SetAttribute("isVelocity", BoolToText(isVelocity));
    element->SetAttribute("isEqual", BoolToText(isEqual));
    element->SetAttribute("hotPointX", FloatToString(hotPointX).c_str());
    element->SetAttribute("hotPointY", FloatToString(hotPointY).c_str());
    element->SetAttribute("texture", texture.c_str());
    element->SetAttribute("emitterType", EmitterTypeWord(emitterType));
    element->SetAttribute("emitterMask", emitterMask.c_str());
    element->SetAttribute("showEmitter", showEmitter ? 1 : 0);
    element->SetAttribute("emitterAlphaMin", int(mask.alphaMin));
    element->SetAttribute("emitterAlphaMax", int(mask.alphaMax));
    element->SetAttribute("emitterScaleX", FloatToString(mask.scaleX).c_str());
    element->SetAttribute("emitterScaleY", FloatToString(mask.scaleY).c_str());
    element->SetAttribute("emitterAngle", FloatToString(emitterAngle / kDegToRad).c_str());
    element->SetAttribute("emitterRange", FloatToString(emitterRange / kDegToRad).c_str());
    element->SetAttribute("emitterOrientation", FloatToString(emitterOrientation / kDegToRad).c_str());
    for (const char* shape : {"lineLength", "rectWidth", "rectHeight", "ellipseRHor", "ellipseRVert", "ellipseThickness"})
        element->SetAttribute(shape, "0");
    if (emitterType == EmitterLine)
        element->SetAttribute("lineLength", FloatToString(shapeA).c_str());
    else if (emitterType == EmitterRect)
    {
        element->SetAttribute("rectWidth", FloatToString(shapeA).c_str());
        element->SetAttribute("rectHeight", FloatToString(shapeB).c_str());
    }
    else if (emitterType == EmitterEllipse)
    {
        element->SetAttribute("ellipseRHor", FloatToString(shapeA).c_str());
        element->SetAttribute("ellipseRVert", FloatToString(shapeB).c_str());
        element->SetAttribute("ellipseThickness", FloatToString(shapeC).c_str());
    }
    element->SetAttribute("isAnimation", BoolToText(isAnimation));
    element->SetAttribute("frameWidth", frameWidth);
    element->SetAttribute("frameHeight", frameHeight);
    element->SetAttribute("isScaledNonproportional", BoolToText(isScaledNonproportional));
    element->SetAttribute("isEqualCreateTime", BoolToText(isEqualCreateTime));
    for (const ParticleParam& block : blocks)
    {
        TiXmlElement param("Param");
        block.SaveXml(&param);
        element->InsertEndChild(param);
    }
}

void ParticleSystemVer2::SaveBinary(BinaryWriter& writer)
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
    writer.writeFloat(hotPointX);
    writer.writeFloat(hotPointY);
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

float ParticleSystemVer2::drawLife() const
{
    return math::RandomFloatRange(lifeInitial - lifeVariation, lifeInitial + lifeVariation);
}

int ParticleSystemVer2::lastFrameOfTexture() const
{
    // A frame size of 0 or a texture smaller than one frame has no frames to step through.
    if (!isAnimation || !particleTexture || frameWidth <= 0 || frameHeight <= 0)
        return 0;
    // The picture's size: known from its header once the texture is declared, loaded or not.
    const IRect picture = particleTexture->getBitmapRect();
    const long long frames = (long long)(std::max(picture.width, 0) / frameWidth) *
                             (long long)(std::max(picture.height, 0) / frameHeight);
    return int(std::clamp(frames - 1, 0LL, 1000000LL));
}

void ParticleSystemVer2::Reset()
{
    time = 0.0f;
    waiting = emitting = true;
    finished = dying = false;
    deadCount = 0;
    numOfParticles = std::clamp(numOfParticles, 0, kMaxParticles);
    particleList.resize(std::size_t(numOfParticles));
    const int n = numOfParticles;
    const int lastFrame = lastFrameOfTexture();
    for (int i = 0; i < n; ++i)
    {
        Particle& particle = particleList[std::size_t(i)];
        if (isEqualCreateTime)
            particle.age = n == 1 ? 0.0f : -(startTime * float(i) / float(n));
        else
            particle.age = -math::RandomFloatRange(0.0f, startTime);
        particle.life = std::max(drawLife(), kMinLife);
        particle.alive = true;
        particle.firstFrame = 0;
        particle.lastFrame = lastFrame;
        emit(particle, i, n);
    }
}

void ParticleSystemVer2::emit(Particle& particle, int index, int count)
{
    particle.originX = emitterX;
    particle.originY = emitterY;
    float offsetX = 0.0f, offsetY = 0.0f, shapeAngle = 0.0f;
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
        rotate(o, offsetX, offsetY);
        shapeAngle = o + theta;
        break;
    }
    case EmitterLine:
        offsetX = math::RandomFloatRange(-shapeA / 2.0f, shapeA / 2.0f);
        rotate(o, offsetX, offsetY);
        shapeAngle = kPi / 2.0f + o;
        break;
    case EmitterRect:
        offsetX = math::RandomFloatRange(-shapeA / 2.0f, shapeA / 2.0f);
        offsetY = math::RandomFloatRange(-shapeB / 2.0f, shapeB / 2.0f);
        rotate(o, offsetX, offsetY);
        shapeAngle = kPi / 2.0f + o;
        break;
    case EmitterMaskShape:
    {
        const FPoint point = mask.Pick(1.0f);
        offsetX = point.x;
        offsetY = point.y;
        rotate(o, offsetX, offsetY);
        shapeAngle = kPi / 2.0f + o;
        break;
    }
    default:
        break;
    }
    particle.offsetX = offsetX;
    particle.offsetY = offsetY;
    particle.travelX = particle.travelY = 0.0f;

    auto draw = [&](int block) {
        particle.value[std::size_t(block)] = blocks[std::size_t(block)].MakeCurve(particle.curve[std::size_t(block)]);
    };
    for (int block : {X, Y, Size, Angle, Red, Green, Blue, Alpha})
        draw(block);
    particle.frameAccumulator = 0.0f;
    draw(Fps);
    particle.frame = particle.firstFrame;
    particle.previousFps = particle.value[Fps];
    for (int block : {YSize, V, Spin})
        draw(block);

    if (isEqual)
        particle.direction = shapeAngle + emitterAngle - emitterRange / 2.0f + emitterRange * float(index) / float(count);
    else
        particle.direction =
            shapeAngle + math::RandomFloatRange(emitterAngle - emitterRange / 2.0f, emitterAngle + emitterRange / 2.0f);
}

void ParticleSystemVer2::Update(float dt)
{
    time += dt;
    if (waiting && !finished && time >= bornTime)
    {
        waiting = false;
        dt = time - bornTime;
    }
    if (waiting)
        return;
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
        if (particle.life > 0.0f && particle.age >= particle.life)
        {
            if (dying && particle.alive)
                ++deadCount;
            if (emitting)
            {
                const float life = drawLife();
                particle.age = isEqualCreateTime ? particle.age - life : 0.0f;
                if (life < kMinLife)
                {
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
        {
            const float t = particle.age / particle.life;
            if (isVelocity)
                stepVelocity(particle, t, dt);
            else
                stepCurves(particle, t, dt);
        }
    }
    if (needStartDeadCounter && time >= deadCountTime)
    {
        dying = true;
        emitting = false;
    }
    if (deadCount == n)
        waiting = finished = true;
}

void ParticleSystemVer2::stepCurves(Particle& particle, float t, float dt)
{
    for (int block : {X, Y, Size, Angle, Red, Green, Blue, Alpha})
        particle.value[std::size_t(block)] = particle.curve[std::size_t(block)].getValue(t);
    stepFrames(particle, t, dt);
    particle.value[YSize] = particle.curve[YSize].getValue(t);
}

void ParticleSystemVer2::stepVelocity(Particle& particle, float t, float dt)
{
    for (int block : {Size, Angle, Red, Green, Blue, Alpha})
        particle.value[std::size_t(block)] = particle.curve[std::size_t(block)].getValue(t);
    stepFrames(particle, t, dt);
    particle.value[YSize] = particle.curve[YSize].getValue(t);
    float moveX = dt * particle.value[V], moveY = 0.0f;
    rotate(particle.direction + particle.value[Spin], moveX, moveY);
    particle.travelX += moveX;
    particle.travelY += moveY;
    particle.value[V] = particle.curve[V].getValue(t);
    particle.value[Spin] = particle.curve[Spin].getValue(t);
}

void ParticleSystemVer2::stepFrames(Particle& particle, float t, float dt)
{
    if (particle.lastFrame == particle.firstFrame)
        return;
    const float f = particle.curve[Fps].getValue(t);
    const float d = (particle.previousFps + f) * dt * 0.5f;
    particle.frameAccumulator += d;
    particle.previousFps = particle.value[Fps] = f;
    if (!std::isfinite(particle.frameAccumulator))
    {
        particle.frameAccumulator = 0.0f;
        return;
    }
    // Whole frames passed, stepped at once (the same as one at a time, in bounded time).
    const long long count = (long long)particle.lastFrame - particle.firstFrame + 1;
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
    const long long frame = ((particle.frame - particle.firstFrame + steps) % count + count) % count;
    particle.frame = int(frame) + particle.firstFrame;
}

void ParticleSystemVer2::Finish()
{
    if (waiting)
        finished = true;
    else
    {
        dying = true;
        emitting = false;
    }
}

void ParticleSystemVer2::SetPosition(float x, float y)
{
    emitterX = x;
    emitterY = y;
}

void ParticleSystemVer2::SetColor(float r, float g, float b)
{
    colourR = r;
    colourG = g;
    colourB = b;
}

void ParticleSystemVer2::ShiftKeyRange(const std::string& blockName, int keyIndex, float value)
{
    for (ParticleParam& block : blocks)
        if (block.name == blockName)
        {
            block.ShiftKeyRange(keyIndex, value);
            return;
        }
}

// --- Drawing -----------------------------------------------------------------------------------

void ParticleSystemVer2::frameRectangle(const Particle& particle, float& left, float& right, float& bottom,
                                        float& top) const
{
    left = 0.0f;
    right = 1.0f;
    bottom = 0.0f;
    top = 1.0f;
    if (!isAnimation || frameWidth <= 0 || frameHeight <= 0)
        return;
    const IRect bitmap = particleTexture->getBitmapRect();
    const float w = float(bitmap.width), h = float(bitmap.height);
    const int columns = bitmap.width / frameWidth;
    if (columns <= 0 || w <= 0.0f || h <= 0.0f)
        return;
    const int col = particle.frame % columns;
    const int row = particle.frame / columns;
    left = std::clamp(float(col * frameWidth) / w, 0.0f, 1.0f);
    right = std::clamp(float((col + 1) * frameWidth) / w, 0.0f, 1.0f);
    top = std::clamp(1.0f - float(row * frameHeight) / h, 0.0f, 1.0f);
    bottom = std::clamp(1.0f - float((row + 1) * frameHeight) / h, 0.0f, 1.0f);
}

void ParticleSystemVer2::drawMaskOutline()
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!showEmitter || !maskTexture || !device)
        return;
    const IRect drawn = maskTexture->getBitmapRect();
    device->PushMatrix();
    device->Translate(math::Vector3(emitterX + blocks[X].removal, emitterY + blocks[Y].removal, 0.0f));
    device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), emitterOrientation / kDegToRad);
    device->Scale(mask.scaleX, mask.scaleY, 1.0f);
    device->Translate(math::Vector3(-float(drawn.width) / 2.0f, -float(drawn.height) / 2.0f, 0.0f));
    maskTexture->Draw(0, 0);
    device->PopMatrix();
}

void ParticleSystemVer2::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    // A system without a texture has nothing to show.
    if (waiting || !device || !particleTexture)
        return;
    drawMaskOutline();
    bool fogOff = false;
    if (additive)
    {
        device->SetBlendMode(Render::BLEND_ADD);
        if (device->IsFogEnabled() && fogSuppression)
        {
            device->EnableFog(false);
            fogOff = true;
        }
    }
    drawParticles(false);
    if (additive)
    {
        device->SetBlendMode(Render::BLEND_ALPHA);
        if (fogOff)
            device->EnableFog(true);
    }
}

void ParticleSystemVer2::DrawBatched()
{
    if (waiting || !Render::device || !particleTexture)
        return;
    drawParticles(true);
}

void ParticleSystemVer2::drawParticles(bool batched)
{
    Render::RenderDeviceInterface* device = Render::device;
    particleTexture->Bind(0, 0);
    const Color c = device->GetColor();
    const bool single = !batched && particleList.size() <= std::size_t(kMaxSingleQuads);
    VertexBufferIndexed* buffer = single ? nullptr : Render::quadBatchBuffer();
    if (buffer && buffer->vertices.size() < particleList.size() * 4)
        buffer->reserveQuads(int(particleList.size())); // grows to the largest batch
    int quads = 0;
    for (Particle& particle : particleList)
    {
        if (particle.age < 0.0f || !particle.alive)
            continue;
        const Color colour(channel(particle.value[Red], c.red), channel(particle.value[Green], c.green),
                           channel(particle.value[Blue], c.blue),
                           channel(particle.value[Alpha], c.alpha, batched ? alphaFactor : 1.0f));
        if (linkedParticles)
        {
            particle.originX = emitterX;
            particle.originY = emitterY;
        }
        float e = 0.0f;
        if (orientParticles)
        {
            if (isVelocity)
                e = particle.value[Spin] + particle.direction;
            else
            {
                const float t = particle.age / particle.life;
                const float gx = batched ? particle.value[X] : particle.curve[X].getGradient(t);
                const float gy = batched ? particle.value[Y] : particle.curve[Y].getGradient(t);
                e = math::angleBetween(math::Vector3(1.0f, 0.0f, 0.0f), math::Vector3(gx, -gy, 0.0f));
            }
        }
        const float r = particle.value[Angle] + e;
        float cx, cy;
        if (isVelocity)
        {
            cx = particle.offsetX + particle.originX + particle.travelX;
            cy = particle.offsetY + particle.originY + particle.travelY;
        }
        else
        {
            cx = particle.value[X] + particle.originX + particle.offsetX;
            cy = particle.value[Y] + particle.originY + particle.offsetY;
        }
        const float hw = particle.value[Size];
        const float hh = isScaledNonproportional ? particle.value[YSize] : particle.value[Size];
        const float sinR = r == 0.0f ? 0.0f : std::sin(r);
        const float cosR = r == 0.0f ? 1.0f : std::cos(r);
        if (!batched && !(hotPointX == 0.0f && hotPointY == 0.0f))
        {
            const float dx = (hotPointX - 0.5f) * 2.0f * hw;
            const float dy = (hotPointY - 0.5f) * 2.0f * hh;
            cx -= dx * cosR - dy * sinR;
            cy -= dy * cosR + dx * sinR;
        }
        float left, right, bottom, top;
        frameRectangle(particle, left, right, bottom, top);
        FRect xy(-hw, hw, -hh, hh);
        FRect uv(left, right, bottom, top);
        particleTexture->scaleUVRect(xy, uv);
        const float cornersX[4] = {xy.xStart, xy.xEnd, xy.xStart, xy.xEnd};
        const float cornersY[4] = {xy.yStart, xy.yStart, xy.yEnd, xy.yEnd};
        math::Vector3 p[4];
        for (int k = 0; k < 4; ++k)
            p[k] = math::Vector3(cx + cornersX[k] * cosR - cornersY[k] * sinR, cy + cornersX[k] * sinR + cornersY[k] * cosR,
                                 0.0f);
        if (single)
        {
            const std::uint32_t argb = colour.toARGB();
            device->DrawQuadUV4(p[0], p[1], p[2], p[3], argb, argb, argb, argb, uv.xStart, uv.yStart, uv.xEnd, uv.yStart,
                                uv.xStart, uv.yEnd, uv.xEnd, uv.yEnd);
        }
        else
            buffer->setQuadCorners(quads++, p[0], p[1], p[2], p[3], colour, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    }
    if (buffer && quads > 0)
    {
        buffer->vertexCount = 4 * quads;
        buffer->indexCount = 6 * quads;
        buffer->dirty = true;
        buffer->upload(4 * quads);
        buffer->draw(4 * quads);
    }
}
