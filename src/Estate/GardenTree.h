#pragma once
// A tree (type "Tree"): a trunk drawn as a strip of segments that bends in the wind, each segment
// turning a little further, and a crown that sits on the bent trunk's top and swings about its own
// pivot. When bought, the trunk grows from the ground during the first third of the appearance and
// the crown swells from nothing during the rest. While highlighted the motion winds back to rest.
//
// Pictures: "#" + texID + "Stvol" (the trunk) and "#" + texID (the crown). Read from the element:
// "texID", "texAuraID" with "posAura", "buyPause", and "AddParameters" ("PosCenter", "scale", "amp",
// "timeScale", "ampLeaves", "timeScaleLeaves", "nStep"). Without "AddParameters" or with fewer
// than one segment the tree is inert: it draws its pictures unbent and takes no input (logged).
#include "Estate/GardenObject.h"

class GardenTree : public GardenObject
{
public:
    GardenTree(const rapidxml::xml_node<char>& node, std::string name);
    ~GardenTree() override;

    void Draw() override;
    void DrawAppearing() override;
    void DrawHighlighted(float time) override;
    void DrawBlinking() override;
    void Update(float dt) override;
    void UpdateAppearing(float dt) override;
    // Hover from the aura's opaque pixels; nothing without an aura.
    void MouseMove(const IPoint& pos) override;
    // The crown's rectangle on the top of the last trunk drawn.
    IRect GetRect() override;
    void WriteXml(TiXmlElement* element) override;

    // The trunk at that fraction of its height from the current origin; stores its top.
    void DrawTrunk(float heightFraction);
    // The crown's angle in degrees now.
    float CrownAngle() const;

    // --- Own fields, in their fixed order (texID, the crown as texture, aura: the base's) --------
    Render::Texture* trunkTexture = nullptr;   // the resource manager's
    float trunkPhase = 0.0f;
    float timeScale = 0.0f;
    float amp = 0.0f;
    float topX = 0.0f;
    float topY = 0.0f;
    float scale = 1.0f;
    IPoint posCenter;
    int nStep = 0;
    float ampLeaves = 0.0f;
    float crownPhase = 0.0f;
    float timeScaleLeaves = 0.0f;
    bool windBack = false;
    bool inert = false;

private:
    void readParameters(const rapidxml::xml_node<char>& parameters);
    void drawCrown(float uniformScale);
    void drawUnbent();
};
