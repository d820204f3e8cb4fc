#pragma once
// A cube texture that the render device loads straight from its file (see FileTexture).
#include "Render/FileTexture.h"

namespace Render {

class CubeTexture : public FileTexture
{
public:
    // From a description element: null without "path"; "filter" "NEAREST" (exactly) gives nearest
    // sampling, anything else bilinear.
    static CubeTexture* Create(const TiXmlElement* element);
    static CubeTexture* Create(const rapidxml::xml_node<char>* element);
    // Frees the device texture (unless released already); the device no longer holds it as bound.
    ~CubeTexture() override;

    void Upload() override;
    void Bind(int stage, int mode) override;
    void Release() override;
};

} // namespace Render
