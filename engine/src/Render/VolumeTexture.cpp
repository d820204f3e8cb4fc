#include "Render/VolumeTexture.h"

#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

namespace Render {

namespace {

template <class Node>
VolumeTexture* createVolume(const Node* element)
{
    if (!Xml::hasAttribute(element, "path"))
        return nullptr;
    auto* texture = new VolumeTexture();
    texture->path = Xml::getStringAttribute(element, "path");
    texture->filter = Xml::getStringAttribute(element, "filter", "BILINEAR") == "NEAREST" ? 0 : 1;
    return texture;
}

} // namespace

VolumeTexture* VolumeTexture::Create(const TiXmlElement* element)
{
    return createVolume(element);
}

VolumeTexture* VolumeTexture::Create(const rapidxml::xml_node<char>* element)
{
    return createVolume(element);
}

void VolumeTexture::Upload()
{
    device->UploadVolumeTexture(this);
}

void VolumeTexture::Bind(int stage, int mode)
{
    device->BindVolumeTexture(this, stage, mode);
}

void VolumeTexture::Release()
{
    device->ReleaseVolumeTexture(this);
}

} // namespace Render
