/*
 * Draws one still texture at the object's origin, looking it up once at construction, so the
 * clip's resources have to be loaded before the picture is built.
 */
#include "Anim/MoviePlayerPicture.h"

#include "Anim/MoviePlayerResourceManager.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

MoviePlayerPicture::MoviePlayerPicture(const TiXmlElement* element, int frameCount,
                                       MoviePlayer::ResourceManager& resources)
    : MoviePlayerStaticObject(element), texture(resources.GetTexture(Xml::getStringAttribute(element, "resId")))
{
    interpolator = std::make_unique<PictureInterpolator>(element, this, frameCount);
}

void MoviePlayerPicture::Draw()
{
    // A picture with an unknown resId holds null and draws nothing.
    if (texture)
        texture->Draw(0, 0);
}
