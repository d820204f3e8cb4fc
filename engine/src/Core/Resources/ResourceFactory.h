#pragma once
// The one place where resource objects are made from descriptions and where they are put on and
// taken off the device. The resource manager, its description readers, the font loader and the
// sprite sheets call it through the global pointer, read at the time of every call, so that a game
// can install a subclass (one that counts uploads for its loading progress, say).
//
// "element" arguments are elements of a resource description, parsed by rapidxml. Create slots
// return a new object owned by the caller, or null.
#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {
class Texture;
class VolumeTexture;
class CubeTexture;
class ShaderProgram;
class Animation;
class StreamingAnimation;
class ModelAnimation;
} // namespace Render

class ResourceFactory
{
public:
    using Element = rapidxml::xml_node<char>;

    ResourceFactory() = default;
    virtual ~ResourceFactory() = default;
    ResourceFactory(const ResourceFactory&) = delete;
    ResourceFactory& operator=(const ResourceFactory&) = delete;

    // Around every group upload (explicit or counted).
    virtual void BeginGroup(const std::string& group) {}
    virtual void EndGroup() {}

    virtual Render::Animation* CreateAnimation(Element* element);
    // A texture for the path, nothing read yet: a colour-plus-alpha texture when a picture named
    // like the path without extension plus "!a" exists, else a plain one.
    virtual Render::Texture* CreateTexture(const std::string& path);
    // Null without "path"; else CreateTexture(path) (the virtual slot) reading the rest of the
    // element.
    virtual Render::Texture* CreateTexture(Element* element);
    virtual Render::VolumeTexture* CreateVolumeTexture(Element* element);
    virtual Render::CubeTexture* CreateCubeTexture(Element* element);
    virtual Render::StreamingAnimation* CreateStreamingAnimation(Element* element);
    virtual Render::ModelAnimation* CreateModelAnimation(Element* element);
    virtual Render::ShaderProgram* CreateShader(Element* element);

    virtual void UploadShader(Render::ShaderProgram* shader);
    virtual void UploadModelAnimation(Render::ModelAnimation* animation) {}
    virtual void UploadStreamingAnimation(Render::StreamingAnimation* animation);
    virtual void UploadCubeTexture(Render::CubeTexture* texture);
    virtual void UploadVolumeTexture(Render::VolumeTexture* texture);
    // Loads the texture's own file and uploads it, freeing the pixel copy.
    virtual void ReloadTexture(Render::Texture* texture);
    virtual void UploadSpare(void* object) {}

    virtual void ReleaseShader(Render::ShaderProgram* shader);
    virtual void ReleaseModelAnimation(Render::ModelAnimation* animation) {}
    virtual void ReleaseStreamingAnimation(Render::StreamingAnimation* animation);
    virtual void ReleaseCubeTexture(Render::CubeTexture* texture);
    virtual void ReleaseVolumeTexture(Render::VolumeTexture* texture);
    virtual void ReleaseTexture(Render::Texture* texture);
    virtual void ReleaseSpare(void* object) {}
};

// The current factory. The application's constructor installs the engine's own; a game may delete
// it and install its subclass. Null before that.
extern ResourceFactory* resourceFactory;

// The current factory, or a base factory kept for code that runs without an application (tools,
// tests).
ResourceFactory& currentResourceFactory();
