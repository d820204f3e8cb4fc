#include "Effects/ParticleSystemVer1.h"

#include "Core/App/Application.h"
#include "Core/Files/BinaryReader.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Core/Util/StringUtils.h"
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

constexpr const char* kParamNames[ParticleSystemVer1::ParamCount] = {
    "x", "y", "size", "angle", "v", "spin", "red", "green", "blue", "alpha", "fps", "ySize"};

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

} // namespace

const char* ParticleSystemVer1::ParamName(int param)
{
    return param >= 0 && param < ParamCount ? kParamNames[param] : "";
}

ParticleSystemVer1::ParticleSystemVer1() : AbstractParticleSystem(1)
{
    params[Angle].unit = params[Spin].unit = kDegToRad;
    params[X].dVariation = params[Y].dVariation = 300.0f;
    params[Size].initial = 5.0f;
    for (int colour : {Red, Green, Blue, Alpha})
        params[std::size_t(colour)].SetSplineDefault(255.0f);
    for (ParticleParamVer1& param : params)
        param.DrawValues();
}

AbstractParticleSystem* ParticleSystemVer1::Clone()
{
    return new ParticleSystemVer1(*this);
}

// --- Textures ----------------------------------------------------------------------------------

void ParticleSystemVer1::loadTexture()
{
    texture = NormalizeParticleTextureName(texture);
    particleTexture = AcquireParticleTexture(texture, group);
}

void ParticleSystemVer1::Upload()
{
    if (!texture.empty())
        Core::ResourceManagerImpl::instance().uploadParticleTexture(ParticleTexturePath(texture));
}

void ParticleSystemVer1::Release()
{
    if (!texture.empty())
        Core::ResourceManagerImpl::instance().releaseParticleTexture(ParticleTexturePath(texture));
}

// --- Records -----------------------------------------------------------------------------------

void ParticleSystemVer1::readParams(const TiXmlElement* element, std::initializer_list<int> which)
{
    // Every matching "Param" is read in document order: a later one overrides an earlier one.
    for (int param : which)
        for (const TiXmlElement* child = element->FirstChildElement("Param"); child;
             child = child->NextSiblingElement("Param"))
        {
            const char* paramName = child->Attribute("name");
            if (paramName && std::string(paramName) == kParamNames[param])
                params[std::size_t(param)].LoadXml(child);
        }
}

void ParticleSystemVer1::readShape(const TiXmlElement* element)
{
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
}

bool ParticleSystemVer1::LoadXml(const TiXmlElement* element)
{
    if (element == nullptr)
        return false;
    readParams(element, {X, Y, Size, Angle, Red, Green, Blue, Alpha, Spin, V});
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
    // Version 1 has no mask emitter.
    if (ReadXmlStringAttribute(element, "emitterType", type) && EmitterTypeFromWord(type) >= 0 &&
        EmitterTypeFromWord(type) != EmitterMaskShape)
        emitterType = EmitterTypeFromWord(type);
    readDegrees(element, "emitterAngle", emitterAngle);
    readDegrees(element, "emitterRange", emitterRange);
    readDegrees(element, "emitterOrientation", emitterOrientation);
    readShape(element);
    readParams(element, {Fps});
    readBool(element, "isAnimation", isAnimation);
    ReadXmlIntAttribute(element, "frameWidth", frameWidth);
    ReadXmlIntAttribute(element, "frameHeight", frameHeight);
    readParams(element, {YSize});
    readBool(element, "isScaledNonproportional", isScaledNonproportional);
    readBool(element, "isEqualCreateTime", isEqualCreateTime);
    ReadXmlIntAttribute(element, "numOfParticles", numOfParticles);
    finishLoading();
    return true;
}

void ParticleSystemVer1::finishLoading()
{
    if (isAnimation && (frameWidth <= 0 || frameHeight <= 0))
    {
        logError("Particles", "The particle system \"" + name + "\" has an empty animation frame (" +
                                  std::to_string(frameWidth) + " x " + std::to_string(frameHeight) + "); taken as 1 x 1.");
    }
    // Frames are counted by dividing by the frame size, animated or not.
    frameWidth = std::max(frameWidth, 1);
    frameHeight = std::max(frameHeight, 1);
    if (Core::application)
        Core::application->OnLoadingStep();
}

bool ParticleSystemVer1::refuseRecord()
{
    logError("Particles", "A binary particle system record" + (name.empty() ? std::string() : " (\"" + name + "\")") +
                              " ends early or is damaged; it is not used.");
    return false;
}

