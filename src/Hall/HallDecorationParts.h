#pragma once
// What the hall's decorations (TV, lamp, clock, aquarium) share: their offsets read from child
// elements, the speed-up of their appearance drawing, and a picture
// growing up from its bottom edge as they appear.
#include <string>

#include "math/IPoint.h"

namespace rapidxml {
template <class Ch> class xml_node;
}
namespace Render {
class Texture;
}

// The "x" and "y" of the named child; (0, 0) without it (written back with WriteOffsetXml).
IPoint DecorationChildPoint(const rapidxml::xml_node<char>& node, const char* childName);
// "local_time_scale", 1 when absent.
float DecorationTimeScale(const rapidxml::xml_node<char>& node);
// The reveal ratio of an appearance drawn `timeScale` times faster.
float DecorationRevealRatio(float appearProgress, float timeScale);
// The picture revealed from its bottom edge up to `ratio`, with a soft edge of 10 units; nothing
// without a picture.
void DrawDecorationRevealed(Render::Texture* picture, const IPoint& at, float ratio);
// The picture of "#" + id from the scene's textures; null for an empty id.
Render::Texture* DecorationTexture(const std::string& id);
