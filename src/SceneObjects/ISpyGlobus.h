#pragma once
// A globe on its stand (type "Globus"): the stand is the picture; over it a sphere wrapped in the
// map ("mapTexture") is spun by horizontal mouse strokes over it (motion::GlobeSpin), tilted by
// "angleX" and "angleZ", centred at ("shift_x", "shift_y") of the picture, its radius half the
// map's height divided by "scale", tinted by "color" and covered by "maska". The sphere is drawn
// with the depth test so that its far side stays hidden. A globe without its map or one of the
// required settings is logged and shows its stand only, still.
#include "SceneObjects/ISpyPurchase.h"
#include "SceneObjects/MotionLaws.h"
#include "math/Color.h"

#include <vector>

class ISpyGlobus : public ISpyPurchase
{
public:
    static constexpr int kRings = 32;   // quads from pole to pole
    static constexpr int kColumns = 64; // quads around

    ISpyGlobus(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    void MouseMove(const IPoint& p) override;

    // Whether the field point p lies over the sphere.
    bool isOverGlobe(const IPoint& p) const;
    bool hasSphere() const { return map != nullptr; }
    float getRadius() const { return radius; }
    const motion::GlobeSpin& getSpin() const { return spin; }
    const math::Vector3& vertex(int ring, int column) const
    {
        return sphere[static_cast<std::size_t>(ring * (kColumns + 1) + column)];
    }

private:
    void buildSphere();
    void drawSphere();

    Render::Texture* map = nullptr;
    Render::Texture* mask = nullptr;
    FPoint shift;
    float scale = 1.0f;
    float angleX = 0.0f;
    float angleY = 0.0f;
    float angleZ = 0.0f;
    std::vector<math::Vector3> sphere;
    motion::GlobeSpin spin;
    float radius = 0.0f;
    IPoint mouse {0, 0};
    Color colour;
    bool colourGiven = false;
};
