#pragma once
// The pictures, frame animations and particle effects of one movie clip, declared in the
// "Resources" element of its scene files and shared by all the clip's scenes. Every resource is
// loaded and put on the device when it is declared; the first declaration of an id wins.
//
//   <Resources>
//     <texture id="sky" path="movie/sky.png"/>
//     <Animation id="bird" path="movie/bird_sheet.png" width="64" height="64" first="0" last="7"/>
//     <FrameAnimation id="wave" path="movie/wave/" prefix="wave_" extension="png" count="12"
//                     start="1" step="1"/>                       (wave_01.png ... wave_12.png)
//     <Effect id="sparks" name="sparks"> <ParticleSystem .../> </Effect>
//   </Resources>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class MoviePlayerAnimationResource;
class ParticleEffect;

namespace Render {
class Texture;
}

namespace MoviePlayer {

class ResourceManager
{
public:
    ResourceManager();
    // Releases everything (see Release).
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Reads the declarations of a "Resources" element; ids already held keep their resource.
    void Load(const TiXmlElement* resources);

    // The picture of that id; an unknown id is entered as empty and gives null.
    Render::Texture* GetTexture(const std::string& id);
    // The frames of that id; an unknown id is entered as an empty animation.
    std::shared_ptr<MoviePlayerAnimationResource> GetAnimation(const std::string& id);
    // A copy of the effect of that id (its systems cloned), for one object to run; an unknown id is
    // entered as an effect without systems.
    std::unique_ptr<ParticleEffect> GetEffect(const std::string& id);

    // Pictures and effects off the device and deleted, animations handed back to their last
    // holders; every table empty.
    void Release();

    // The file names of a numbered picture sequence: path + prefix + number + "." + extension, the
    // number start + i × step padded with zeros to the digit count of start + count.
    static std::vector<std::string> SequenceFiles(const std::string& path, const std::string& prefix,
                                                  const std::string& extension, int count, int start, int step);

    // More frames than this in one animation are a broken file, not a movie.
    static constexpr int kLargestFrameCount = 4096;

private:
    void loadTexture(const TiXmlElement* element, const std::string& id);
    void loadSheet(const TiXmlElement* element, const std::string& id);
    void loadSequence(const TiXmlElement* element, const std::string& id);
    void loadEffect(const TiXmlElement* element, const std::string& id);

    std::map<std::string, std::unique_ptr<Render::Texture>> pictures;
    std::map<std::string, std::shared_ptr<MoviePlayerAnimationResource>> animations;
    std::map<std::string, std::unique_ptr<ParticleEffect>> effects;
};

} // namespace MoviePlayer
