/*
 * Keeps the game's resources in one table per kind, keyed by id and gathered in groups, and moves
 * them on and off the device through the current ResourceFactory. Most public calls take the
 * manager's lock. Groups go up and down either by explicit calls or by counted holds, which
 * GroupHold takes and gives back. A texture that no table declares is made on first request and
 * handed to ScreenTextures, which frees it some frames after a screen is left unless it is still
 * being drawn. That path takes the manager's lock first and the ScreenTextures lock second, so the
 * opposite order must not appear.
 */
#include "Core/Resources/ResourceManagerImpl.h"

#include "Core/App/Application.h"
#include "Core/GameData/IGameInfo.h"
#include "Core/Resources/GroupHold.h"
#include "Core/Resources/ScreenTextures.h"
#include "Core/Util/Log.h"
#include "Core/Util/StringUtils.h"
#include "Render/Animations/Animation.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Render/CubeTexture.h"
#include "Render/Images/ImageScratch.h"
#include "Render/ModelAnimation.h"
#include "Render/PartialTexture.h"
#include "Render/ShaderProgram.h"
#include "Render/Sheet.h"
#include "Render/Texture.h"
#include "Render/VolumeTexture.h"
#include "Xml/TinyXml.h"

#include <malloc.h>

#include <algorithm>
#include <set>
#include <thread>

