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
