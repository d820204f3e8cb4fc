/*
 * Holds what the particle system versions share: reading and writing the settings, choosing birth
 * points and directions, moving particles and their animation frames, and building and drawing
 * quads. The traits decide which fields a version's records contain and which emitter shapes it
 * accepts, so readers and writers test them at the same places. Angles are kept in radians and
 * stored in degrees. A system is loaded, passed through finishLoading, restarted, and then its
 * particles are placed, aged and drawn through the helpers here.
 */
#include "Effects/ParticleSystemBase.h"

#include "Core/App/Application.h"
#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Core/Util/StringUtils.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Render/VertexBufferIndexed.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"
#include "math/IRect.h"
#include "math/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegToRad = ParticleSystemBase::kDegToRad;

// The order is the block numbering, because BlockName uses the block number as the index.
constexpr const char* kBlockNames[ParticleSystemBase::BlockCount] = {
    "x", "y", "size", "angle", "v", "spin", "red", "green", "blue", "alpha", "fps", "ySize"};

void readBool(const TiXmlElement* element, const char* name, bool& out)
{
    // The present value serves as the fallback, so an absent attribute changes nothing.
    out = Xml::getBoolAttribute(element, name, out);
}

void readDegrees(const TiXmlElement* element, const char* name, float& radians)
{
    // Read into a local first, so that an absent attribute leaves the stored radians untouched.
    float degrees = 0.0f;
    if (ReadXmlFloatAttribute(element, name, degrees))
        radians = degrees * kDegToRad;
}

void readByte(const TiXmlElement* element, const char* name, std::uint8_t& out)
{
    int value = out;
    // The number wraps into a byte instead of being limited: 300 becomes 44 and -1 becomes 255.
    if (ReadXmlIntAttribute(element, name, value))
        out = std::uint8_t(value & 0xFF);
}

// Binary records keep whole degrees.
int truncatedDegrees(float radians)
{
    const float degrees = radians / kDegToRad;
    // Converting a NaN or an infinity to int is undefined behaviour in C++, so such an angle
    // becomes 0.
    if (!std::isfinite(degrees))
        return 0;
    // The limits are the largest floats inside the int range, which keeps the conversion defined.
    // The fraction is cut off towards zero: 45.9 gives 45 and -45.9 gives -45.
    return int(std::clamp(degrees, -2147483520.0f, 2147483520.0f));
}

void setFloat(TiXmlElement& element, const char* name, float value)
{
    element.SetAttribute(name, FloatToString(value).c_str());
}

} // namespace

const char* ParticleSystemBase::BlockName(int block)
{
    // Returns an empty string for a number outside the table, so callers never get a null pointer.
    return block >= 0 && block < BlockCount ? kBlockNames[block] : "";
}

// --- Textures ----------------------------------------------------------------------------------

void ParticleSystemBase::loadTexture()
{
    // The normalised name is stored back because Upload and Release build the texture path from it
    // again.
    texture = NormalizeParticleTextureName(texture);
    particleTexture = AcquireParticleTexture(texture, group);
}

void ParticleSystemBase::loadMask()
{
    emitterMask = NormalizeParticleTextureName(emitterMask);
    maskTexture = AcquireParticleTexture(emitterMask, group);
    // Without a mask picture the mask is rebuilt from nothing, so the shape of an earlier one does
    // not remain.
    if (!emitterMask.empty())
        mask.BuildFromPicture(ParticleTexturePath(emitterMask));
    else
        mask.Build(nullptr, 0, 0, 0, 0);
}

void ParticleSystemBase::Upload()
{
    // The particle picture goes through the resource manager by path, while the mask texture is
    // handled directly and only when the emitter is to be shown.
    if (!texture.empty())
        Core::ResourceManagerImpl::instance().uploadParticleTexture(ParticleTexturePath(texture));
    if (showEmitter && maskTexture)
        maskTexture->loadAndUpload();
}

void ParticleSystemBase::Release()
{
    // Mirrors the conditions of Upload. If the texture name or showEmitter changed between the two
    // calls, an upload would be left without its release, or the other way round.
    if (!texture.empty())
        Core::ResourceManagerImpl::instance().releaseParticleTexture(ParticleTexturePath(texture));
    if (showEmitter && maskTexture)
        maskTexture->Release();
}

// --- Records -----------------------------------------------------------------------------------

