#pragma once
// The engine's single registry of loaded resources. Every 2-D, volume and cube texture, shader,
// frame, streaming and model animation, particle texture and sprite sheet is declared here under
// an id and a group, made by the resource factory and owned by the manager for the rest of the run
// (2-D textures until shut-down). Resources go on and off the device group by group: scripts do it
// explicitly, layers through counted (automatic) uploads and releases. A texture nobody declared
// is made on demand from its id as a path and kept.
//
// It also keeps the text table (filled by the text-table readers, it is their TextSink) and the
// texts that show game variables (it is the texts' TextDirectory).
//
// Threads: the resource loader thread declares and uploads while the main thread looks up and
// draws. Every public operation takes the manager's recursive lock, lookups and releases included.
// Foreign code that may take locks of its own (the loading screen's tick, error boxes) runs
// outside it.
#include "Core/Resources/ParticleTextureTable.h"
#include "Core/Resources/ResourceTable.h"
#include "Core/GameData/TextTables.h"
#include "Render/Text/TText.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {
class Animation;
class Sheet;
class StreamingAnimation;
}

namespace Core {

// A declared resource may be named with a leading "#"; both spellings name one resource.
std::string withoutHash(const std::string& id);

// A "sample" item of a "Sounds" section, as read.
struct SoundSampleDescription
{
    std::string id;
    std::string path;
    int mode = 0;          // 1 stream, 2 cache, 3 stream+cache
    int mix = 2;
    float volumeFactor = 1.0f;
    std::string group;
    int volumeMode = 0;    // 1 sound, 2 music, 3 ambience
    float pan = 0.0f;
    bool pausable = true;
};

// Where samples and sound groups go; the sound manager installs these. Unset hooks do nothing
// (the samples read are kept in any case, see sampleDescriptions).
struct SoundHooks
{
    std::function<void(const SoundSampleDescription&)> addSample;
    std::function<void(const std::string& group)> uploadGroup;
    std::function<void(const std::string& group)> releaseGroup;
};

// An item of a section whose resource kind is kept as its description until the kind's factory
// slot makes objects: the item element as XML text.
struct StoredDescription
{
    std::string id;
    std::string group;
    std::string element;
};

// The tables that have group counters.
enum class ResourceKind
{
    Textures2D,
    VolumeTextures,
    CubeTextures,
    Shaders,
    StreamingAnimations,
    ModelAnimations,
};

class ResourceManagerImpl : public TextSink, public TextDirectory
{
public:
    using Element = rapidxml::xml_node<char>;

    ResourceManagerImpl();
    // Frees what the manager owns. The process's manager is never destroyed (see instance).
    ~ResourceManagerImpl() override;
    ResourceManagerImpl(const ResourceManagerImpl&) = delete;
    ResourceManagerImpl& operator=(const ResourceManagerImpl&) = delete;

    // The process's manager: made on first use, lives until the process ends, is the texts'
    // directory and receives the game variables' changes for its texts.
    static ResourceManagerImpl& instance();

    // --- Textures and sheets ---------------------------------------------------------------------
    // Never null: a declared texture (through "#" and aliases), an on-demand one, or a new one made
    // from the id as a path.
    Render::Texture* getTexture(const std::string& id, bool bilinear);
    void addTexture(const std::string& path, const std::string& id, const std::string& group,
                    bool uploadNow, bool hitMask);
    bool hasTexture(const std::string& id);
    Render::Texture* getParticleTexture(const std::string& name, const std::string& group, bool bilinear);
    void uploadParticleTexture(const std::string& name);
    void releaseParticleTexture(const std::string& name);
    // A new frame texture of the first sheet of the group that has the frame; null when none has.
    Render::Texture* findSheetFrame(const std::string& frameName, const std::string& group);
    Render::Sheet* getSheet(const std::string& descriptionPath, const std::string& texturePath,
                            const std::string& group, bool compress, int pixelType);
    // Declared volume and cube textures; an unknown id reports "Resource not found. id=<id>".
    Render::VolumeTexture* getVolumeTexture(const std::string& id);
    Render::CubeTexture* getCubeTexture(const std::string& id);

    // --- Other kinds -----------------------------------------------------------------------------
    // A new clone of the declared animation, owned by the pointer; empty (with the error box
    // "Resource not found. id=<id>") for an unknown id.
    std::shared_ptr<Render::Animation> getAnimation(const std::string& id);
    std::shared_ptr<Render::StreamingAnimation> getStreamingAnimation(const std::string& id);
    // A clone of the declared model resource (its own nodes and animations), empty with the
    // error box for an unknown id.
    std::shared_ptr<Render::ModelAnimation> getModelAnimation(const std::string& id);
    Render::ShaderProgram* getShader(const std::string& id);
    bool hasShader(const std::string& id);
    // The description of an item of "Animations", "StreamingAnimations", "ModelAnimations" or
    // "Shaders" as read; false when the section declared no such id.
    bool findStoredDescription(const std::string& section, const std::string& id, StoredDescription& out);
    std::size_t storedDescriptionCount(const std::string& section);
    std::vector<SoundSampleDescription> sampleDescriptions();
    void setSoundHooks(SoundHooks hooks);

    // --- Groups and single resources -------------------------------------------------------------
    void UploadResourceGroup(const std::string& group);
    void ReleaseResourceGroup(const std::string& group);
    void AutoUploadGroup(const std::string& group);
    void AutoReleaseGroup(const std::string& group);
    void UploadResource(const std::string& id);
    void ReleaseResource(const std::string& id);
    int groupCounter(ResourceKind kind, const std::string& group);

