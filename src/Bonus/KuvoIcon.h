#pragma once
// A game icon of the more-games panel: after its delay it slides and tilts into place over 0.4 s
// while fading in; shown, it grows and glows under the mouse with a tool tip, and a click opens one
// of its web links at random.
#include "Bonus/KuvoDescription.h"
#include "math/IPoint.h"
#include "math/SplinePath.h"

#include <memory>
#include <rapidxml.hpp>
#include <string>
#include <vector>

class MyToolTip;
class TText;
namespace Render {
class Texture;
}

class KuvoIcon
{
public:
    enum State { Hidden, Appearing, Shown };
    static constexpr float kAppearTime = 0.4f;
    static constexpr float kMaxHover = 0.15f;

    KuvoIcon(const std::string& name, std::vector<std::string> links);
    ~KuvoIcon();

    // From its resources "link" at the layout's position; false, logged, when it lacks its picture
    // or description (such an icon is dropped).
    bool SetUp(const rapidxml::xml_node<char>* resource, const IPoint& at, const std::string& dir, float delay);
    bool isSetUp() const { return picture != nullptr; }

    void Appear();
    void Update(float dt);
    bool HitTest(const IPoint& point) const;
    void MouseMove(const IPoint& point);
    bool MouseDown();
    void MouseUp();
    void Draw();

    std::string name;
    std::vector<std::string> links;
    IPoint position;
    State state = Hidden;
    float delay = 0.0f;
    float countdown = 0.0f;
    float appear = 0.0f;
    float hover = 0.0f;
    bool hovered = false;
    bool pressed = false;

private:
    KuvoOwnedTexture picture;
    Render::Texture* frame = nullptr;
    SplinePath<float> slide;
    SplinePath<float> tilt;
    std::unique_ptr<TText> description;
    std::unique_ptr<MyToolTip> toolTip;
};
