#include "Shell/Widgets/WidgetXml.h"

#include "Core/GameData/IGameInfo.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/Cursor.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "GUI/Widget.h"
#include "Render/Texture.h"

namespace ShellWidgets {

::Render::Texture* textureAttribute(const TiXmlElement* element, const char* attribute)
{
    std::string id;
    if (!element || !ReadXmlStringAttribute(element, attribute, id))
        return nullptr;
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

void contentError(const std::string& widget, const std::string& what) { logError("Layer file", widget + ": " + what); }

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
    return info && info->getGlobalBool("DevMode", false);
}

} // namespace ShellWidgets