void ParticleSystemBase::readSettingsXml(const TiXmlElement* element)
{
    ReadXmlStringAttribute(element, "name", name);
    ReadXmlStringAttribute(element, "texture", texture);
    loadTexture();
    // A record that does not mention additive gets true, whatever the system held before; the
    // attribute is read further down.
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
    if (traits.hotPoint)
    {
        ReadXmlFloatAttribute(element, "hotPointX", hotPointX);
        ReadXmlFloatAttribute(element, "hotPointY", hotPointY);
    }
    std::string word;
    if (ReadXmlStringAttribute(element, "emitterType", word))
    {
        // An unknown word gives a negative type and leaves the current one in place, as does the
        // mask word in a version without mask emitters. The type has to be settled here because
        // the mask and shape attributes below depend on it.
        const int type = EmitterTypeFromWord(word);
        if (type >= 0 && (traits.maskEmitter || type != EmitterMaskShape))
            emitterType = type;
    }
    if (traits.maskEmitter && emitterType == EmitterMaskShape)
    {
        ReadXmlStringAttribute(element, "emitterMask", emitterMask);
        readBool(element, "showEmitter", showEmitter);
        readByte(element, "emitterAlphaMin", mask.alphaMin);
        readByte(element, "emitterAlphaMax", mask.alphaMax);
        // setScale takes both factors together, so they start from the current ones and a record
        // may give just one of them.
        float scaleX = mask.scaleX, scaleY = mask.scaleY;
        ReadXmlFloatAttribute(element, "emitterScaleX", scaleX);
        ReadXmlFloatAttribute(element, "emitterScaleY", scaleY);
        mask.setScale(scaleX, scaleY);
        // Loaded last, so the alpha limits and the scale are in place when the mask is built.
        loadMask();
    }
    readDegrees(element, "emitterAngle", emitterAngle);
    readDegrees(element, "emitterRange", emitterRange);
    readDegrees(element, "emitterOrientation", emitterOrientation);
    readShapeXml(element);
    readBool(element, "isAnimation", isAnimation);
    ReadXmlIntAttribute(element, "frameWidth", frameWidth);
    ReadXmlIntAttribute(element, "frameHeight", frameHeight);
    readBool(element, "isScaledNonproportional", isScaledNonproportional);
    readBool(element, "isEqualCreateTime", isEqualCreateTime);
    // The count is taken as written; restart brings it into range.
    ReadXmlIntAttribute(element, "numOfParticles", numOfParticles);
}

