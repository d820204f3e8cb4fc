/*
 * Turns a picture id into a texture through one source, the installed one or the resource
 * manager's. getSceneTexture strips the mark and picks the source; the path check belongs to the
 * default source, so an installed one receives ids unchecked.
 */
#include "Estate/SceneTextures.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Core/Util/StringUtils.h"

namespace {

class ResourceManagerTextures : public SceneTextureSource
{
public:
    Render::Texture* getTexture(const std::string& id) override
    {
        Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
        // A declared id passes whatever its characters are; only an undeclared one has to qualify
        // as a path.
        if (!resources.hasTexture(id) && !isDataRelativePath(id)) {
            logError("Scene texture \"" + id + "\" is not declared and is no path inside the data folder; not loaded");
            return nullptr;
        }
        return resources.getTexture(id, true);
    }
};

SceneTextureSource* installedTextureSource = nullptr;

} // namespace

bool isDataRelativePath(const std::string& path)
{
    if (path.empty())
        return false;
    // Read as unsigned: where char is signed, bytes above 0x7F would be negative and fall under
    // 0x20.
    for (const unsigned char c : path)
        if (c < 0x20 || c == 0x7F || c == ':')
            return false;
    const std::string normal = normalizePath(path);
    if (normal.front() == '/')
        return false;
    // Whole parts are compared, so a name like "a..b.png" passes.
    for (const std::string& part : splitString(normal, '/'))
        if (part == "..")
            return false;
    return true;
}

Render::Texture* getSceneTexture(const std::string& id)
{
    static ResourceManagerTextures resourceManager;
    const std::string plain = !id.empty() && id.front() == '#' ? id.substr(1) : id;
    return (installedTextureSource ? *installedTextureSource : static_cast<SceneTextureSource&>(resourceManager)).getTexture(plain);
}

void setSceneTextureSource(SceneTextureSource* source) { installedTextureSource = source; }
