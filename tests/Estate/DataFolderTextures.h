#pragma once
// The scenes' pictures for tests and benchmarks that draw the demo scenes on a real device: decoded
// from the data folder and uploaded to the current device the first time a scene object asks for
// one. Shared by the scene read-back test and the scene benchmarks, so both see the same pictures.
#include "Estate/SceneTextures.h"
#include "Render/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

// A picture is asked for by its path, or by an id that `files` maps to one.
class DataFolderTextures : public SceneTextureSource
{
public:
    explicit DataFolderTextures(std::map<std::string, std::string> files = {}) : files(std::move(files)) {}

    Render::Texture* getTexture(const std::string& id) override
    {
        const auto named = files.find(id);
        const std::string& path = named == files.end() ? id : named->second;
        auto& slot = pictures[path];
        if (!slot && std::filesystem::exists(path)) {
            slot = std::make_unique<Render::Texture>(path, true);
            slot->Upload(false);
        }
        return slot.get();
    }

private:
    std::map<std::string, std::string> files;
    std::map<std::string, std::unique_ptr<Render::Texture>> pictures;
};