// Only the attributes of the chosen shape count; the others' values are 0.
void ParticleSystemBase::readShapeXml(const TiXmlElement* element)
{
    // Cleared first so that changing the shape leaves no old sizes behind. The three fields are
    // reused: shapeA is a horizontal radius for an ellipse, a length for a line and a width for a
    // rectangle.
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

bool ParticleSystemBase::readSettingsBinary(BinaryReader& reader)
{
    // The fields have no labels, so this order is the format and must stay in step with
    // writeSettingsBinary. Adding, dropping or moving one read shifts all fields after it.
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
    if (traits.hotPoint)
    {
        hotPointX = reader.readFloat();
        hotPointY = reader.readFloat();
    }
    texture = reader.readString();
    // Tested before the texture is acquired, so a name from a record that was cut short is not
    // looked up.
    if (!reader.isOk())
        return false;
    loadTexture();
    const int type = reader.readInt32();
    // With mask emitters a type outside the known range falls back to the point, without a
    // message.
    if (traits.maskEmitter)
        emitterType = type >= 0 && type <= EmitterMaskShape ? type : EmitterPoint;
    // Version 1 knows no mask: its types end at the ellipse, and an unknown one is reported and
    // leaves the type as it was.
    else if (type >= EmitterPoint && type <= EmitterEllipse)
        emitterType = type;
    else if (reader.isOk())
        logError("Unknown emitter type " + intToString(type));
    // The mask fields exist in the record only for this type. Reading them for another shape would
    // consume the angles that follow.
    if (traits.maskEmitter && emitterType == EmitterMaskShape)
    {
        emitterMask = reader.readString();
        showEmitter = reader.readBool();
        // The limits are stored as 32-bit numbers and cut down to their lowest byte.
        mask.alphaMin = std::uint8_t(reader.readInt32() & 0xFF);
        mask.alphaMax = std::uint8_t(reader.readInt32() & 0xFF);
        const float scaleX = reader.readFloat();
        const float scaleY = reader.readFloat();
        mask.setScale(scaleX, scaleY);
        // Stops before loadMask, so a mask name from a broken record is not opened.
        if (!reader.isOk())
            return false;
        loadMask();
    }
    // Angles are stored as whole degrees here, so fractions that an XML record can keep are
    // absent.
    emitterAngle = float(reader.readInt32()) * kDegToRad;
    emitterRange = float(reader.readInt32()) * kDegToRad;
    emitterOrientation = float(reader.readInt32()) * kDegToRad;
    readShapeBinary(reader);
    isAnimation = reader.readBool();
    frameWidth = reader.readInt32();
    frameHeight = reader.readInt32();
    isScaledNonproportional = reader.readBool();
    isEqualCreateTime = reader.readBool();
    return true;
}

void ParticleSystemBase::readShapeBinary(BinaryReader& reader)
{
    // One layout stores three numbers whose meaning follows the emitter type; the other stores
    // separate fields for the line, rectangle and ellipse.
    if (!traits.fieldsPerShape)
    {
        shapeA = reader.readFloat();
        shapeB = reader.readFloat();
        shapeC = reader.readFloat();
        return;
    }
    // All six fields are read whatever the type, because they are present in the record and the
    // reader must end up behind them. The ones that match the type are then copied.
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
}

void ParticleSystemBase::writeSettingsXml(TiXmlElement& element) const
{
    element.SetAttribute("name", name.c_str());
    element.SetAttribute("numOfParticles", numOfParticles);
    setFloat(element, "lifeInitial", lifeInitial);
    setFloat(element, "lifeVariation", lifeVariation);
    setFloat(element, "startTime", startTime);
    setFloat(element, "deadCountTime", deadCountTime);
    setFloat(element, "bornTime", bornTime);
    element.SetAttribute("additive", BoolToText(additive));
    element.SetAttribute("linkedParticles", BoolToText(linkedParticles));
    element.SetAttribute("needStartDeadCounter", BoolToText(needStartDeadCounter));
    element.SetAttribute("orientParticles", BoolToText(orientParticles));
    element.SetAttribute("isVelocity", BoolToText(isVelocity));
    element.SetAttribute("isEqual", BoolToText(isEqual));
    if (traits.hotPoint)
    {
        setFloat(element, "hotPointX", hotPointX);
        setFloat(element, "hotPointY", hotPointY);
    }
    element.SetAttribute("texture", texture.c_str());
    element.SetAttribute("emitterType", EmitterTypeWord(emitterType));
    // The mask's attributes stand in every record, whatever the type.
    if (traits.maskEmitter)
    {
        element.SetAttribute("emitterMask", emitterMask.c_str());
        // Written as a number, unlike the other flags, which go through BoolToText.
        element.SetAttribute("showEmitter", showEmitter ? 1 : 0);
        element.SetAttribute("emitterAlphaMin", int(mask.alphaMin));
        element.SetAttribute("emitterAlphaMax", int(mask.alphaMax));
        setFloat(element, "emitterScaleX", mask.scaleX);
        setFloat(element, "emitterScaleY", mask.scaleY);
    }
    // Back to degrees with the fraction kept, where the binary writer keeps whole degrees.
    setFloat(element, "emitterAngle", emitterAngle / kDegToRad);
    setFloat(element, "emitterRange", emitterRange / kDegToRad);
    setFloat(element, "emitterOrientation", emitterOrientation / kDegToRad);
    // Every shape attribute is written, 0 unless it belongs to the type (set again in its place).
    for (const char* shape : {"lineLength", "rectWidth", "rectHeight", "ellipseRHor", "ellipseRVert", "ellipseThickness"})
        element.SetAttribute(shape, "0");
    // Replaces the 0 written just above for the attributes of the current shape, so a reader finds
    // real sizes under one shape's names and 0 under the rest.
    if (emitterType == EmitterLine)
        setFloat(element, "lineLength", shapeA);
    else if (emitterType == EmitterRect)
    {
        setFloat(element, "rectWidth", shapeA);
        setFloat(element, "rectHeight", shapeB);
    }
    else if (emitterType == EmitterEllipse)
    {
        setFloat(element, "ellipseRHor", shapeA);
        setFloat(element, "ellipseRVert", shapeB);
        setFloat(element, "ellipseThickness", shapeC);
    }
    element.SetAttribute("isAnimation", BoolToText(isAnimation));
    element.SetAttribute("frameWidth", frameWidth);
    element.SetAttribute("frameHeight", frameHeight);
    element.SetAttribute("isScaledNonproportional", BoolToText(isScaledNonproportional));
    element.SetAttribute("isEqualCreateTime", BoolToText(isEqualCreateTime));
}

// Versions 2 and 3 only (version 1 writes nothing), so the three shape fields of their layout.
void ParticleSystemBase::writeSettingsBinary(BinaryWriter& writer) const
{
    // The same sequence as in readSettingsBinary, including the trait tests around the hot point
    // and the mask; a change on one side needs the same change on the other.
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
    if (traits.hotPoint)
    {
        writer.writeFloat(hotPointX);
        writer.writeFloat(hotPointY);
    }
    writer.writeString(texture);
    writer.writeInt32(emitterType);
    // The reader repeats this test on the type it has just read, so the type must be written
    // before the mask fields.
    if (traits.maskEmitter && emitterType == EmitterMaskShape)
    {
        writer.writeString(emitterMask);
        writer.writeBool(showEmitter);
        writer.writeInt32(mask.alphaMin);
        writer.writeInt32(mask.alphaMax);
        writer.writeFloat(mask.scaleX);
        writer.writeFloat(mask.scaleY);
    }
    // An angle of 12.7 degrees is stored as 12, so saving and loading in binary can change it
    // slightly.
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
}

void ParticleSystemBase::finishLoading()
{
    // Reported before the sizes are corrected, so the message shows the numbers from the record.
    if (isAnimation && (frameWidth <= 0 || frameHeight <= 0))
        logError("Particles", "The particle system \"" + name + "\" has an empty animation frame (" +
                                  std::to_string(frameWidth) + " x " + std::to_string(frameHeight) + "); taken as 1 x 1.");
    // Frames are counted by dividing by the frame size.
    if (isAnimation || !traits.framesOnlyWhenAnimated)
    {
        // Keeps later divisions by the frame size from hitting zero. When a version uses frames
        // for animations only and this system has none, the sizes stay as loaded.
        frameWidth = std::max(frameWidth, 1);
        frameHeight = std::max(frameHeight, 1);
    }
    // The loading step is skipped when there is no application object.
    if (Core::application)
        Core::application->OnLoadingStep();
}

// Returns false in each case, so a loader can report the damage and fail in one statement. The
// name appears in the message only if it had been read before the damage.
bool ParticleSystemBase::refuseRecord() const
{
    logError("Particles", "A binary particle system record" + (name.empty() ? std::string() : " (\"" + name + "\")") +
                              " ends early or is damaged; it is not used.");
    return false;
}

// --- Running -----------------------------------------------------------------------------------

void ParticleSystemBase::SetPosition(float x, float y)
{
    emitterX = x;
    emitterY = y;
}

void ParticleSystemBase::SetColor(float r, float g, float b)
{
    colourR = r;
    colourG = g;
    colourB = b;
}

int ParticleSystemBase::restart()
{
    time = 0.0f;
    // The loaded count is limited here, before the caller sizes anything by it: a negative count
    // becomes 0 and a huge one kMaxParticles. The result is also stored, so a later save writes
    // the limited number.
    numOfParticles = std::clamp(numOfParticles, 0, kMaxParticles);
    return numOfParticles;
}

void ParticleSystemBase::growOlder(ParticleState& particle, float dt) const
{
    // A negative age is the remaining birth delay, during which the origin follows the emitter.
    // The test comes before the age grows, so the step that crosses zero still picks up the
    // present position: from -0.05 with dt 0.1 the origin is set and the age becomes 0.05. After
    // that this method leaves the origin where the particle was born.
    if (particle.age < 0.0f)
    {
        particle.originX = emitterX;
        particle.originY = emitterY;
    }
    particle.age += dt;
}

float ParticleSystemBase::drawLife() const
{
    // A life of 2 with variation 0.5 is drawn from 1.5..2.5.
    return math::RandomFloatRange(lifeInitial - lifeVariation, lifeInitial + lifeVariation);
}

int ParticleSystemBase::lastFrameOfTexture() const
{
    // Without a texture, or with a frame larger than it, there are no frames to step through.
    if (!particleTexture || frameWidth <= 0 || frameHeight <= 0 || (traits.framesOnlyWhenAnimated && !isAnimation))
        return 0;
    // The picture's size: known from its header once the texture is declared, loaded or not.
    const IRect picture = particleTexture->getBitmapRect();
    // Whole frames only: each integer division drops a partial column or row. A 256 x 128 picture
    // with 64 x 64 frames has 4 * 2 = 8 frames, so the last index is 7. The product is taken in 64
    // bits because two large int factors could overflow.
    const long long frames = (long long)(std::max(picture.width, 0) / frameWidth) *
                             (long long)(std::max(picture.height, 0) / frameHeight);
    // A frame larger than the picture gives 0 frames, and the lower limit turns the resulting -1
    // into frame 0. The upper limit makes the result fit an int.
    return int(std::clamp(frames - 1, 0LL, 1000000LL));
}

float ParticleSystemBase::drawDirection(float heading, int index, int count) const
{
    // Equal spacing starts at the lower edge of the range and stops one step before the upper
    // edge. With a full circle and 4 particles the directions lie at -180, -90, 0 and 90 degrees
    // around the middle; including the far edge would put two particles on the same heading. The
    // count must not be 0.
    if (isEqual)
        return heading + emitterAngle - emitterRange / 2.0f + emitterRange * float(index) / float(count);
    // Otherwise the direction is random within half the range on either side of emitterAngle, and
    // index and count play no part.
    return heading + math::RandomFloatRange(emitterAngle - emitterRange / 2.0f, emitterAngle + emitterRange / 2.0f);
}

ParticleSystemBase::BirthPoint ParticleSystemBase::drawBirthPoint() const
{
    BirthPoint point;
    switch (emitterType)
    {
    case EmitterEllipse:
    {
        const float theta = math::RandomFloatRange(0.0f, 2.0f * kPi);
        // The thickness widens the outline by half on each side: radius 100 and thickness 20 give
        // 90..110. The two radii are drawn separately, so the random numbers come in the order
        // angle, horizontal radius, vertical radius.
        const float rx = math::RandomFloatRange(shapeA - shapeC / 2.0f, shapeA + shapeC / 2.0f);
        const float ry = math::RandomFloatRange(shapeB - shapeC / 2.0f, shapeB + shapeC / 2.0f);
        point.x = std::cos(theta) * rx;
        point.y = std::sin(theta) * ry;
        point.heading = theta; // outwards
        point.onShape = true;
        break;
    }
    case EmitterLine:
        // The line lies along the x axis, centred on the emitter, and its heading is at right
        // angles to it. The emitter's orientation is applied later by placeOnShape.
        point.x = math::RandomFloatRange(-shapeA / 2.0f, shapeA / 2.0f);
        point.heading = kPi / 2.0f;
        point.onShape = true;
        break;
    case EmitterRect:
        // Points are spread over the whole area of the rectangle, not just its outline.
        point.x = math::RandomFloatRange(-shapeA / 2.0f, shapeA / 2.0f);
        point.y = math::RandomFloatRange(-shapeB / 2.0f, shapeB / 2.0f);
        point.heading = kPi / 2.0f;
        point.onShape = true;
        break;
    case EmitterMaskShape:
    {
        if (!traits.maskEmitter)
            break; // a version without the mask emits from the point
        const FPoint picked = mask.Pick(1.0f);
        point.x = picked.x;
        point.y = picked.y;
        point.heading = kPi / 2.0f;
        point.onShape = true;
        break;
    }
    // A point emitter, or an unknown type, leaves onShape unset, which tells placeOnShape to skip
    // the turn.
    default:
        break;
    }
    return point;
}

// Sets the particle's origin and its offset on the shape and returns the heading there, the base
// that drawDirection expects. Origin and offset are kept apart so that the origin can follow the
// emitter without disturbing the place on the shape.
float ParticleSystemBase::placeOnShape(ParticleState& particle) const
{
    particle.originX = emitterX;
    particle.originY = emitterY;
    BirthPoint point = drawBirthPoint();
    float heading = 0.0f;
    if (point.onShape)
    {
        // Position and heading turn by the same angle so that they still fit together. With an
        // orientation of 90 degrees a line point at (10, 0) moves to (0, 10) and its heading goes
        // from 90 to 180 degrees. A point emitter returns heading 0 and ignores the orientation.
        Turn(emitterOrientation, point.x, point.y);
        heading = emitterOrientation + point.heading;
    }
    particle.offsetX = point.x;
    particle.offsetY = point.y;
    return heading;
}

void ParticleSystemBase::Turn(float angle, float& x, float& y)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // The new x waits in rx because the next line still needs the old x. Turning (1, 0) by 90
    // degrees gives (0, 1).
    const float rx = x * c - y * s;
    y = x * s + y * c;
    x = rx;
}

