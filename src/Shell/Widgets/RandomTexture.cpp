/*
 * Reads a list of placed pictures from the layer element and draws the one at the current index,
 * which messages change.
 */
#include "Shell/Widgets/RandomTexture.h"

#include "Core/Util/Parse.h"
#include "Render/Texture.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/TinyXml.h"
#include "math/Random.h"

using namespace ShellWidgets;

RandomTexture::RandomTexture(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    const TiXmlElement* list = element ? element->FirstChildElement("textures") : nullptr;
    for (const TiXmlElement* entry = list ? list->FirstChildElement("texture") : nullptr; entry;
         entry = entry->NextSiblingElement("texture"))
    {
        if (::Render::Texture* picture = textureAttribute(entry, "id"))
            entries.emplace_back(IPoint(entry), picture);
        else
            contentError("RandomTexture " + name, "a \"texture\" without \"id\" is skipped");
    }
    if (entries.empty())
        contentError("RandomTexture " + name, "has no pictures");
    // Has to follow the loop, because the choice depends on how many entries were read.
    AcceptMessage(Message("Rand"));
}

void RandomTexture::AcceptMessage(const Message& message)
{
    // An empty list keeps index 0 without asking for a random number. The key steps round the
    // list, so with three pictures 2 is followed by 0.
    if (message.is("Rand"))
        index = entries.empty() ? 0 : math::RandomInt(getCount());
    else if (message.is("KeyPress", std::to_string('r')) && devMode() && !entries.empty())
        index = (index + 1) % getCount();
}

void RandomTexture::Draw()
{
    // Also covers the empty list, where index 0 is not below a count of 0.
    if (index < 0 || index >= getCount())
        return;
    const auto& [at, picture] = entries[static_cast<std::size_t>(index)];
    picture->DrawAtPoint(at);
}
