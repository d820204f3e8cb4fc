#include "Render/VolumeTexture.h"

#include "Render/RenderDeviceInterface.h"

namespace Render {

VolumeTexture* VolumeTexture::Create(const TiXmlElement* element)
{
    return createFromDescription<VolumeTexture>(element);
}

VolumeTexture* VolumeTexture::Create(const rapidxml::xml_node<char>* element)
{
    return createFromDescription<VolumeTexture>(element);
}

VolumeTexture::~VolumeTexture()
{
    // Without a device (before it is made, after it is gone) there is nothing of it to free.
    if (device != nullptr)
        device->ReleaseVolumeTexture(this);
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