void ParticleSystemBase::Travel(ParticleState& particle, float speed, float spin, float dt)
{
    // Builds the step along the x axis and turns it into the direction of travel. At speed 100, dt
    // 0.1 and a total angle of 90 degrees, travelY grows by 10.
    float moveX = dt * speed, moveY = 0.0f;
    // The spin is added to the direction for this step only; the stored direction does not change,
    // so spin is an angle and not a turning rate.
    Turn(particle.direction + spin, moveX, moveY);
    particle.travelX += moveX;
    particle.travelY += moveY;
}

void ParticleSystemBase::AdvanceFrames(ParticleState& particle, float fps, float dt)
{
    // Averages the old and new rates over the step, so a changing rate is followed smoothly: from
    // 10 to 20 frames per second over 0.1 seconds gives 1.5 frames. previousFps may be replaced
    // only after this.
    const float d = (particle.previousFps + fps) * dt * 0.5f;
    particle.frameAccumulator += d;
    particle.previousFps = fps;
    // A broken rate would otherwise stay in the accumulator for good and make the integer
    // conversions below undefined. The frame stays as it is.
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
        // The fraction stays for the next step. With 7.3 accumulated and 4 frames in the range,
        // 0.3 remains and the 7 whole frames reduce to 3 steps.
        const float whole = std::floor(particle.frameAccumulator);
        particle.frameAccumulator -= whole;
        steps = (long long)std::fmod(whole, float(count));
    }
    else if (d <= 0.0f && particle.frameAccumulator < 0.0f)
    {
        // Running backwards rounds up so that the remainder ends up between 0 and 1 again: at
        // -0.25 one frame is stepped back and 0.75 remains.
        const float whole = std::ceil(-particle.frameAccumulator);
        particle.frameAccumulator += whole;
        steps = -(long long)std::fmod(whole, float(count));
    }
    // In C++ the remainder of a negative number is negative, hence the added count and the second
    // remainder. In the range 2..5, one step back from frame 2 gives (-1 + 4) % 4 = 3, which is
    // frame 5. The range must hold at least one frame, or this divides by zero.
    const long long frame = ((particle.frame - particle.firstFrame + steps) % count + count) % count;
    particle.frame = int(frame) + particle.firstFrame;
}

