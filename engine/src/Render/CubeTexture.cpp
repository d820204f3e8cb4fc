#include "Render/CubeTexture.h"

#include "Render/RenderDeviceInterface.h"

namespace Render {

CubeTexture* CubeTexture::Create(const TiXmlElement* element)
{
    return createFromDescription<CubeTexture>(element);
}

CubeTexture* CubeTexture::Create(const rapidxml::xml_node<char>* element)
{
    return createFromDescription<CubeTexture>(element);
}

CubeTexture::~CubeTexture()
{
    // Without a device (before it is made, after it is gone) there is nothing of it to free.
    if (device != nullptr)
        device->ReleaseCubeTexture(this);
}

void CubeTexture::Upload()
{
    device->UploadCubeTexture(this);
}

void CubeTexture::Bind(int stage, int mode)
{
    device->BindCubeTexture(this, stage, mode);
}

void CubeTexture::Release()
{
    device->ReleaseCubeTexture(this);
}

} // namespace Render