    // Reads a resource description file (see ResourceDescriptions.cpp).
    void LoadResource(const std::string& path);

    // --- Texts -----------------------------------------------------------------------------------
    // The empty text, with the error line "Not found text: <id>", for an unknown id.
    TText* getText(const std::string& id) override;
    bool hasText(const std::string& id) const override;
    void removeText(const std::string& id) override;
    void addText(const TextTableRow& row) override;
    std::string getFirstTextId();
    std::string getNextTextId(const std::string& id);
    void ClearTexts();
    // The text-table routes into this manager; a route that read a table ticks the loading screen.
    bool LoadTextOds(const std::string& name, bool reload);
    bool LoadTextXml(const std::string& name, bool reload);
    void registerText(TText* text) override;
    void unregisterText(TText* text) override;
    void UpdateTexts();
    void setTextsVariable(const std::string& name, const std::string& value);

    // --- Texture memory --------------------------------------------------------------------------
    // The device reports the bytes each upload takes and each release frees; the driver cannot
    // tell it on every platform.
    void noteTextureMemory(std::int64_t bytesDelta);
    std::int64_t getTextureMemoryBytes() const { return textureMemoryBytes.load(); }
    unsigned getUsedTextureMemoryMB() const;

    // --- Life cycle ------------------------------------------------------------------------------
    // Releases and destroys every 2-D texture; the first step of shut-down.
    void deleteAllTextures();
    // Writes the particle texture groups ("ParticleGroups.xml"); false when it cannot be written.
    bool saveParticleGroups(const std::string& file = "ParticleGroups.xml");

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    // Under the lock.
    // Follows aliases; resolved is the id where the chain ended (the id itself after a cycle).
    Render::Texture* findDeclaredTexture(const std::string& id, bool bilinear, std::string& resolved);
    Render::Texture* makeOnDemandTexture(const std::string& id, bool bilinear);
    Render::Texture* findSheetFrameLocked(const std::string& frameName, const std::string& group);
    void declareTexture(const std::string& id, Render::Texture* texture, const std::string& path,
                        const std::string& group);
    // A second declaration of an id keeps the first object; the later one, which would belong to
    // nobody, is freed. T is complete where this is used.
    template <class T>
    void declareOwned(ResourceTable<T>& table, const std::string& id, T* resource,
                      const std::string& path, const std::string& group)
    {
        if (!table.add(id, resource, path, group))
            delete resource;
    }
    void uploadSoundGroup(const std::string& group);
    void releaseSoundGroup(const std::string& group);
    void autoUploadCounted(const std::string& group);
    void autoReleaseCounted(const std::string& group);
    void reportNotFound(const std::string& id);

    // Section readers (ResourceDescriptions*.cpp). file names the description in log lines.
    void readSection(Element* section, const std::string& file);
    void readFonts(Element* section, const std::string& file);
    void readSheets(Element* section, const std::string& file);
    void readTextures(Element* section, const std::string& file);
    void readTextures2D(Element* section, const std::string& file);
    void readTextureItems(Element* section, const std::string& file, const char* itemName, bool frameAlphaLimit);
    // Volume and cube sections; create makes the item's object through the factory.
    template <class T, class Create>
    void readOwnedTextureItems(Element* section, const std::string& file, const char* itemName,
                               ResourceTable<T>& table, Create create);
    void readTextures3D(Element* section, const std::string& file);
    void readTexturesCube(Element* section, const std::string& file);
    // Sections kept as descriptions: each item with an "id" is stored, then declareItem makes and
    // declares its object, both under the lock. A null itemName reads every child element.
    using DeclareDescribedItem = std::function<void(Element* item, const std::string& id, const std::string& group)>;
    void readDescribedItems(Element* section, const std::string& file, const char* itemName,
                            const DeclareDescribedItem& declareItem);
    void readAnimations(Element* section, const std::string& file);
    void readStreamingAnimations(Element* section, const std::string& file);
    void readModelAnimations(Element* section, const std::string& file);
    void readShaders(Element* section, const std::string& file);
    void readSounds(Element* section, const std::string& file);
    void storeDescription(const std::string& section, Element* item, const std::string& id,
                          const std::string& group);

    mutable std::recursive_mutex lock;

    ResourceTable<Render::Texture> textures;
    std::map<std::string, std::string> aliases;   // alias id → target id
    ResourceTable<Render::VolumeTexture> volumeTextures;
    ResourceTable<Render::CubeTexture> cubeTextures;
    ResourceTable<Render::ShaderProgram> shaders;
    ResourceTable<Render::Animation> animations;
    ResourceTable<Render::StreamingAnimation> streamingAnimations;
    ResourceTable<Render::ModelAnimation> modelAnimations;
    ParticleTextureTable particleTextures;
    std::map<std::string, Render::Texture*> onDemandTextures;
    std::vector<TText*> registeredTexts;
    std::map<std::string, std::shared_ptr<TText>> texts;
    TText emptyText;
    std::map<std::string, std::vector<Render::Sheet*>> sheetsByGroup;
    std::map<std::string, Render::Sheet*> sheetsByPath;

    // section → id → description, for kinds whose objects are not made yet.
    std::map<std::string, std::map<std::string, StoredDescription>> storedDescriptions;
    std::vector<SoundSampleDescription> samples;
    SoundHooks soundHooks;
    std::atomic<std::int64_t> textureMemoryBytes{0};
};

} // namespace Core
