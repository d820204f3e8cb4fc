#pragma once
// A textured rectangle of a layer (or a plain one when it names no texture):
//   <Texture name="sky" texture="#Sky"/>            a declared texture resource
//   <Texture name="hill" texture="mult/hill.png"/>  a picture file, loaded on Upload
//   <Texture name="box" width="40" height="20"/>    an untextured rectangle
// Commands: "WrapH" / "WrapV" mirror it for good, "Additive" draws it additively, "Alpha" back.
#include "Anim/Layered/LayerObject.h"

namespace Render {
class Texture;
}

class LoTexture : public LayerObject
{
public:
    explicit LoTexture(const TiXmlElement* element);
    ~LoTexture() override;

    void Draw() override;
    void Command(const std::string& command) override;
    void Release() override;
    void Upload() override;

    Render::Texture* getTexture() const { return texture; }
    bool isUploaded() const { return uploaded; }
    bool isAdditive() const { return additive; }
    bool isWrappedH() const { return wrapH; }
    bool isWrappedV() const { return wrapV; }

private:
    void drawTextured();
    void drawPlain();

    Render::Texture* texture = nullptr; // owned unless isResource
    bool wrapH = false;
    bool wrapV = false;
    float width = 0.0f;
    float height = 0.0f;
    bool hasTexture = false;
    bool additive = false;
    bool isResource = false;
    std::string path;
    bool uploaded = false;
};
