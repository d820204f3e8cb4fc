#pragma once
// What volume and cube textures share: a texture that the render device loads straight from its
// file. Declared in resource descriptions, kept by the resource manager and bound to a stage by
// the code that draws with it. The kinds differ only in which device calls they make.
#include "math/XmlForward.h"

#include <memory>
#include <string>

namespace Render {

class DeviceTexture;

class FileTexture
{
public:
    FileTexture() = default;
    virtual ~FileTexture() = default;
    FileTexture(const FileTexture&) = delete;
    FileTexture& operator=(const FileTexture&) = delete;

    virtual void Upload() = 0;
    virtual void Bind(int stage, int mode) = 0;
    virtual void Release() = 0;

    std::string id;
    std::string group;
    std::string path;            // the file the device loads
    bool boundOnce = false;
    bool bound = false;
    bool uploaded = false;
    DeviceTexture* deviceTexture = nullptr;
    int filter = 1;              // 1 bilinear, 0 nearest
    int addressMode = 1;         // 1 clamp, else wrap

protected:
    // A new texture of kind T from a description element: null without "path"; "filter"
    // "NEAREST" (exactly) gives nearest sampling, anything else bilinear.
    template <class T, class Node>
    static T* createFromDescription(const Node* element)
    {
        auto texture = std::make_unique<T>();
        FileTexture& read = *texture;
        return read.readDescription(element) ? texture.release() : nullptr;
    }

private:
    // Path and filter from the element; false (nothing read) without "path".
    bool readDescription(const TiXmlElement* element);
    bool readDescription(const rapidxml::xml_node<char>* element);
};

} // namespace Render
