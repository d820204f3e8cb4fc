#pragma once
// What every particle system offers, whatever the effect-file version that carries it (one class
// per version). An effect owns its systems through this interface; the effects library creates
// them by version number, sets their resource group, then lets them read their record.
//
// Life of a system: after Reset it waits until its time reaches the record's birth time, then
// emits: each particle is born after its own delay, lives a drawn life and is emitted again when
// it ends. A system that "needs a dead counter" stops emitting at its dead-count time and finishes
// when every particle has died; any other system is endless and finishes only through Finish.
#include <string>

class TiXmlElement;
class BinaryReader;
class BinaryWriter;

namespace Render {
class Texture;
}

class AbstractParticleSystem
{
public:
    explicit AbstractParticleSystem(int version) : version(version) {}
    virtual ~AbstractParticleSystem() = default;
    AbstractParticleSystem& operator=(const AbstractParticleSystem&) = delete;

    virtual AbstractParticleSystem* Clone() = 0;
    virtual void Upload() = 0;
    virtual void Release() = 0;
    virtual bool LoadXml(const TiXmlElement* element) = 0;
    virtual bool LoadBinary(BinaryReader& reader) = 0;
    virtual void SaveXml(TiXmlElement* element) = 0;
    virtual void SaveBinary(BinaryWriter& writer) = 0;
    virtual void Reset() = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    virtual void DrawBatched() = 0;
    virtual bool IsFinished() = 0;
    virtual bool IsEndless() = 0;
    virtual void Finish() = 0;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void SetColor(float r, float g, float b) = 0;
    virtual void ShiftKeyRange(const std::string& blockName, int keyIndex, float value) = 0;
    virtual int getFrameWidth() = 0;
    virtual int getFrameHeight() = 0;

    const int version;
    std::string group;

protected:
    AbstractParticleSystem(const AbstractParticleSystem&) = default;
};

// Emitter shapes: where particles start.
enum EmitterType : int
{
    EmitterPoint = 0,
    EmitterLine = 1,
    EmitterRect = 2,
    EmitterEllipse = 3,
    EmitterMaskShape = 4
};

// The word of a shape in effect files ("point", "line", "rect", "ellipse", "mask"); the number of a
// word, or -1 for an unknown one.
const char* EmitterTypeWord(int type);
int EmitterTypeFromWord(const std::string& word);

// Texture names as systems store them: slashes forward, "//" collapsed, and a leading
// "textures/particles/" (any letter case) taken away.
std::string NormalizeParticleTextureName(const std::string& name);
// The resource path of a stored texture name: "Textures/Particles/" + name.
std::string ParticleTexturePath(const std::string& name);
// The particle texture of a stored name in the group, through the resource manager's particle
// table; null for an empty name.
Render::Texture* AcquireParticleTexture(const std::string& name, const std::string& group);

// "true" or "false": how the XML writers store a record's flags.
const char* BoolToText(bool value);
