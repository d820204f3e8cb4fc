#pragma once
// A still picture of a movie scene: a "texture" resource of the clip drawn at its own size.
#include "Anim/MoviePlayerObject.h"

namespace MoviePlayer {
class ResourceManager;
}
namespace Render {
class Texture;
}

class MoviePlayerPicture : public MoviePlayerStaticObject
{
public:
    MoviePlayerPicture(const TiXmlElement* element, int frameCount, MoviePlayer::ResourceManager& resources);
    void Draw() override;
    Render::Texture* getTexture() const { return texture; }

private:
    Render::Texture* texture = nullptr;   // the clip's resource manager owns it
};
