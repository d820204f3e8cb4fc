#pragma once
// The garden pond ("Pond"): back, water and bottom pictures from its "Ponds" entry in
// "GardenControls.xml" with the scrolling WaterSurface on top. A click on the water plays and shows
// "ClickOnWater"; dragging with the left button held over the aura's interior leaves a trail of
// ripples behind the pointer, from a pool of 70 made once ("MouseShleif" of "SwanAnimConst.xml").
// The pond "PondD" scrolls slowly and leaves no trail.
//
// Without its entry, a picture of it, or a complete "water.xml" the pond is inert: it draws and
// takes nothing, and that is logged once.
#include <set>
#include <string>
#include <vector>

#include "Estate/GardenObject.h"
#include "Estate/PondRipple.h"
#include "Estate/WaterSurface.h"
#include "GUI/EffectsContainer.h"

class GardenPond : public GardenObject
{
public:
    GardenPond(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenPond() override;

    void Draw() override;
    // The water fades in over the last third of two seconds.
    void DrawAppearing() override;
    void DrawHighlighted(float time) override;
    void DrawBlinking() override;
    void Update(float dt) override;
    void UpdateAppearing(float dt) override;
    bool IsFinished() override { return false; }
    bool MouseDown(const IPoint& pos) override;
    void MouseMove(const IPoint& pos) override;
    bool IsActiveUnderMouse() override { return false; }
    IRect GetRect() override;
    // Rain changes nothing on the pond; other messages are not taken either.
    void AcceptMessage(const Message&) override {}
    void Reset(bool appear, float pause) override;
    void WriteXml(TiXmlElement* element) override;

    bool IsReady() const { return ready; }
    // Degrees from one point to the other (90 or -90 straight up or down).
    static float DirectionAngle(const IPoint& from, const IPoint& to);

    // The ripples of the trail, made once.
    static constexpr int kRippleCount = 70;
    // Where the water surface lies in the scene.
    static constexpr float kWaterX = 127.0f;
    static constexpr float kWaterY = 64.0f;

    // --- Own fields (texID, the aura and its offset are the base's) ---------------------------------
    std::string texBackId;
    std::string texWaterId;
    std::string texBottomId;
    Render::Texture* texBack = nullptr;     // the resource manager's, as the other two
    Render::Texture* texWater = nullptr;
    Render::Texture* texBottom = nullptr;
    IPoint posWater;
    IPoint posBottom;
    // Read and kept; nothing uses them.
    float h = 0.0f;
    IPoint waterV[4];
    WaterSurface water;
    std::vector<PondRipple> ripples;
    bool trailCandidate = false;
    int trailMoves = 0;
    bool trailActive = false;
    IPoint mousePos;
    IPoint prevMousePos;
    float sampleTimer = 0.0f;
    float time = 0.0f;
    EffectsContainer effects;

private:
    void readControls();
    void readRipples();
    void drawPictures();
    // The aura is opaque at the four points 20 units around the scene point.
    bool auraAround(const IPoint& pos);
    void splash(const IPoint& pos);

    bool ready = false;
    std::set<std::string> unknownEffects;
};