bool ParticleSystemVer1::LoadBinary(BinaryReader& reader)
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
    if (type >= EmitterPoint && type <= EmitterEllipse)
        emitterType = type;
    else if (reader.isOk())
        logError("Unknown emitter type " + intToString(type));
    emitterAngle = float(reader.readInt32()) * kDegToRad;
    emitterRange = float(reader.readInt32()) * kDegToRad;
    emitterOrientation = float(reader.readInt32()) * kDegToRad;
    const float lineLength = reader.readFloat();
    const float rectWidth = reader.readFloat();
    const float rectHeight = reader.readFloat();
    const float ellipseRHor = reader.readFloat();
    const float ellipseRVert = reader.readFloat();
    const float ellipseThickness = reader.readFloat();
    if (emitterType == EmitterLine)
        shapeA = lineLength;
    else if (emitterType == EmitterRect)
    {
        shapeA = rectWidth;
        shapeB = rectHeight;
    }
    else if (emitterType == EmitterEllipse)
    {
        shapeA = ellipseRHor;
        shapeB = ellipseRVert;
        shapeC = ellipseThickness;
    }
    isAnimation = reader.readBool();
    frameWidth = reader.readInt32();
    frameHeight = reader.readInt32();
    isScaledNonproportional = reader.readBool();
    isEqualCreateTime = reader.readBool();
    for (ParticleParamVer1& param : params)
        if (!param.LoadBinary(reader))
            return refuseRecord();
    if (!reader.isOk())
        return refuseRecord();
    finishLoading();
    return true;
}

// --- Running -----------------------------------------------------------------------------------

float ParticleSystemVer1::drawLife() const
{
    return math::RandomFloatRange(lifeInitial - lifeVariation, lifeInitial + lifeVariation);
}

int ParticleSystemVer1::lastFrameOfTexture() const
{
    // Without a texture there are no frames to step through.
    if (!particleTexture)
        return 0;
    const IRect picture = particleTexture->getBitmapRect();
    const long long frames = (long long)(std::max(picture.width, 0) / frameWidth) *
                             (long long)(std::max(picture.height, 0) / frameHeight);
    return int(std::clamp(frames - 1, 0LL, 1000000LL));
}

void ParticleSystemVer1::Reset()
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
        particle.params = params;
        emit(particle, i, n);
    }
}

void ParticleSystemVer1::emit(Particle& particle, int index, int count)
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
    default:
        break;
    }
    particle.offsetX = offsetX;
    particle.offsetY = offsetY;
    for (int param : {X, Y, Size, Angle, Red, Green, Blue, Alpha})
        particle.params[std::size_t(param)].DrawValues();
    particle.frameAccumulator = 0.0f;
    particle.params[Fps].DrawValues();
    particle.previousFps = particle.params[Fps].value;
    particle.frame = particle.firstFrame;
    for (int param : {YSize, V, Spin})
        particle.params[std::size_t(param)].DrawValues();
    particle.travelX = particle.travelY = 0.0f;
    if (isEqual)
        particle.direction = shapeAngle + emitterAngle - emitterRange / 2.0f + emitterRange * float(index) / float(count);
    else
        particle.direction =
            shapeAngle + math::RandomFloatRange(emitterAngle - emitterRange / 2.0f, emitterAngle + emitterRange / 2.0f);
}

void ParticleSystemVer1::Update(float dt)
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

void ParticleSystemVer1::stepCurves(Particle& particle, float t, float dt)
{
    for (int param : {X, Y, Size, Angle, Red, Green, Blue, Alpha})
        particle.params[std::size_t(param)].Step(dt, t);
    stepFrames(particle, t, dt);
    particle.params[YSize].Step(dt, t);
}

void ParticleSystemVer1::stepVelocity(Particle& particle, float t, float dt)
{
    for (int param : {Size, Angle, Red, Green, Blue, Alpha})
        particle.params[std::size_t(param)].Step(dt, t);
    stepFrames(particle, t, dt);
    particle.params[YSize].Step(dt, t);
    float moveX = dt * particle.params[V].value, moveY = 0.0f;
    rotate(particle.direction + particle.params[Spin].value, moveX, moveY);
    particle.travelX += moveX;
    particle.travelY += moveY;
    particle.params[V].Step(dt, t);
    particle.params[Spin].Step(dt, t);
}

