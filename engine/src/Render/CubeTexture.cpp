#include "Render/CubeTexture.h"

#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

namespace Render {

namespace {

template <class Node>
CubeTexture* createCube(const Node* element)
{
    if (!Xml::hasAttribute(element, "path"))
        return nullptr;
    auto* texture = new CubeTexture();
    texture->path = Xml::getStringAttribute(element, "path");
    texture->filter = Xml::getStringAttribute(element, "filter", "BILINEAR") == "NEAREST" ? 0 : 1;
    return texture;
}

} // namespace

CubeTexture* CubeTexture::Create(const TiXmlElement* element)
{
    return createCube(element);
}

CubeTexture* CubeTexture::Create(const rapidxml::xml_node<char>* element)
{
    return createCube(element);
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
