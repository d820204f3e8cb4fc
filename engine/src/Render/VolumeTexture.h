#pragma once
// A volume texture that the render device loads straight from its file (see FileTexture).
#include "Render/FileTexture.h"

namespace Render {

class VolumeTexture : public FileTexture
{
public:
    // From a description element: null without "path"; "filter" "NEAREST" (exactly) gives nearest
    // sampling, anything else bilinear.
    static VolumeTexture* Create(const TiXmlElement* element);
    static VolumeTexture* Create(const rapidxml::xml_node<char>* element);
    // Frees the device texture (unless released already); the device no longer holds it as bound.
    ~VolumeTexture() override;

    void Upload() override;
    void Bind(int stage, int mode) override;
    void Release() override;
};

} // namespace Render
