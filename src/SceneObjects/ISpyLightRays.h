#pragma once
// A fan of soft light rays (type "LightRays") that sway and shimmer over the scene, drawn additively
// with the resource picture "ISpyLightRay", each ray growing from its start along its own x axis.
// "RayType" other than 0 mirrors the fan and dims it; "scale" shortens the rays; "N" rays start
// from "downY" up to "upY", shifted by "downX" (which a level must give: without it 0, logged),
// turned by "addAngle". The fan fades in over its first second. It is never found or clicked.
#include "SceneObjects/ISpyItem.h"
#include "SceneObjects/LightLaws.h"

#include <vector>

class ISpyLightRays : public ISpyItem
{
public:
    static constexpr const char* kRayTexture = "#ISpyLightRay";

    ISpyLightRays(rapidxml::xml_node<char>* node, ISpyField* field);

    void DrawPicture() override;
    void Update(float dt) override;
    bool CanBeOrdered() const override { return false; }

    const std::vector<scenelight::Ray>& getRays() const { return rays; }
    scenelight::AlphaRange alphaRange() const { return scenelight::fanAlphaRange(alphaMin, alphaMax, rayType != 0); }
    float getTime() const { return time; }

private:
    int rayType = 0;
    float rayScale = 0.0f;
    float upY = 450.0f;
    float downX = 0.0f;
    float downY = 260.0f;
    float addAngle = -18.0f;
    int rayCount = 40;
    Render::Texture* rayTexture = nullptr;
    float alphaMin = 0.0f;
    float alphaMax = 32.0f;
    std::vector<scenelight::Ray> rays;
    float time = 0.0f;
};
