/*
 * Turns layer elements into widgets through one table of creators keyed by tag. Registration fills
 * the table and keeps the first creator of a name; Create looks up an element's tag and runs the
 * creator found there. A type must therefore be registered before an element that uses it is
 * created.
 */
#include "GUI/WidgetFactory.h"

#include "Anim/Layered/LayeredAnimation.h"
#include "Anim/MoviePlayerWidget.h"
#include "GUI/Buttons/Button.h"
#include "GUI/Buttons/CheckButton.h"
#include "GUI/Buttons/RoundButton.h"
#include "GUI/Buttons/SmoothButton.h"
#include "GUI/Controls/ProgressBar.h"
#include "GUI/Controls/Slider.h"
#include "GUI/Controls/TimeFactorWidget.h"
#include "GUI/Lists/TextList.h"
#include "GUI/Panels/DelegateWidget.h"
#include "GUI/Panels/Panel.h"
#include "GUI/Panels/SolidRect.h"
#include "GUI/Panels/StretchBoxPanel.h"
#include "GUI/Text/EditBox.h"
#include "GUI/Text/StaticText.h"
#include "GUI/Video/VideoWidget.h"
#include "GUI/Widget.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

// The table is built at the first call, so registration also works from static initialisers,
// whatever order they run in.
std::map<std::string, WidgetFactory::Creator>& WidgetFactory::creators()
{
    static std::map<std::string, Creator> registry;
    return registry;
}

bool WidgetFactory::RegisterWidgetType(const std::string& typeName, Creator creator)
{
    // An empty function is refused here because calling it in Create would throw
    // std::bad_function_call.
    if (!creator)
        return false;
    return creators().emplace(typeName, std::move(creator)).second;
}

bool WidgetFactory::isRegistered(const std::string& typeName) { return creators().count(typeName) != 0; }

Widget* WidgetFactory::Create(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    const auto found = creators().find(element->ValueStr());
    if (found == creators().end())
        return nullptr;
    return found->second(element);
}

std::string WidgetFactory::nameOf(const TiXmlElement* element) { return Xml::getStringAttribute(element, "name"); }

// The engine's types go too, until RegisterEngineWidgetTypes runs again.
void WidgetFactory::clear() { creators().clear(); }

// A name that is already taken makes its line do nothing, so running this twice changes nothing.
void RegisterEngineWidgetTypes()
{
    // The fixed order of the engine's types.
    using F = WidgetFactory;
    // The tag "Button" makes a SmoothButton; the class Button is reached through "OldButton".
    F::RegisterWidgetType("Button", F::creatorOf<SmoothButton>());
    F::RegisterWidgetType("OldButton", F::creatorOf<Button>());
    F::RegisterWidgetType("EditBox", F::creatorOf<EditBox>());
    F::RegisterWidgetType("ListBox", F::creatorOf<TextList>());
    F::RegisterWidgetType("CheckBox", F::creatorOf<CheckButton>());
    F::RegisterWidgetType("Panel", F::creatorOf<Panel>());
    F::RegisterWidgetType("Slider", F::creatorOf<Slider>());
    F::RegisterWidgetType("Text", F::creatorOf<StaticText>());
    F::RegisterWidgetType("LayeredAnimation", F::creatorOf<LayeredAnimation>());
    F::RegisterWidgetType("RoundButton", F::creatorOf<RoundButton>());
    F::RegisterWidgetType("SolidRect", F::creatorOf<SolidRect>());
    F::RegisterWidgetType("MoviePlayerWidget", F::creatorOf<MoviePlayerWidget>());
    F::RegisterWidgetType("VideoWidget", F::creatorOf<VideoWidget>());
    F::RegisterWidgetType("TimeFactorWidget", F::creatorOf<TimeFactorWidget>());
    F::RegisterWidgetType("ProgressBar", F::creatorOf<ProgressBar>());
    F::RegisterWidgetType("DelegateWidget", F::creatorOf<DelegateWidget>());
    F::RegisterWidgetType("StretchBoxPanel", F::creatorOf<StretchBoxPanel>());
}

} // namespace GUI
