/*
 * Maps emitter shapes to their file words and back, and turns texture names from effect files into
 * resource paths. A name is normalised first and stored; the folder is put back only when the
 * texture is fetched.
 */
#include "Effects/AbstractParticleSystem.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/StringUtils.h"
#include "Core/Util/Utf8.h"

namespace {

// Indexed by EmitterType, so the order must follow the enum.
const char* const kEmitterWords[] = {"point", "line", "rect", "ellipse", "mask"};
const std::string kParticleFolder = "textures/particles/";

} // namespace

const char* EmitterTypeWord(int type)
{
    return type >= 0 && type <= EmitterMaskShape ? kEmitterWords[type] : kEmitterWords[0];
}

int EmitterTypeFromWord(const std::string& word)
{
    for (int type = 0; type <= EmitterMaskShape; ++type)
        if (word == kEmitterWords[type])
            return type;
    return -1;
}

std::string NormalizeParticleTextureName(const std::string& name)
{
    std::string normal = normalizePath(name);
    // Only the folder part is compared in lower case; the rest keeps its letters:
    // "Textures\Particles\Smoke.png" gives "Smoke.png".
    if (normal.size() >= kParticleFolder.size() &&
        utf8ToLower(normal.substr(0, kParticleFolder.size())) == kParticleFolder)
        normal.erase(0, kParticleFolder.size());
    return normal;
}

std::string ParticleTexturePath(const std::string& name)
{
    return "Textures/Particles/" + name;
}

Render::Texture* AcquireParticleTexture(const std::string& name, const std::string& group)
{
    if (name.empty())
        return nullptr;
    // The name is not normalised here, so a full path would get the folder twice.
    return Core::ResourceManagerImpl::instance().getParticleTexture(ParticleTexturePath(name), group, true);
}

const char* BoolToText(bool value)
{
    return value ? "true" : "false";
}
