/*
 * Fills three tables, keyed by id, from the children of a resource element and hands their
 * contents out in three ways: pictures as borrowed pointers, animations as shared ones, effects as
 * fresh copies. Load picks a loader by element name, and the loader checks its table first, so
 * scenes of a clip that repeat a declaration do not load it twice. The getters enter an unknown id
 * as empty, which also takes that id: a later declaration finds it held and is skipped. Load must
 * therefore run before the objects ask for their resources.
 */
#include "Anim/MoviePlayerResourceManager.h"

#include "Anim/MoviePlayerAnimationResource.h"
#include "Anim/MoviePlayerTextureCutter.h"
#include "Core/Util/Log.h"
#include "Effects/ParticleEffect.h"
#include "Render/Images/ImageScratch.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

#include <tinyxml.h>

#include <algorithm>

namespace MoviePlayer {

ResourceManager::ResourceManager() = default;

// Release leaves the tables empty, so this second run after an explicit call finds nothing to do.
ResourceManager::~ResourceManager() { Release(); }

void ResourceManager::Load(const TiXmlElement* resources)
{
    for (const TiXmlElement* item = resources ? resources->FirstChildElement() : nullptr; item;
         item = item->NextSiblingElement()) {
        const std::string kind = item->ValueStr();
        const std::string id = Xml::getStringAttribute(item, "id");
        // The names are compared with their case, and an element of another name is skipped
        // without a log line.
        if (kind == "texture")
            loadTexture(item, id);
        else if (kind == "Animation")
            loadSheet(item, id);
        else if (kind == "FrameAnimation")
            loadSequence(item, id);
        else if (kind == "Effect")
            loadEffect(item, id);
    }
}

void ResourceManager::loadTexture(const TiXmlElement* element, const std::string& id)
{
    if (pictures.count(id))
        return;
    const std::string path = Xml::getStringAttribute(element, "path");
    // Decode and upload as one step: the pixels live in the shared scratch area in between.
    Render::ImageScratchLock lock = Render::lockImageScratch();
    auto texture = std::make_unique<Render::Texture>(path);
    texture->Upload(true);
    pictures.emplace(id, std::move(texture));
}

void ResourceManager::loadSheet(const TiXmlElement* element, const std::string& id)
{
    // Sheets and numbered sequences share this table, so an "Animation" and a "FrameAnimation"
    // cannot both hold one id, while a texture or an effect may use the same id beside them.
    if (animations.count(id))
        return;
    const int first = Xml::getIntAttribute(element, "first", 0);
    const int last = Xml::getIntAttribute(element, "last", 0);
    auto frames = std::make_shared<MoviePlayerAnimationResource>();
    // last is inclusive: 0 to 4095 makes 4096 frames and passes, 0 to 4096 is refused.
    if (last - first >= kLargestFrameCount) {
        logError("Movie animation \"" + id + "\": too many frames (" + std::to_string(first) + " to "
                 + std::to_string(last) + ")");
    } else {
        for (auto& frame : CutSheet(Xml::getStringAttribute(element, "path"), Xml::getIntAttribute(element, "width", 0),
                                    Xml::getIntAttribute(element, "height", 0), first, last))
            frames->add(std::move(frame));
    }
    // The id is entered even when the frames were refused, so its users get an animation without
    // frames rather than null.
    animations.emplace(id, std::move(frames));
}

void ResourceManager::loadSequence(const TiXmlElement* element, const std::string& id)
{
    if (animations.count(id))
        return;
    auto frames = std::make_shared<MoviePlayerAnimationResource>();
    const int count = Xml::getIntAttribute(element, "count", 0);
    if (count > kLargestFrameCount) {
        logError("Movie frame animation \"" + id + "\": too many frames (" + std::to_string(count) + ")");
    } else {
        for (const std::string& file :
             SequenceFiles(Xml::getStringAttribute(element, "path"), Xml::getStringAttribute(element, "prefix"),
                           Xml::getStringAttribute(element, "extension"), count,
                           Xml::getIntAttribute(element, "start", 0), Xml::getIntAttribute(element, "step", 0))) {
            // Taken anew for each file and let go at the end of the pass, so the scratch area is
            // not held for the whole sequence.
            Render::ImageScratchLock lock = Render::lockImageScratch();
            auto texture = std::make_unique<Render::Texture>(file);
            texture->Upload(true);
            frames->add(std::move(texture));
        }
    }
    animations.emplace(id, std::move(frames));
}

void ResourceManager::loadEffect(const TiXmlElement* element, const std::string& id)
{
    if (effects.count(id))
        return;
    // Movie effects are version-1 records; their systems take their pictures in the movie's own
    // group (the name is the one stored data already uses).
    ParticleEffect::SetCurrentGroup("MultResourceManegerEffect");
    auto effect = std::make_unique<ParticleEffect>("MultResourceManegerEffect");
    effect->LoadXml(element, 1);
    effect->Upload();
    effects.emplace(id, std::move(effect));
}

std::vector<std::string> ResourceManager::SequenceFiles(const std::string& path, const std::string& prefix,
                                                        const std::string& extension, int count, int start, int step)
{
    std::vector<std::string> files;
    // The width is that of start + count, one past the last number when step is 1: start 1 and
    // count 9 give 10, so the files run from 01 to 09.
    const std::size_t digits = std::to_string(static_cast<long long>(start) + count).size();
    for (int i = 0; i < count; ++i) {
        std::string number = std::to_string(static_cast<long long>(start) + static_cast<long long>(i) * step);
        // The test keeps the unsigned subtraction below from wrapping. Start 0, count 12 and step
        // 10 pad to two digits, and the last number, 110, stays as it is.
        if (number.size() < digits)
            number.insert(0, digits - number.size(), '0');
        files.push_back(path + prefix + number + "." + extension);
    }
    return files;
}

Render::Texture* ResourceManager::GetTexture(const std::string& id)
{
    // The pointer is borrowed: loading replaces no entry, so it holds until Release or the end of
    // the manager.
    return pictures[id].get();
}

std::unique_ptr<ParticleEffect> ResourceManager::GetEffect(const std::string& id)
{
    std::unique_ptr<ParticleEffect>& effect = effects[id];
    // The empty effect is stored first so that the copy below has something to copy.
    if (!effect)
        effect = std::make_unique<ParticleEffect>();
    return std::make_unique<ParticleEffect>(*effect);
}

std::shared_ptr<MoviePlayerAnimationResource> ResourceManager::GetAnimation(const std::string& id)
{
    std::shared_ptr<MoviePlayerAnimationResource>& frames = animations[id];
    if (!frames)
        frames = std::make_shared<MoviePlayerAnimationResource>();
    return frames;
}

void ResourceManager::Release()
{
    // Null entries come from GetTexture calls with an unknown id. Without a device the textures
    // are just destroyed with the table.
    if (Render::device)
        for (auto& [id, texture] : pictures)
            if (texture)
                texture->Release();
    for (auto& [id, effect] : effects)
        if (effect)
            effect->Release();
    // From here on picture pointers handed out earlier dangle, so the objects that draw them must
    // be gone first. An animation lives on while an object still shares it.
    pictures.clear();
    animations.clear();
    effects.clear();
}

} // namespace MoviePlayer
