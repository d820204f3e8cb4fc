#pragma once
// One drawing of the concept-art gallery: a framed thumbnail at a third of its size that grows and
// glows under the mouse, and, once clicked, zooms to full size in the middle of a dimmed screen over
// half a second; any release zooms it back.
#include "math/IPoint.h"
#include "math/SplinePath.h"

#include <rapidxml.hpp>

namespace GUI {
class Widget;
}
namespace Render {
class Texture;
}

class ConceptArtImage
{
public:
    enum State { Hidden, Sliding, Thumbnail, PointedAt, Pressed, ZoomingIn, Zoomed, ZoomingOut };

    // From an "Image" element ("tex", "texRamka", "Pos" x/y: the thumbnail's centre). The gallery
    // gets "ShowArt" and "NotShowArt" when the zoom starts and ends.
    ConceptArtImage(GUI::Widget* gallery, const rapidxml::xml_node<char>* element);

    // Only in states 2 to 4: inside the thumbnail's box it is pointed at, outside it a thumbnail again.
    void MouseMove(const IPoint& point);
    void MouseDown();
    void MouseUp();
    void Update(float dt);
    void DrawThumbnail();
    void DrawZoomed();

    void setState(State newState, int offset)
    {
        state = newState;
        slideOffset = offset;
    }

    Render::Texture* frame = nullptr;
    Render::Texture* picture = nullptr;
    IPoint position;
    float progress = 0.0f;
    int slideOffset = 0;
    State state = Hidden;

private:
    void drawPictureCentred();
    void notifyGallery(const char* command);

    GUI::Widget* gallery = nullptr;
    SplinePath<float> zoom;
};
