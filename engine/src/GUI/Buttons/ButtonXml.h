#pragma once
// Layer-file pieces that the engine's buttons share: the label elements ("text", "textPressed"),
// the four state pictures ("state") and the quarter turns ("orient").
#include "Render/Text/TText.h"

class TiXmlElement;
namespace Render {
class Texture;
}

namespace GUI {

struct ButtonPictures
{
    ::Render::Texture* normal = nullptr;
    ::Render::Texture* active = nullptr;
    ::Render::Texture* pressed = nullptr;
    ::Render::Texture* deactive = nullptr;

    // Reads the attributes "normal", "active", "pressed", "deactive" (bilinear). Returns the picture
    // that sizes the button: the last found of normal, active, pressed; null when none is given.
    ::Render::Texture* read(const TiXmlElement* state);
    // The picture of a state: 0 normal, 1 active, 2 pressed, 3 deactive.
    ::Render::Texture* ofState(int state) const;
};

// A label: the text table's text of the attribute "id" (one leading "#" dropped when dropHash), or a
// text built from the element's content; the empty text otherwise.
TText readLabel(const TiXmlElement* element, bool dropHash);
// Whether a label has anything to show.
bool isEmptyLabel(const TText& label);
// Quarter turns of "orient" "angle" (90, 180, 270); other angles keep the current value.
int readOrientation(const TiXmlElement* orient, int current);

} // namespace GUI
