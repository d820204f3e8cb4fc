#pragma once
// Lighting colours and the texture the render device sets before a mesh is drawn.
#include <array>
#include <memory>

namespace Render {
class Texture;
}

namespace SceneGraph {

// For textures the resource manager owns: the material holds them without freeing them.
struct null_deleter
{
    template <class T>
    void operator()(T*) const {}
};

class Material
{
public:
    using Colour = std::array<float, 4>;

    virtual ~Material() = default;
    virtual std::shared_ptr<Material> clone() const;

    const Colour& getAmbient() const { return ambient; }
    const Colour& getDiffuse() const { return diffuse; }
    const Colour& getSpecular() const { return specular; }
    const Colour& getEmissive() const { return emissive; }
    float getPower() const { return power; }
    // The texture set directly, which wins over the shared one.
    Render::Texture* getTexture() const { return texture; }
    std::shared_ptr<Render::Texture> getSharedTexture() const { return sharedTexture; }
    // The texture the device binds: the direct one, else the shared one, else none.
    Render::Texture* textureToBind() const { return texture ? texture : sharedTexture.get(); }

    void setAmbient(float r, float g, float b, float a) { ambient = {r, g, b, a}; }
    void setDiffuse(float r, float g, float b, float a) { diffuse = {r, g, b, a}; }
    void setSpecular(float r, float g, float b, float a) { specular = {r, g, b, a}; }
    void setEmissive(float r, float g, float b, float a) { emissive = {r, g, b, a}; }
    void setPower(float value) { power = value; }
    void setTexture(Render::Texture* value) { texture = value; }
    void setSharedTexture(std::shared_ptr<Render::Texture> value) { sharedTexture = std::move(value); }

private:
    Colour ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Colour diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Colour specular{0.0f, 0.0f, 0.0f, 1.0f};
    Colour emissive{0.0f, 0.0f, 0.0f, 1.0f};
    float power = 0.0f;
    std::shared_ptr<Render::Texture> sharedTexture;
    Render::Texture* texture = nullptr;
};

} // namespace SceneGraph
