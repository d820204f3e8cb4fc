#pragma once
// A cube texture that the render device loads straight from its file. Declared in resource
// descriptions, kept by the resource manager and bound to a stage by the code that draws with it.
#include <string>

class TiXmlElement;
namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {

class DeviceTexture;

class CubeTexture
{
public:
    CubeTexture() = default;
    virtual ~CubeTexture() = default;
    CubeTexture(const CubeTexture&) = delete;
    CubeTexture& operator=(const CubeTexture&) = delete;

    // From a description element: null without "path"; "filter" "NEAREST" (exactly) gives nearest
    // sampling, anything else bilinear.
    static CubeTexture* Create(const TiXmlElement* element);
    static CubeTexture* Create(const rapidxml::xml_node<char>* element);

    virtual void Upload();
    virtual void Bind(int stage, int mode);
    virtual void Release();

    std::string id;
    std::string group;
    std::string path;            // the file the device loads
    bool boundOnce = false;
    bool bound = false;
    bool uploaded = false;
    DeviceTexture* deviceTexture = nullptr;
    int filter = 1;              // 1 bilinear, 0 nearest
    int addressMode = 1;         // 1 clamp, else wrap
};

} // namespace Render