namespace Core {

namespace {

// How far getTexture follows aliases before it gives up (a longer chain is taken for a cycle).
constexpr int kMaxAliasDepth = 16;

// Sheets of this group are searched by makeOnDemandTexture before a picture is read from its own
// file.
const std::string kParticlesGroup = "Particles";
// Particle textures asked for under this group are uploaded at once, and its sheets are the
// fallback when the requested group has no matching frame.
const std::string kCommonGroup = "Common";
// Asking for a particle texture under this group skips both the on-demand textures and the sheets,
// so a name not yet known gets a plain texture of its own.
const std::string kNoLoadGroup = "NoLoadGroup";

// Keeps upload time out of the frame time. Only on the main thread: the timer belongs to the main
// loop, which keeps running (and reading it) while the loader thread uploads.
class FrameTimerPause
{
public:
    // The decision is taken once and kept in a const member, so the destructor resumes the timer
    // exactly when this constructor paused it. Without an application, as in tools, nothing is
    // paused.
    FrameTimerPause() : paused(application && application->isMainThread())
    {
        if (paused)
            application->getTimer().pause();
    }
    ~FrameTimerPause()
    {
        // The application is tested again because it may have gone while the upload ran.
        if (paused && application)
            application->getTimer().resume();
    }
    FrameTimerPause(const FrameTimerPause&) = delete;
    FrameTimerPause& operator=(const FrameTimerPause&) = delete;

private:
    const bool paused;
};

// Only ever switches the filter on. Textures are shared between callers, so a request with false
// leaves alone what another caller asked for.
void applyBilinear(Render::Texture* texture, bool bilinear)
{
    if (bilinear && texture)
        texture->setFilter(1);
}

} // namespace

// Removes one leading '#': "#logo" gives "logo", "##logo" gives "#logo". The test for an empty id
// comes first, so id[0] is not read as a character of an empty string.
std::string withoutHash(const std::string& id)
{
    return !id.empty() && id[0] == '#' ? id.substr(1) : id;
}


// Each table gets the factory slot that uploads its kind, then the one that releases it. The slots
// are pointers to virtual members, so a call through them reaches the override of whichever
// factory is installed at that moment. Plain animations have no device slots, hence the two nulls.
// For 2-D textures the upload slot is ReloadTexture, which reads the file again.
ResourceManagerImpl::ResourceManagerImpl()
    : textures(&ResourceFactory::ReloadTexture, &ResourceFactory::ReleaseTexture),
      volumeTextures(&ResourceFactory::UploadVolumeTexture, &ResourceFactory::ReleaseVolumeTexture),
      cubeTextures(&ResourceFactory::UploadCubeTexture, &ResourceFactory::ReleaseCubeTexture),
      shaders(&ResourceFactory::UploadShader, &ResourceFactory::ReleaseShader),
      animations(nullptr, nullptr),
      streamingAnimations(&ResourceFactory::UploadStreamingAnimation, &ResourceFactory::ReleaseStreamingAnimation),
      modelAnimations(&ResourceFactory::UploadModelAnimation, &ResourceFactory::ReleaseModelAnimation)
{
}

// Deletes the objects directly, without going through the factory's release slots. The manager
// made by instance() does not come here, since it is never destroyed.
ResourceManagerImpl::~ResourceManagerImpl()
{
    // One texture can sit in several places (an on-demand texture also serves as a particle
    // texture): free each once.
    std::set<Render::Texture*> owned;
    for (auto& [id, entry] : textures.allEntries())
        owned.insert(entry.resource);
    for (auto& [id, texture] : onDemandTextures)
        owned.insert(texture);
    for (auto& [name, entry] : particleTextures.allEntries())
        owned.insert(entry.texture);
    // deleteAllTextures leaves table entries whose resource is null, so null can be among the
    // collected pointers.
    owned.erase(nullptr);
    for (Render::Texture* texture : owned)
        delete texture;
    // A sheet can be listed under its group and also cached by path, so sheets are gathered in a
    // set for the same reason as the textures.
    std::set<Render::Sheet*> sheets;
    for (auto& [group, list] : sheetsByGroup)
        sheets.insert(list.begin(), list.end());
    for (auto& [path, sheet] : sheetsByPath)
        sheets.insert(sheet);
    sheets.erase(nullptr);
    for (Render::Sheet* sheet : sheets)
        delete sheet;
    for (auto& [id, entry] : volumeTextures.allEntries())
        delete entry.resource;
    for (auto& [id, entry] : cubeTextures.allEntries())
        delete entry.resource;
    for (auto& [id, entry] : animations.allEntries())
        delete entry.resource;
    for (auto& [id, entry] : streamingAnimations.allEntries())
        delete entry.resource;
    for (auto& [id, entry] : modelAnimations.allEntries())
        delete entry.resource;
    for (auto& [id, entry] : shaders.allEntries())
        delete entry.resource;
}

ResourceManagerImpl& ResourceManagerImpl::instance()
{
    // Never destroyed: resources are owned until the process ends, and a loader thread may still
    // be using the manager while static objects go.
    static ResourceManagerImpl* const manager = [] {
        // The initialiser of a function-local static runs once even when several threads arrive
        // together; the others wait until the manager is complete.
        auto* made = new ResourceManagerImpl;
        TextDirectory::install(made);
        // The handler captures the pointer instead of calling instance(): entering instance()
        // again while its static is still being initialised would be undefined behaviour.
        IGameInfo::setTextsVariableHandler([made](const std::string& name, const std::string& value) {
            made->setTextsVariable(name, value);
        });
        return made;
    }();
    return *manager;
}

// The getters call this after their lock scope has closed, so other threads can use the manager
// while the error is being shown.
void ResourceManagerImpl::reportNotFound(const std::string& id)
{
    const std::string text = "Resource not found. id=" + id;
    showErrorBox(text, text);
}

// --- Textures ------------------------------------------------------------------------------------

Render::Texture* ResourceManagerImpl::findDeclaredTexture(const std::string& id, bool bilinear, std::string& resolved)
{
    // On return, resolved holds the id at which the search stopped. For an alias "a" to "b" where
    // "b" is not declared, the result is null and resolved is "b", which getTexture then uses for
    // the on-demand lookup.
    resolved = id;
    for (int depth = 0; depth <= kMaxAliasDepth; ++depth)
    {
        // An entry whose resource is null counts as undeclared, so the search goes on to the
        // aliases.
        if (auto* entry = textures.findEntry(resolved); entry && entry->resource)
        {
            applyBilinear(entry->resource, bilinear);
            return entry->resource;
        }
        auto alias = aliases.find(resolved);
        if (alias == aliases.end())
            return nullptr; // resolved: the id the rest of the lookup goes on with
        // The loop makes 17 lookups, at depths 0 to 16. A texture 16 aliases away is therefore
        // still found at depth 16, while one 17 aliases away is given up with the error below.
        resolved = alias->second;
    }
    logError("Texture alias chain deeper than " + intToString(kMaxAliasDepth) + " (a cycle?): " + id);
    // Goes back to the id asked for, so that a caller does not continue with an arbitrary member
    // of a cycle.
    resolved = id;
    return nullptr;
}

// Looks in three places in order: the declared textures (through aliases), the on-demand textures
// made earlier, and finally a new on-demand texture. An undeclared id is therefore not reported as
// missing here, unlike the ids of the other kinds.
Render::Texture* ResourceManagerImpl::getTexture(const std::string& idWithHash, bool bilinear)
{
    Lock guard(lock);
    // An alias whose target nobody declared stands for the target: its on-demand texture, made
    // from the target's path.
    std::string id;
    if (Render::Texture* declared = findDeclaredTexture(withoutHash(idWithHash), bilinear, id))
        return declared;
    if (auto onDemand = onDemandTextures.find(id); onDemand != onDemandTextures.end())
        return onDemand->second;
    return makeOnDemandTexture(id, bilinear);
}

// The caller must hold the lock, because this reads the sheet lists and writes onDemandTextures. A
// frame of a particle sheet is preferred; otherwise the id itself serves as the path of the
// picture.
Render::Texture* ResourceManagerImpl::makeOnDemandTexture(const std::string& id, bool bilinear)
{
    Render::Texture* texture = nullptr;
    if (sheetsByGroup.count(kParticlesGroup))
        texture = findSheetFrameLocked(normalizePath(removeExtension(id)), kParticlesGroup);
    if (!texture)
    {
        // The picture is decoded into the shared scratch area: load and upload as one step.
        Render::ImageScratchLock scratch = Render::lockImageScratch();
        texture = new Render::Texture(id, false, 1);
        texture->Upload(true);
    }
    else
        texture->Upload(true);
    applyBilinear(texture, bilinear);
    // From here on the manager owns the texture, and later requests for the same id find it here
    // instead of making a second one.
    onDemandTextures[id] = texture;
    // No group holds it: it stays on the device while a screen draws it.
    ScreenTextures::instance().add(texture);
    return texture;
}

// True only for a declared texture, reached directly or through aliases. On-demand textures do not
// count and none is made. Passing false for bilinear keeps the question from changing the filter.
bool ResourceManagerImpl::hasTexture(const std::string& id)
{
    Lock guard(lock);
    std::string resolved;
    return findDeclaredTexture(withoutHash(id), false, resolved) != nullptr;
}

void ResourceManagerImpl::declareTexture(const std::string& id, Render::Texture* texture,
                                         const std::string& path, const std::string& group)
{
    declareOwned(textures, id, texture, path, group);
}

void ResourceManagerImpl::addTexture(const std::string& path, const std::string& id,
                                     const std::string& group, bool uploadNow, bool hitMask)
{
    {
        Lock guard(lock);
        Render::Texture* texture = currentResourceFactory().CreateTexture(path);
        if (texture)
        {
            // The factory knows only the path, so the id and the group are filled in here, before
            // the texture enters the table.
            texture->id = id;
            texture->group = group;
            if (hitMask)
            {
                texture->hitMaskEnabled = true;
                texture->alphaLimit = 1;
            }
            declareTexture(id, texture, path, group);
            // A counter above 0 means the group is already held, and its upload has been and gone.
            // A texture declared late must catch up now or it would miss that upload; with a
            // counter of 0 it waits for the group.
            if (uploadNow || textures.counter(group) > 0)
                textures.upload(id);
        }
    }
    // Lets a drawing thread run while a loader thread declares many textures.
    std::this_thread::yield();
}

// The caller must hold the lock, also because indexing the map adds an empty list for a group that
// had none. Sheets are tried in list order and the first one with the frame wins. Null sheets are
// skipped.
Render::Texture* ResourceManagerImpl::findSheetFrameLocked(const std::string& frameName, const std::string& group)
{
    for (Render::Sheet* sheet : sheetsByGroup[group])
        if (sheet && sheet->hasFrame(frameName))
            return sheet->getFrameTexture(frameName);
    return nullptr;
}

// The locking entry for callers outside the manager. Code that already holds the lock uses
// findSheetFrameLocked.
Render::Texture* ResourceManagerImpl::findSheetFrame(const std::string& frameName, const std::string& group)
{
    Lock guard(lock);
    return findSheetFrameLocked(frameName, group);
}

// The description path alone is the cache key. A later call with the same description but another
// texture path, group, compression or pixel type gets the sheet made by the first call. A null
// result is cached as well, so a failed sheet is not tried again.
Render::Sheet* ResourceManagerImpl::getSheet(const std::string& descriptionPath, const std::string& texturePath,
                                             const std::string& group, bool compress, int pixelType)
{
    Lock guard(lock);
    if (auto cached = sheetsByPath.find(descriptionPath); cached != sheetsByPath.end())
        return cached->second;
    Render::Sheet* sheet =
        Render::Sheet::CreateFromFiles(descriptionPath, texturePath, group, compress, true, pixelType);
    sheetsByPath[descriptionPath] = sheet;
    return sheet;
}

// Returns the shared object from the table, not a copy, so the caller must not delete it. An
// unknown id is reported and gives null; nothing is made on demand for this kind.
Render::VolumeTexture* ResourceManagerImpl::getVolumeTexture(const std::string& id)
{
    Render::VolumeTexture* found = nullptr;
    {
        Lock guard(lock);
        found = volumeTextures.find(id);
    }
    if (!found)
        reportNotFound(id);
    return found;
}

Render::CubeTexture* ResourceManagerImpl::getCubeTexture(const std::string& id)
{
    Render::CubeTexture* found = nullptr;
    {
        Lock guard(lock);
        found = cubeTextures.find(id);
    }
    if (!found)
        reportNotFound(id);
    return found;
}

// --- Particle textures ---------------------------------------------------------------------------

Render::Texture* ResourceManagerImpl::getParticleTexture(const std::string& name, const std::string& group, bool bilinear)
{
    Lock guard(lock);
    // A known name keeps its one texture: making another (a new sheet frame each call) would give
    // the caller an object nobody owns.
    if (ParticleTextureEntry* known = particleTextures.find(name))
    {
        applyBilinear(known->texture, bilinear);
        // The same texture is registered again with the group of this call, so that a name used by
        // several groups is known to each of them while there is still one object.
        particleTextures.add(name, known->texture, group);
        if (group == kCommonGroup)
            particleTextures.uploadFor(name, kCommonGroup);
        return known->texture;
    }
    Render::Texture* texture = nullptr;
    if (group != kNoLoadGroup)
    {
        // An on-demand texture of the same name is shared rather than doubled. It then sits in two
        // containers, which is why the destructor collects textures in a set before deleting.
        if (auto onDemand = onDemandTextures.find(name); onDemand != onDemandTextures.end())
            texture = onDemand->second;
        else
        {
            const std::string frame = normalizePath(removeExtension(name));
            // The sheets of the requested group come first, then those of the common group, so a
            // group can supply its own version of a shared frame.
            texture = findSheetFrameLocked(frame, group);
            if (!texture)
                texture = findSheetFrameLocked(frame, kCommonGroup);
        }
    }
    if (!texture)
    {
        // Reached when no frame was found, or at once for the no-load group. LoadInfo is called
        // but no upload: the picture goes to the device later, with its group or through
        // uploadParticleTexture, unless the common group is asked for.
        texture = new Render::Texture;
        texture->path = name;
        texture->id = name;
        texture->group = group;
        texture->LoadInfo(name);
        texture->hitMaskEnabled = false;
        texture->mipLevels = 1;
    }
    applyBilinear(texture, bilinear);
    particleTextures.add(name, texture, group);
    if (group == kCommonGroup)
        particleTextures.uploadFor(name, kCommonGroup);
    return texture;
}

// Works on one name, whatever its group. The lookup result is carried out of the lock scope in a
// flag so that the log is written without holding the lock.
void ResourceManagerImpl::uploadParticleTexture(const std::string& name)
{
    bool known = false;
    {
        Lock guard(lock);
        if (ParticleTextureEntry* entry = particleTextures.find(name))
        {
            known = true;
            entry->upload();
        }
    }
    if (!known)
        logError("Try to upload: " + name);
}

// The entry itself decides whether it really goes, through releaseIfUnheld; this call does not
// force a texture off the device.
void ResourceManagerImpl::releaseParticleTexture(const std::string& name)
{
    bool known = false;
    {
        Lock guard(lock);
        if (ParticleTextureEntry* entry = particleTextures.find(name))
        {
            known = true;
            entry->releaseIfUnheld();
        }
    }
    if (!known)
        logError("Try to release: " + name);
}

// --- Other kinds ---------------------------------------------------------------------------------

std::shared_ptr<Render::Animation> ResourceManagerImpl::getAnimation(const std::string& id)
{
    // The caller gets a clone of its own, so playing it does not disturb the declared animation or
    // other users. Cloning happens under the lock, while the table entry cannot be changed by
    // another thread. An unknown id is reported and gives an empty pointer.
    Render::Animation* clone = nullptr;
    {
        Lock guard(lock);
        if (Render::Animation* declared = animations.find(id))
            clone = declared->Clone();
    }
    if (!clone)
        reportNotFound(id);
    return std::shared_ptr<Render::Animation>(clone);
}

// As with getAnimation, the declared object serves as a prototype: it is cloned under the lock and
// the shared pointer owns the clone.
std::shared_ptr<Render::StreamingAnimation> ResourceManagerImpl::getStreamingAnimation(const std::string& id)
{
    Render::StreamingAnimation* clone = nullptr;
    {
        Lock guard(lock);
        if (Render::StreamingAnimation* declared = streamingAnimations.find(id))
            clone = declared->Clone();
    }
    if (!clone)
        reportNotFound(id);
    return std::shared_ptr<Render::StreamingAnimation>(clone);
}

std::shared_ptr<Render::ModelAnimation> ResourceManagerImpl::getModelAnimation(const std::string& id)
{
    Render::ModelAnimation* clone = nullptr;
    {
        Lock guard(lock);
        if (Render::ModelAnimation* declared = modelAnimations.find(id))
            clone = declared->clone();
    }
    if (!clone)
        reportNotFound(id);
    return std::shared_ptr<Render::ModelAnimation>(clone);
}

// Shaders are shared like volume and cube textures: the pointer belongs to the manager and
// parameters set through it are seen by every user of that id.
Render::ShaderProgram* ResourceManagerImpl::getShader(const std::string& id)
{
    Render::ShaderProgram* found = nullptr;
    {
        Lock guard(lock);
        found = shaders.find(id);
    }
    if (!found)
        reportNotFound(id);
    return found;
}

bool ResourceManagerImpl::hasShader(const std::string& id)
{
    Lock guard(lock);
    return shaders.contains(id);
}

// The description is copied into out under the lock, so the caller may read it afterwards without
// locking. When the section or the id is unknown, out keeps its former value.
bool ResourceManagerImpl::findStoredDescription(const std::string& section, const std::string& id,
                                                StoredDescription& out)
{
    Lock guard(lock);
    auto kind = storedDescriptions.find(section);
    if (kind == storedDescriptions.end())
        return false;
    auto item = kind->second.find(id);
    if (item == kind->second.end())
        return false;
    out = item->second;
    return true;
}

std::size_t ResourceManagerImpl::storedDescriptionCount(const std::string& section)
{
    // Uses find rather than indexing, so asking about an unknown section gives 0 without creating
    // it.
    Lock guard(lock);
    auto kind = storedDescriptions.find(section);
    return kind == storedDescriptions.end() ? 0 : kind->second.size();
}

// Returns a copy, so the caller can walk the list while a loader thread adds samples.
std::vector<SoundSampleDescription> ResourceManagerImpl::sampleDescriptions()
{
    Lock guard(lock);
    return samples;
}

void ResourceManagerImpl::setSoundHooks(SoundHooks hooks)
{
    Lock guard(lock);
    soundHooks = std::move(hooks);
}

// The group methods call this with the manager's lock held. A hook must therefore not wait for
// another thread that needs the manager. A hook that was not set is skipped.
void ResourceManagerImpl::uploadSoundGroup(const std::string& group)
{
    if (soundHooks.uploadGroup)
        soundHooks.uploadGroup(group);
}

void ResourceManagerImpl::releaseSoundGroup(const std::string& group)
{
    if (soundHooks.releaseGroup)
        soundHooks.releaseGroup(group);
}

// --- Groups --------------------------------------------------------------------------------------

void ResourceManagerImpl::UploadResourceGroup(const std::string& group)
{
    {
        // Uploads every member whatever the counters say, then raises each counter to at least 1.
        // A counter of 0 becomes 1, so a layer that later takes and drops a hold moves it to 2 and
        // back to 1 and the group stays on the device. A counter of 3 stays 3.
        Lock guard(lock);
        FrameTimerPause pause;
        ResourceFactory& factory = currentResourceFactory();
        factory.BeginGroup(group);
        particleTextures.uploadGroup(group);
        textures.uploadGroup(group);
        volumeTextures.uploadGroup(group);
        cubeTextures.uploadGroup(group);
        streamingAnimations.uploadGroup(group);
        modelAnimations.uploadGroup(group);
        shaders.uploadGroup(group);
        uploadSoundGroup(group);
        // An explicit upload counts as one holder when no layer holds the group.
        for (int* counter : {&textures.counter(group), &volumeTextures.counter(group), &cubeTextures.counter(group),
                             &streamingAnimations.counter(group), &modelAnimations.counter(group),
                             &shaders.counter(group)})
            *counter = std::max(*counter, 1);
        currentResourceFactory().EndGroup();
    }
    Log::instance().write("Upload group: " + group);
}

// Ends all holds at once: a counter of 3 goes straight to 0 and the group leaves the device. A
// hold that is let go afterwards finds 0 in countedRelease, which runs the release again and
// leaves 0, so the counter does not go negative.
void ResourceManagerImpl::ReleaseResourceGroup(const std::string& group)
{
    {
        Lock guard(lock);
        FrameTimerPause pause;
        textures.releaseGroup(group);
        particleTextures.releaseGroup(group);
        textures.counter(group) = 0;
        volumeTextures.releaseGroup(group);
        volumeTextures.counter(group) = 0;
        cubeTextures.releaseGroup(group);
        cubeTextures.counter(group) = 0;
        streamingAnimations.releaseGroup(group);
        streamingAnimations.counter(group) = 0;
        modelAnimations.releaseGroup(group);
        modelAnimations.counter(group) = 0;
        shaders.releaseGroup(group);
        shaders.counter(group) = 0;
        releaseSoundGroup(group);
    }
    Log::instance().write("Release group: " + group);
}

namespace {

// Only the step from 0 to 1 touches the device. Two layers holding one group give 0 to 1 with an
// upload, then 1 to 2 without one. The counter is a reference into the table, so the change is
// stored there.
template <class T>
void countedUpload(ResourceTable<T>& table, const std::string& group)
{
    int& counter = table.counter(group);
    if (counter > 0)
        ++counter;
    else
    {
        table.uploadGroup(group);
        counter = 1;
    }
}

// The mirror of countedUpload: 2 goes to 1 with nothing released, 1 goes to 0 with the release.
// The caller must hold the manager's lock for both templates.
template <class T>
void countedRelease(ResourceTable<T>& table, const std::string& group)
{
    int& counter = table.counter(group);
    if (counter > 1)
        --counter;
    else
    {
        table.releaseGroup(group);
        counter = 0;
    }
}

} // namespace

// Takes one hold on the group, to be matched by one AutoReleaseGroup. Each kind has a counter of
// its own, so the decision to upload is made kind by kind. The particle table is called on every
// hold, with no counter kept here.
void ResourceManagerImpl::AutoUploadGroup(const std::string& group)
{
    Lock guard(lock);
    FrameTimerPause pause;
    currentResourceFactory().BeginGroup(group);
    countedUpload(streamingAnimations, group);
    countedUpload(modelAnimations, group);
    countedUpload(shaders, group);
    countedUpload(volumeTextures, group);
    countedUpload(cubeTextures, group);
    particleTextures.uploadGroup(group);
    // Sounds follow the 2-D textures' counter.
    int& counter = textures.counter(group);
    if (counter > 0)
        ++counter;
    else
    {
        Log::instance().write("Automatic upload group: " + group);
        textures.uploadGroup(group);
        counter = 1;
        // Sits in the first-holder branch, so further holds do not upload the sounds again.
        uploadSoundGroup(group);
    }
    currentResourceFactory().EndGroup();
}

// Gives one hold back. The order of the kinds follows AutoUploadGroup, and the sounds go with the
// last hold on the 2-D textures.
void ResourceManagerImpl::AutoReleaseGroup(const std::string& group)
{
    Lock guard(lock);
    FrameTimerPause pause;
    countedRelease(streamingAnimations, group);
    countedRelease(modelAnimations, group);
    countedRelease(shaders, group);
    countedRelease(volumeTextures, group);
    countedRelease(cubeTextures, group);
    particleTextures.releaseGroup(group);
    int& counter = textures.counter(group);
    if (counter > 1)
        --counter;
    else
    {
        Log::instance().write("Automatic release group: " + group);
        textures.releaseGroup(group);
        counter = 0;
        releaseSoundGroup(group);
    }
}

// The id alone does not tell the kind, so each table with device slots is asked. Group counters
// stay as they are: a resource uploaded this way still leaves with its group.
void ResourceManagerImpl::UploadResource(const std::string& id)
{
    Lock guard(lock);
    FrameTimerPause pause;
    textures.upload(id);
    volumeTextures.upload(id);
    cubeTextures.upload(id);
    streamingAnimations.upload(id);
    modelAnimations.upload(id);
    shaders.upload(id);
}

void ResourceManagerImpl::ReleaseResource(const std::string& id)
{
    Lock guard(lock);
    FrameTimerPause pause;
    textures.release(id);
    volumeTextures.release(id);
    cubeTextures.release(id);
    streamingAnimations.release(id);
    modelAnimations.release(id);
    shaders.release(id);
}

// Kinds without a case here give 0. The value for 2-D textures also tells whether the sounds of
// the group are held, since they follow that counter.
int ResourceManagerImpl::groupCounter(ResourceKind kind, const std::string& group)
{
    Lock guard(lock);
    switch (kind)
    {
    case ResourceKind::Textures2D: return textures.counter(group);
    case ResourceKind::VolumeTextures: return volumeTextures.counter(group);
    case ResourceKind::CubeTextures: return cubeTextures.counter(group);
    case ResourceKind::Shaders: return shaders.counter(group);
    case ResourceKind::StreamingAnimations: return streamingAnimations.counter(group);
    case ResourceKind::ModelAnimations: return modelAnimations.counter(group);
    }
    return 0;
}

// --- Texts ---------------------------------------------------------------------------------------

TText* ResourceManagerImpl::getText(const std::string& id)
{
    {
        // An unknown id gives the shared emptyText instead of null, so callers can use the result
        // without a test. The error is logged after the lock is released.
        Lock guard(lock);
        if (auto found = texts.find(id); found != texts.end())
            return found->second.get();
    }
    Log::instance().error("Not found text: " + id);
    return &emptyText;
}

bool ResourceManagerImpl::hasText(const std::string& id) const
{
    Lock guard(lock);
    return texts.count(id) != 0;
}

void ResourceManagerImpl::removeText(const std::string& id)
{
    Lock guard(lock);
    texts.erase(id);
}

void ResourceManagerImpl::addText(const TextTableRow& row)
{
    // Built (and laid out) outside the lock: a text may look other texts up while it is built.
    auto text = std::make_shared<TText>(row.text, row.attributes, nullptr);
    Lock guard(lock);
    // emplace does not replace: when the id is already present, the existing text stays and the
    // new one is dropped. To change a text under the same id, it has to be removed first.
    texts.emplace(row.id, std::move(text));
}

std::string ResourceManagerImpl::getFirstTextId()
{
    Lock guard(lock);
    return texts.empty() ? std::string() : texts.begin()->first;
}

// Together with getFirstTextId this walks all texts without exposing the container. With two texts
// the walk yields the first id, the second id, then an empty string as the end mark. An id removed
// between two calls also gives the empty string and ends the walk.
std::string ResourceManagerImpl::getNextTextId(const std::string& id)
{
    Lock guard(lock);
    auto found = texts.find(id);
    // The iterator is advanced only after the first test has shown that it is not the end.
    if (found == texts.end() || ++found == texts.end())
        return std::string();
    return found->first;
}

void ResourceManagerImpl::ClearTexts()
{
    Lock guard(lock);
    texts.clear();
}

namespace {

// The load runs while the argument is evaluated, so the loading step is reported after the file
// has been read, and only if that succeeded. Without an application there is nobody to tell.
bool tickAfter(bool read)
{
    if (read && application)
        application->OnLoadingStep();
    return read;
}

} // namespace

bool ResourceManagerImpl::LoadTextOds(const std::string& name, bool reload)
{
    return tickAfter(loadTextOds(name, reload, *this));
}

bool ResourceManagerImpl::LoadTextXml(const std::string& name, bool reload)
{
    return tickAfter(loadTextXml(name, reload, *this));
}

// The list holds plain pointers and owns nothing: a text must be unregistered before it is
// destroyed, or the next UpdateTexts would follow a dangling pointer.
void ResourceManagerImpl::registerText(TText* text)
{
    Lock guard(lock);
    registeredTexts.push_back(text);
}

void ResourceManagerImpl::unregisterText(TText* text)
{
    Lock guard(lock);
    // Removes one occurrence, matching one registerText. A text that is not in the list is
    // ignored.
    auto found = std::find(registeredTexts.begin(), registeredTexts.end(), text);
    if (found != registeredTexts.end())
        registeredTexts.erase(found);
}

void ResourceManagerImpl::UpdateTexts()
{
    Lock guard(lock);
    // The list is walked while the texts work, so Update must not register or unregister a text:
    // that would change the list under the loop.
    for (TText* text : registeredTexts)
        text->Update();
}

// Reached through the handler that instance() gives to IGameInfo, so a changed game variable
// arrives in all registered texts.
void ResourceManagerImpl::setTextsVariable(const std::string& name, const std::string& value)
{
    Lock guard(lock);
    for (TText* text : registeredTexts)
        text->setVariable(name, value);
}

// --- Texture memory ------------------------------------------------------------------------------

void ResourceManagerImpl::noteTextureMemory(std::int64_t bytesDelta)
{
    // A release never takes the count below zero, whatever the device reports.
    std::int64_t now = textureMemoryBytes.load();
    // When another thread changed the count in between, the exchange fails and loads the new value
    // into now, so the sum and the floor are worked out afresh. With 100 stored and a delta of
    // -150 the result is 0.
    while (!textureMemoryBytes.compare_exchange_weak(now, std::max<std::int64_t>(0, now + bytesDelta)))
    {
    }
}

unsigned ResourceManagerImpl::getUsedTextureMemoryMB() const
{
    // A shift by 20 divides by 1048576 and rounds down: 1572864 bytes, one and a half megabytes,
    // are shown as 1.
    return static_cast<unsigned>(textureMemoryBytes.load() >> 20);
}

// --- Life cycle ----------------------------------------------------------------------------------

void ResourceManagerImpl::deleteAllTextures()
{
    Lock guard(lock);
    for (auto& [id, entry] : textures.allEntries())
    {
        textures.releaseEntry(entry);
        // A texture drawn after its group was released uploaded itself on its first bind, behind
        // the table's back: its device texture goes with it too.
        if (entry.resource)
            entry.resource->Release();
        delete entry.resource;
        // The entry stays in the table with a null resource, which findDeclaredTexture treats as
        // not declared.
        entry.resource = nullptr;
    }
}

bool ResourceManagerImpl::saveParticleGroups(const std::string& file)
{
    Xml::TiXmlDocument document;
    // LinkEndChild hands the element to its parent, and the document frees the whole tree when it
    // goes out of scope, so none of these elements is deleted by hand.
    auto* root = new Xml::TiXmlElement("Groups");
    document.LinkEndChild(root);
    {
        Lock guard(lock);
        for (const std::string& group : particleTextures.groupNames())
        {
            auto* groupElement = new Xml::TiXmlElement("group");
            groupElement->SetAttribute("name", group);
            root->LinkEndChild(groupElement);
            for (const ParticleTextureEntry* entry : particleTextures.membersOf(group))
            {
                auto* textureElement = new Xml::TiXmlElement("texture");
                textureElement->SetAttribute("path", entry->texture ? entry->texture->path : std::string());
                groupElement->LinkEndChild(textureElement);
            }
        }
    }
    // The tree is complete by now, so the slow file access happens outside the lock.
    if (document.SaveFile(file))
        return true;
    logError("Can't save " + file);
    return false;
}

// --- Holds on a group ----------------------------------------------------------------------------

GroupHold::~GroupHold() { letGo(); }

// The flag makes repeated calls harmless: however often hold() is called, the object stands for
// one count on the group, and letGo() gives back exactly that one.
void GroupHold::hold()
{
    if (holding)
        return;
    holding = true;
    ResourceManagerImpl::instance().AutoUploadGroup(group);
}

// Also called by the destructor, so an early letGo() followed by destruction releases the group
// once.
void GroupHold::letGo()
{
    if (!holding)
        return;
    holding = false;
    ResourceManagerImpl::instance().AutoReleaseGroup(group);
}

// --- Pictures kept while drawn ------------------------------------------------------------------

ScreenTextures& ScreenTextures::instance()
{
    // Never destroyed: textures owned by static objects leave the list after static destructors ran.
    static ScreenTextures* const textures = new ScreenTextures;
    return *textures;
}

// getTexture calls this while holding the manager's lock. Code that holds this lock must therefore
// not call a manager method that takes the other one; noteTextureMemory, which works on an atomic,
// is no problem.
void ScreenTextures::add(Render::Texture* texture)
{
    if (!texture)
        return;
    std::lock_guard<std::mutex> guard(lock);
    Entry made;
    made.madeIn = screenChanges;
    // emplace keeps an existing entry, so adding a texture twice does not change the screen it is
    // counted as made in.
    entries.emplace(texture, made);
}

// The pointer serves only as a key here, but screenLeft and releaseCandidates follow it. A texture
// must therefore be taken off the list before it is deleted.
void ScreenTextures::remove(const Render::Texture* texture)
{
    std::lock_guard<std::mutex> guard(lock);
    entries.erase(texture);
}

bool ScreenTextures::contains(const Render::Texture* texture)
{
    std::lock_guard<std::mutex> guard(lock);
    return entries.count(texture) != 0;
}

// Marks the candidates and starts the countdown; nothing is freed here. The flag boundOnce is
// cleared so that it can show, when the countdown ends, whether the texture was drawn again in the
// meantime.
void ScreenTextures::screenLeft()
{
    std::lock_guard<std::mutex> guard(lock);
    for (auto& [known, entry] : entries)
    {
        auto* texture = const_cast<Render::Texture*>(known);
        entry.everDrawn = entry.everDrawn || texture->boundOnce;
        // What a screen drew, and what was made for the left screen and never drawn (a picture
        // made while loading, ahead of its screen, waits for it). A second screen left before the
        // release (the shop and the scene under it go together) keeps the candidates of the first.
        const bool madeForTheLeftScreen = !entry.everDrawn && screenChanges > 0 && entry.madeIn == screenChanges;
        entry.candidate = entry.candidate || texture->boundOnce || madeForTheLeftScreen;
        texture->boundOnce = false;
    }
    // Must come after the loop, which compares madeIn with the number of the screen being left. A
    // texture added at count 2 and never drawn becomes a candidate at the next call, which still
    // sees 2. One added at count 0 is spared until it has been drawn.
    ++screenChanges;
    // Leaving another screen during the countdown starts it anew and gives the full number of
    // rounds again.
    framesLeft = kFramesToRelease;
    rounds = 0;
}

// To be called once per drawn frame. The pass runs on the call that brings framesLeft to 0, that
// is kFramesToRelease calls after the screen was left. If pictures are still being drawn it is
// repeated, up to kRounds passes in all.
void ScreenTextures::frameDrawn()
{
    std::size_t released = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        // A value of 0 means no release is pending; testing it first also keeps the decrement from
        // going below zero.
        if (framesLeft == 0 || --framesLeft > 0)
            return;
        bool keptSome = false;
        released = releaseCandidates(keptSome);
        // A layer fading out is still drawn for a while after its Deinit: what it drew stays a
        // candidate, looked at again every few frames until the fade is over.
        if (keptSome && ++rounds < kRounds)
            framesLeft = kFramesToRelease;
        else
            endRelease();
    }
    if (released > 0)
        // Freed pictures are scattered through the heap: give its free pages back to the system,
        // or the process would keep the left screen's size for good.
        malloc_trim(0);
}