// --- Drawing -----------------------------------------------------------------------------------

FPoint ParticleSystemBase::centreOf(const ParticleState& particle, float originX, float originY, float x, float y) const
{
    // In velocity mode the position comes from the distance gathered by Travel, and x and y are
    // ignored. In the other mode x and y are the displacement from the birth place. The caller
    // passes the origin, so it can give the emitter's position in place of the particle's own.
    if (isVelocity)
        return FPoint(particle.offsetX + originX + particle.travelX, particle.offsetY + originY + particle.travelY);
    return FPoint(x + originX + particle.offsetX, y + originY + particle.offsetY);
}

std::uint8_t ParticleSystemBase::Channel(float value, int deviceChannel, float factor)
{
    // A value of 200 with a device channel of 128 and a factor of 0.5 gives about 50.2, stored as
    // 50.
    const float v = value * float(deviceChannel) / 255.0f * factor;
    // Written as a negated comparison so that NaN also ends up as 0; v < 0 would let it through to
    // the conversion.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : std::uint8_t(v);
}

FRect ParticleSystemBase::frameRectangle(int frame) const
{
    // The whole texture, in the order x start, x end, y start, y end. It is also the result when
    // no usable frame grid exists.
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    if (!isAnimation || frameWidth <= 0 || frameHeight <= 0)
        return uv;
    const IRect bitmap = particleTexture->getBitmapRect();
    const float w = float(bitmap.width), h = float(bitmap.height);
    const int columns = bitmap.width / frameWidth;
    // Guards the division and remainder by columns below, which is 0 when a frame is wider than
    // the picture.
    if (columns <= 0 || w <= 0.0f || h <= 0.0f)
        return uv;
    // Frames are numbered left to right, then row by row from the top. In a 256 x 128 picture with
    // 64 x 64 frames, frame 5 is column 1, row 1.
    const int col = frame % columns;
    const int row = frame / columns;
    uv.xStart = std::clamp(float(col * frameWidth) / w, 0.0f, 1.0f);
    uv.xEnd = std::clamp(float((col + 1) * frameWidth) / w, 0.0f, 1.0f);
    // The vertical texture coordinate runs upwards while rows count downwards, hence the
    // subtraction from 1. Row 1 of the same picture covers 0 to 0.5, and row 0 covers 0.5 to 1.
    uv.yEnd = std::clamp(1.0f - float(row * frameHeight) / h, 0.0f, 1.0f);
    uv.yStart = std::clamp(1.0f - float((row + 1) * frameHeight) / h, 0.0f, 1.0f);
    return uv;
}