void ParticleSystemVer1::stepFrames(Particle& particle, float t, float dt)
{
    if (particle.lastFrame == particle.firstFrame)
        return;
    particle.params[Fps].Step(dt, t);
    const float f = particle.params[Fps].value;
    const float d = (particle.previousFps + f) * dt * 0.5f;
    particle.frameAccumulator += d;
    particle.previousFps = f;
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

void ParticleSystemVer1::Finish()
{
    if (waiting)
        finished = true;
    else
    {
        dying = true;
        emitting = false;
    }
}

void ParticleSystemVer1::SetPosition(float x, float y)
{
    emitterX = x;
    emitterY = y;
}

void ParticleSystemVer1::SetColor(float r, float g, float b)
{
    colourR = r;
    colourG = g;
    colourB = b;
}

void ParticleSystemVer1::ShiftKeyRange(const std::string& paramName, int keyIndex, float value)
{
    for (int param = 0; param < ParamCount; ++param)
        if (paramName == kParamNames[param])
        {
            params[std::size_t(param)].ShiftKeyRange(keyIndex, value);
            return;
        }
}

// --- Drawing -----------------------------------------------------------------------------------

void ParticleSystemVer1::frameRectangle(const Particle& particle, float& left, float& right, float& bottom,
                                        float& top) const
{
    left = 0.0f;
    right = 1.0f;
    bottom = 0.0f;
    top = 1.0f;
    if (!isAnimation)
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

void ParticleSystemVer1::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    // A system without a texture has nothing to show.
    if (waiting || !device || !particleTexture)
        return;
    device->SetBlendMode(additive ? Render::BLEND_ADD : Render::BLEND_ALPHA);
    drawParticles(false);
    device->SetBlendMode(Render::BLEND_ALPHA);
}

void ParticleSystemVer1::DrawBatched()
{
    if (waiting || !Render::device || !particleTexture)
        return;
    drawParticles(true);
}

void ParticleSystemVer1::drawParticles(bool)
{
    Render::RenderDeviceInterface* device = Render::device;
    particleTexture->Bind(0, 0);
    const Color c = device->GetColor();
    VertexBufferIndexed* buffer = Render::quadBatchBuffer();
    if (!buffer)
        return;
    if (buffer->vertices.size() < particleList.size() * 4)
        buffer->reserveQuads(int(particleList.size())); // grows to the largest batch
    int quads = 0;
    for (Particle& particle : particleList)
    {
        if (particle.age < 0.0f || !particle.alive)
            continue;
        const auto& p = particle.params;
        const Color colour(channel(p[Red].value, c.red), channel(p[Green].value, c.green), channel(p[Blue].value, c.blue),
                           channel(p[Alpha].value, c.alpha, alphaFactor));
        if (linkedParticles)
        {
            particle.originX = emitterX;
            particle.originY = emitterY;
        }
        float e = 0.0f;
        if (orientParticles)
        {
            if (isVelocity)
                e = p[Spin].value + particle.direction;
            else
            {
                const float t = particle.age / particle.life;
                e = math::angleBetween(math::Vector3(1.0f, 0.0f, 0.0f),
                                       math::Vector3(p[X].Gradient(t), -p[Y].Gradient(t), 0.0f));
            }
        }
        const float r = p[Angle].value + e;
        float cx, cy;
        if (isVelocity)
        {
            cx = particle.offsetX + particle.originX + particle.travelX;
            cy = particle.offsetY + particle.originY + particle.travelY;
        }
        else
        {
            cx = p[X].value + particle.originX + particle.offsetX;
            cy = p[Y].value + particle.originY + particle.offsetY;
        }
        const float hw = p[Size].value;
        const float hh = isScaledNonproportional ? p[YSize].value : p[Size].value;
        const float sinR = r == 0.0f ? 0.0f : std::sin(r);
        const float cosR = r == 0.0f ? 1.0f : std::cos(r);
        float left, right, bottom, top;
        frameRectangle(particle, left, right, bottom, top);
        FRect xy(-hw, hw, -hh, hh);
        FRect uv(left, right, bottom, top);
        particleTexture->scaleUVRect(xy, uv);
        const float cornersX[4] = {xy.xStart, xy.xEnd, xy.xStart, xy.xEnd};
        const float cornersY[4] = {xy.yStart, xy.yStart, xy.yEnd, xy.yEnd};
        math::Vector3 q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = math::Vector3(cx + cornersX[k] * cosR - cornersY[k] * sinR, cy + cornersX[k] * sinR + cornersY[k] * cosR,
                                 0.0f);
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
