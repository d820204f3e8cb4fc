/*
 * Builds a screen from an XML file and passes mouse, time and drawing on to the items, icons and
 * back button it made. Nothing old is cleared until the new text has parsed, so a failed read
 * leaves the screen usable. Before the first good read there is no back button, which is why each
 * use of it tests the pointer. Icons do not open links themselves: that waits for a message
 * carrying the icon's name and "press".
 */
#include "Bonus/ExtrasWidget.h"

#include "Bonus/ExtrasIcon.h"
#include "Bonus/ExtrasTexture.h"
#include "Core/Files/FileUtils.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/Texture.h"
#include "Shell/HandButtons/HandButtonWithBlick.h"
#include "Shell/LinkOpener.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

#include <algorithm>

namespace {

using ExtrasNode = rapidxml::xml_node<char>;

// The four icon names whose "press" opens the link of that name.
bool isLinkedIconName(const Message& message)
{
    for (const char* name : {"Wallpapers", "ConceptArt", "Soundtracks", "Screensaver"})
        if (message.is(name, "press"))
            return true;
    return false;
}

} // namespace

ExtrasWidget::ExtrasWidget(const std::string& name, const TiXmlElement* element) : Widget(name, element) {}

ExtrasWidget::~ExtrasWidget() = default;

void ExtrasWidget::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress")) {
        // The key is compared as its decimal code in text, so 'r' is "114". In developer mode it
        // rereads the settings while the screen is up.
        if (ShellWidgets::devMode() && message.getData() == std::to_string('r'))
            readSettingsFile();
    } else if (message.is("Init")) {
        readSettingsFile();
    } else if (isLinkedIconName(message)) {
        // The publisher is one of the four names just checked, and serves as the key into the
        // links.
        openLink(message.getPublisher());
    } else if (message.is("StartPause")) {
        paused = true;
    } else if (message.is("EndPause")) {
        paused = false;
    }
}

void ExtrasWidget::readSettingsFile()
{
    std::size_t size = 0;
    const std::unique_ptr<char[]> bytes = Core::readWholeFile(kSettingsFile, &size);
    if (!bytes) {
        logError("Extras", std::string(kSettingsFile) + " is missing or unreadable; the screen stays as it was");
        return;
    }
    // The length is passed on so that the text is the whole buffer and does not depend on a
    // closing zero.
    ReadSettings(std::string(bytes.get(), size));
}

bool ExtrasWidget::ReadSettings(const std::string& text)
{
    Xml::ReadOnlyDocument document;
    ExtrasNode* root = document.parse(text, kSettingsFile) ? document.root() : nullptr;
    if (!root) {
        logError("Extras", std::string(kSettingsFile) + " is not readable XML; the screen stays as it was");
        return false;
    }
    // Emptying both lists here makes a reload replace the contents instead of doubling them.
    items.clear();
    icons.clear();
    // File order matters: items of equal depth keep it, and icons are both drawn and offered the
    // press in it. Icons have a list of their own and take no part in the depth sort.
    for (const ExtrasNode* item = root->first_node("Item"); item; item = item->next_sibling("Item")) {
        const std::string type = Xml::getStringAttribute(item, "type", "");
        if (type == "ExtrasItem")
            items.push_back(std::make_shared<ExtrasItem>(this, item));
        else if (type == "ExtrasTexture")
            items.push_back(std::make_shared<ExtrasTexture>(this, item));
        else if (type == "ExtrasIcon")
            icons.push_back(std::make_shared<ExtrasIcon>(item));
        else
            logError("Extras", "an item of unknown type \"" + type + "\" is skipped");
    }
    // Links are added or replaced by name, never dropped: a reload keeps the earlier ones.
    if (const ExtrasNode* settings = root->first_node("LinkSettings"))
        for (const ExtrasNode* link = settings->first_node("Link"); link; link = link->next_sibling("Link"))
            links[Xml::getStringAttribute(link, "name", "")] = Xml::getStringAttribute(link, "path", "");
    makeBackButton();
    return true;
}

void ExtrasWidget::makeBackButton()
{
    // Assigning alone would build the new button before destroying the old one; the reset keeps
    // two "ExtrasBack" buttons from existing at once. A reload also drops the old button's hover
    // and press state.
    backButton.reset();
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    backButton = std::make_unique<HandButtonWithBlick>("ExtrasBack", this, 749, 580,
                                                       resources.getTexture("Back_Normal", true),
                                                       resources.getTexture("Back_Active", true),
                                                       resources.getTexture("Back_Pressed", true), nullptr);
}

void ExtrasWidget::openLink(const std::string& name)
{
    // A lookup with find adds no empty entry for an unknown name, and such a name opens nothing.
    const auto link = links.find(name);
    if (link != links.end())
        linkOpener().openDataPath(link->second);
}

void ExtrasWidget::MouseMove(const IPoint& point)
{
    for (const auto& item : items)
        item->MouseMove(point);
    bool anyIcon = false;
    for (const auto& icon : icons) {
        // The loop does not stop at the first hovered icon: the others need the move too, to clear
        // their flag when the mouse has left them.
        icon->MouseMove(point);
        anyIcon = anyIcon || icon->hovered;
    }
    if (backButton)
        backButton->MouseMove(point, nullptr);
    if (anyIcon || (backButton && backButton->hovered))
        ShellWidgets::cursorActive();
}

bool ExtrasWidget::MouseDown(const IPoint& point)
{
    // Icons go by the hover state of the last MouseMove. The first one that takes the press ends
    // the search, and the back button is asked only when none does.
    for (const auto& icon : icons)
        if (icon->MouseDown())
            return true;
    return backButton && backButton->MouseDown(point);
}

void ExtrasWidget::MouseUp(const IPoint& point)
{
    // Each icon gets the release, wherever the mouse is, because that is what clears its press.
    for (const auto& icon : icons)
        icon->MouseUp();
    if (backButton)
        backButton->MouseUp(point);
}

void ExtrasWidget::Update(float dt)
{
    // A pause stops the clocks only; mouse handling and drawing go on.
    if (paused)
        return;
    for (const auto& item : items)
        item->Update(dt);
    for (const auto& icon : icons)
        icon->StepHover(dt);
    if (backButton)
        backButton->Update(dt);
}

void ExtrasWidget::Draw()
{
    // The order sets what covers what: items, then icons, then the bonus frame, and the back
    // button on top of the frame. The call also leaves the item list itself sorted by depth.
    DrawItemsByDepth(items);
    for (const auto& icon : icons)
        icon->Draw();
    frame.Draw();
    if (backButton)
        backButton->Draw(IPoint(0, 0), 1.0f);
    if (ShellWidgets::devMode())
        DrawBonusMemoryLine("TextInPanel");
}
