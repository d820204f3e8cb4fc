#pragma once
// One floating lotus leaf: it bobs and sways on its own phase, grows in when its group appears and
// dips (turns blue, fading) when clicked.
#include "math/FPoint.h"
#include "math/IPoint.h"

namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}

class LotosLeaf
{
public:
    // A nested "Lotos" element: "tex" and the child "Pos" (from the water's corner at (127, 64)).
    explicit LotosLeaf(const rapidxml::xml_node<char>& element);

    void Update(float dt);
    void Draw();
    // Sets underMouse: the drawn rectangle, no pixel test.
    bool HitTest(const IPoint& p);
    // The leaf's drawn centre in scene units.
    IPoint Centre() const;

    // The appearance speed: progress per second.
    static constexpr float kGrowSpeed = 0.7f;
    // The dip after a click, fading at 0.5 per second.
    static constexpr float kClickDip = 0.9f;

    Render::Texture* texture = nullptr;   // the resource manager's
    IPoint pos;
    float phase = 0.0f;
    float phaseSpeed = 0.0f;
    bool appearing = false;
    float appearProgress = 0.0f;
    FPoint wobble;
    float dip = 0.0f;
    bool underMouse = false;
};
