#pragma once
// What the scene benchmarks share: the demo's pictures (decoded from the data folder and uploaded to
// the current device the first time a scene object asks for one) and the percentile of frame times.
#include "Estate/SceneTextures.h"
#include "Render/Texture.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A picture is asked for by its path, or by an id that `files` maps to one.
class BenchDataTextures : public SceneTextureSource
{
public:
    explicit BenchDataTextures(std::map<std::string, std::string> files = {}) : files(std::move(files)) {}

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

// The value below which the share p of the values lies; 0 for none.
inline double benchPercentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}