void ParticleSystemBase::quadCorners(float x, float y, float hw, float hh, float angle, int frame, bool hotPointShift,
                                     math::Vector3 (&corners)[4], FRect& uv) const
{
    // An unturned quad skips the trigonometry and gets exact factors. The texture must be present,
    // because it is used below without a test.
    const float sinR = angle == 0.0f ? 0.0f : std::sin(angle);
    const float cosR = angle == 0.0f ? 1.0f : std::cos(angle);
    // Unless the hot point is exactly (0, 0), which counts as the centre.
    if (hotPointShift && !(hotPointX == 0.0f && hotPointY == 0.0f))
    {
        // The hot point is a fraction of the quad, with 0.5 as the middle. At hot point x 1 and
        // half width 10, dx is 10, so an unturned quad moves 10 to the left and its right edge
        // meets the given position.
        const float dx = (hotPointX - 0.5f) * 2.0f * hw;
        const float dy = (hotPointY - 0.5f) * 2.0f * hh;
        // The shift is turned along with the quad, so the hot point stays on the given position at
        // any angle.
        x -= dx * cosR - dy * sinR;
        y -= dy * cosR + dx * sinR;
    }
    uv = frameRectangle(frame);
    FRect xy(-hw, hw, -hh, hh);
    // Gets both rectangles before the corners are taken from xy, so any adjustment it makes
    // reaches the geometry as well as the texture coordinates.
    particleTexture->scaleUVRect(xy, uv);
    // The corners run along the start edge of y first, then along its end edge. Whoever fills in
    // texture coordinates and colours must use the same order.
    const float cornersX[4] = {xy.xStart, xy.xEnd, xy.xStart, xy.xEnd};
    const float cornersY[4] = {xy.yStart, xy.yStart, xy.yEnd, xy.yEnd};
    for (int k = 0; k < 4; ++k)
        corners[k] = math::Vector3(x + cornersX[k] * cosR - cornersY[k] * sinR, y + cornersX[k] * sinR + cornersY[k] * cosR,
                                   0.0f);
}

VertexBufferIndexed* ParticleSystemBase::QuadBuffer(std::size_t count)
{
    VertexBufferIndexed* buffer = Render::quadBatchBuffer();
    // A quad takes four vertices, so 10 quads need 40. The buffer is shared and is not shrunk
    // here, so it may be larger than the present batch. A null buffer is passed on, and DrawQuads
    // accepts it.
    if (buffer && buffer->vertices.size() < count * 4)
        buffer->reserveQuads(int(count)); // grows to the largest batch
    return buffer;
}

void ParticleSystemBase::DrawQuads(VertexBufferIndexed* buffer, int quads)
{
    if (!buffer || quads <= 0)
        return;
    // The counts are set for each batch because the buffer may have room for more quads than were
    // filled this time. A quad is four vertices and two triangles, so 3 quads give 12 vertices and
    // 18 indices.
    buffer->vertexCount = 4 * quads;
    buffer->indexCount = 6 * quads;
    // Marked as changed before the upload, and uploaded before the draw, so that the vertices just
    // written are the ones drawn.
    buffer->dirty = true;
    buffer->upload(4 * quads);
    buffer->draw(4 * quads);
}
