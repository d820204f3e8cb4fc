/*
 * Reads one page's settings and derives its picture's opacity from the time left on the page.
 */
#include "Bonus/CreditsLabel.h"

#include <tinyxml.h>

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Parse.h"
#include "Render/ColorStack.h"
#include "Render/Texture.h"

CreditsLabel::CreditsLabel(const TiXmlElement& element, float previousTime) : time(previousTime)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    // time already holds the previous label's value, which stays when the attribute is missing.
    ReadXmlFloatAttribute(&element, "time", time);
    if (const char* textId = element.Attribute("text"))
        text = resources.getText(textId);
    if (const char* imageId = element.Attribute("image")) {
        picture = resources.getTexture(imageId, true);
        ReadXmlIntAttribute(&element, "x", x);
        ReadXmlIntAttribute(&element, "y", y);
        ReadXmlFloatAttribute(&element, "pause", pause);
    }
}

// timer counts down. With time 6 and pause 1 the picture is invisible above 5, rises between 5 and
// 4 (half of fade at 4.5), stays at fade down to 1 and then sinks to 0 with the page.
float CreditsLabel::PictureAlpha(float timer, float fade) const
{
    if (timer <= 1.0f)
        return fade * timer;
    if (timer < time - 1.0f - pause)
        return fade;
    if (timer > time - pause)
        return 0.0f;
    return fade * (time - pause - timer);
}

void CreditsLabel::DrawPicture(float alpha) const
{
    if (!picture)
        return;
    const IRect size = picture->getBitmapRect();
    Render::BeginAlpha(alpha);
    picture->DrawAtPoint(IPoint(x - size.width / 2, y - size.height / 2));
    Render::EndAlpha();
}
