#pragma once
// One page of the credits: a "Label" child of the credits widget's element. The page lasts "time"
// seconds (a label without it lasts as long as the one before); its text's letters fly in and out,
// and its picture, when it has one, fades in "pause" seconds after the page starts, centred on
// ("x", "y").
#include <string>

class TText;
class TiXmlElement;
namespace Render {
class Texture;
}

class CreditsLabel
{
public:
    // previousTime: the time of the label before, taken when this one has none.
    CreditsLabel(const TiXmlElement& element, float previousTime);
    CreditsLabel() = default;

    // The picture's opacity with `timer` seconds left on the page, at the screen's fade.
    float PictureAlpha(float timer, float fade) const;
    // The picture at image size centred on (x, y) at the opacity; nothing without a picture.
    void DrawPicture(float alpha) const;

    Render::Texture* picture = nullptr;   // the resource manager's
    TText* text = nullptr;                // the resource manager's
    float time = 0.0f;
    float pause = 0.0f;
    int x = 0;
    int y = 0;
};
