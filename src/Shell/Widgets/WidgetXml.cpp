/*
 * Reads optional layer-file attributes with range checks, and wraps texture, cursor and
 * developer-mode lookups so that callers need no null checks of their own.
 */
#include "Shell/Widgets/WidgetXml.h"

#include "Core/GameData/IGameInfo.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "GUI/Widget.h"
#include "Render/Texture.h"

namespace ShellWidgets {

::Render::Texture* textureAttribute(const TiXmlElement* element, const char* attribute)
{
    std::string id;
    // A null element and a missing attribute end alike, so a caller sees one kind of absence.
    if (!element || !ReadXmlStringAttribute(element, attribute, id))
        return nullptr;
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

bool coordinateInRange(const std::string& what, int value)
{
    return Core::checkRange(what, value, -Core::kLargestCoordinate, Core::kLargestCoordinate);
}

bool numberInRange(const std::string& what, float value, float low, float high)
{
    return Core::checkRange(what, value, low, high);
}

void readCoordinate(const TiXmlElement* element, const char* name, int& out, const std::string& widget)
{
    int value = out;
    // The value is read into a copy that reaches out only after both tests pass. An absent
    // attribute stops at the first test and so never gets to the range check.
    if (ReadXmlIntAttribute(element, name, value) && coordinateInRange(widget + " " + name, value))
        out = value;
}

void readNumber(const TiXmlElement* element, const char* name, float& out, float low, float high,
                const std::string& widget)
{
    float value = out;
    if (ReadXmlFloatAttribute(element, name, value) && numberInRange(widget + " " + name, value, low, high))
        out = value;
}

void contentError(const std::string& widget, const std::string& what) { logError("Layer file", widget + ": " + what); }

// A null texture counts as nowhere opaque, so a widget lacking a picture is simply not hit there.
bool opaqueAt(::Render::Texture* texture, int x, int y) { return texture && !texture->isTransparentAt(x, y); }

void cursorPressed()
{
    if (Core::Cursor* cursor = GUI::Widget::getCursor())
        cursor->SetPressed();
}

void cursorActive()
{
    if (Core::Cursor* cursor = GUI::Widget::getCursor())
        cursor->SetActive();
}

bool devMode()
{
    const IGameInfo* info = IGameInfo::instance();
    // The null test has to come first, as the switch is read through the pointer.
    return info && info->getGlobalBool("DevMode", false);
}

} // namespace ShellWidgets
