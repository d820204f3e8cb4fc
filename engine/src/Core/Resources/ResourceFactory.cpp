/*
 * Creates the render resources from their description elements and moves them on and off the
 * device. Callers get the factory through currentResourceFactory(), which hands out the installed
 * one or a built-in default. Creating and uploading are separate steps: a Create function returns
 * the object or null, and the upload and release functions act on an object that the caller still
 * holds. Those accept null and then do nothing.
 */
#include "Core/Resources/ResourceFactory.h"

#include "Render/ModelAnimation.h"

#include "Render/Animations/Animation.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Render/CombinedTexture.h"
#include "Render/CubeTexture.h"
#include "Render/ShaderProgramGLSL.h"
#include "Render/Texture.h"
#include "Render/VolumeTexture.h"

#include <rapidxml.hpp>

#include <memory>

// Null means that the default factory is used. The pointer is not owned here.
ResourceFactory* resourceFactory = nullptr;

ResourceFactory& currentResourceFactory()
{
    static ResourceFactory fallback;
    // Read once into a local, so the test and the dereference use the same pointer.
    ResourceFactory* current = resourceFactory;
    return current ? *current : fallback;
}

Render::Animation* ResourceFactory::CreateAnimation(Element* element)
{
    return element ? Render::Animation::Create(element) : nullptr;
}

Render::Texture* ResourceFactory::CreateTexture(const std::string& path)
{
    return Render::createTextureForPath(path);
}

Render::Texture* ResourceFactory::CreateTexture(Element* element)
{
    const rapidxml::xml_attribute<char>* path = element ? element->first_attribute("path") : nullptr;
    // Without an element or a path there is nothing to create from, and the caller gets null.
    if (!path)
        return nullptr;
    // The path decides which texture object is made; the element's other settings are read into it
    // afterwards, so they need the object first.
    Render::Texture* texture = CreateTexture(std::string(path->value(), path->value_size()));
    if (texture)
        texture->ReadDescription(element);
    return texture;
}

Render::VolumeTexture* ResourceFactory::CreateVolumeTexture(Element* element)
{
    return element ? Render::VolumeTexture::Create(element) : nullptr;
}

Render::CubeTexture* ResourceFactory::CreateCubeTexture(Element* element)
{
    return element ? Render::CubeTexture::Create(element) : nullptr;
}

Render::StreamingAnimation* ResourceFactory::CreateStreamingAnimation(Element* element)
{
    return element ? Render::StreamingAnimation::Create(element) : nullptr;
}

void ResourceFactory::UploadStreamingAnimation(Render::StreamingAnimation* animation)
{
    if (animation)
        animation->Upload();
}

void ResourceFactory::ReleaseStreamingAnimation(Render::StreamingAnimation* animation)
{
    if (animation)
        animation->Release();
}

Render::ModelAnimation* ResourceFactory::CreateModelAnimation(Element* element)
{
    return element ? Render::ModelAnimation::Create(element) : nullptr;
}

Render::ShaderProgram* ResourceFactory::CreateShader(Element* element)
{
    // The element is handed on unchecked, null included.
    return Render::ShaderProgramGLSL::Create(element);
}

void ResourceFactory::UploadShader(Render::ShaderProgram* shader)
{
    // This Create() takes no element: it sets up the program of an existing shader object, and
    // Destroy() in ReleaseShader is its counterpart. The object itself is not deleted there.
    if (shader)
        shader->Create();
}

void ResourceFactory::ReleaseShader(Render::ShaderProgram* shader)
{
    if (shader)
        shader->Destroy();
}

void ResourceFactory::UploadCubeTexture(Render::CubeTexture* texture)
{
    if (texture)
        texture->Upload();
}

void ResourceFactory::UploadVolumeTexture(Render::VolumeTexture* texture)
{
    if (texture)
        texture->Upload();
}

void ResourceFactory::ReloadTexture(Render::Texture* texture)
{
    // Load and upload as one step: the pixels sit in the shared scratch area in between.
    if (texture)
        texture->loadAndUpload();
}

void ResourceFactory::ReleaseCubeTexture(Render::CubeTexture* texture)
{
    if (texture)
        texture->Release();
}

void ResourceFactory::ReleaseVolumeTexture(Render::VolumeTexture* texture)
{
    if (texture)
        texture->Release();
}

void ResourceFactory::ReleaseTexture(Render::Texture* texture)
{
    if (texture)
        texture->Release();
}