// Does the pass at once instead of waiting for the countdown, and closes the release. Candidates
// drawn since the screen was left are kept.
std::size_t ScreenTextures::releaseUndrawn()
{
    std::lock_guard<std::mutex> guard(lock);
    bool keptSome = false;
    const std::size_t released = releaseCandidates(keptSome);
    endRelease();
    return released;
}

// The caller must hold the lock. Returns how many textures were taken off the device; keptSome is
// set to true when a candidate was drawn since the last look, and is otherwise left as it came.
std::size_t ScreenTextures::releaseCandidates(bool& keptSome)
{
    std::size_t released = 0;
    for (auto& [known, entry] : entries)
    {
        auto* texture = const_cast<Render::Texture*>(known);
        if (!entry.candidate)
            continue;
        if (texture->boundOnce)
        {
            // Cleared so that the next pass sees only draws made after this one. The entry remains
            // a candidate.
            texture->boundOnce = false;
            keptSome = true;
            continue;
        }
        entry.candidate = false;
        // Already off the device: there is nothing to free, and it must not be counted as
        // released.
        if (!texture->deviceTexture)
            continue;
        texture->Release();
        // Frees the copy of the pixels in main memory as well. The texture object and its entry
        // remain, since callers may still hold the pointer.
        texture->image.freePixels();
        ++released;
    }
    return released;
}

void ScreenTextures::endRelease()
{
    // Pictures drawn meanwhile belong to the screens shown: they are candidates again only after
    // the next screen change.
    for (auto& [known, entry] : entries)
        if (entry.candidate)
        {
            entry.candidate = false;
            // The last pass cleared this flag when it kept the texture. Setting it again lets the
            // next screenLeft see the texture as drawn and make it a candidate, even if it is not
            // drawn once more before then.
            const_cast<Render::Texture*>(known)->boundOnce = true;
        }
    framesLeft = 0;
    rounds = 0;
}

std::size_t ScreenTextures::count()
{
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}

// Counts the listed textures that have a device texture now. The difference from count() is those
// released or not yet uploaded, which stay listed.
std::size_t ScreenTextures::countOnDevice()
{
    std::lock_guard<std::mutex> guard(lock);
    std::size_t onDevice = 0;
    for (const auto& [texture, entry] : entries)
        onDevice += texture->deviceTexture != nullptr ? 1 : 0;
    return onDevice;
}

} // namespace Core
