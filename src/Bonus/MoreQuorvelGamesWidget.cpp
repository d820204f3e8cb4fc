/*
 * Assembles the panel from three XML files and forwards time, mouse and drawing to its parts.
 * "Init" has to come before "Appear", because the icons are created by reading. The links file
 * decides which icons exist, the settings file gives a layout for exactly that number, and the
 * resources file supplies pictures and texts, matched by name. Icons that end up without a picture
 * are left out of the list that Update, the mouse handlers and Draw walk through.
 */
#include "Bonus/MoreQuorvelGamesWidget.h"

#include "Bonus/IfNoButtonTexture.h"
#include "Bonus/KuvoButton.h"
#include "Bonus/KuvoIcon.h"
#include "Core/Files/FileUtils.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/HandButtons/HandButtonWithBlick.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

#include <algorithm>

namespace {

using KuvoNode = rapidxml::xml_node<char>;

// The file's root, or null when it is missing or broken (both count as empty).
KuvoNode* readKuvoFile(Xml::ReadOnlyDocument& document, const std::string& path)
{
    std::size_t size = 0;
    const std::unique_ptr<char[]> bytes = Core::readWholeFile(path, &size);
    if (!bytes) {
        logError("MoreGames", path + " is missing or unreadable; it counts as empty");
        return nullptr;
    }
    // The nodes belong to the document, so the caller must keep it for as long as it uses the
    // root.
    return document.parse(std::string(bytes.get(), size), path) ? document.root() : nullptr;
}

std::vector<std::string> trackingLinks(const KuvoNode* owner)
{
    std::vector<std::string> links;
    for (auto* link = owner ? owner->first_node("trackingLink") : nullptr; link;
         link = link->next_sibling("trackingLink"))
        links.push_back(Xml::getStringAttribute(link, "value", ""));
    return links;
}

} // namespace

MoreQuorvelGamesWidget::MoreQuorvelGamesWidget(const std::string& name, const TiXmlElement* element)
    : Widget(name, element)
{
}

MoreQuorvelGamesWidget::~MoreQuorvelGamesWidget() = default;

std::string MoreQuorvelGamesWidget::brandingFile(const std::string& name)
{
    std::string prefix = gameInfo.getGlobalString("screenbrandingPath", "");
    if (prefix.empty())
        prefix = "screenbranding";
    std::string path = prefix + "/" + name;
    // Backslashes turn first, so that mixed runs collapse too: the prefix "a\b/" gives
    // "a\b//name", then "a/b//name" and at last "a/b/name".
    std::replace(path.begin(), path.end(), '\\', '/');
    path.erase(std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; }),
               path.end());
    return path;
}

void MoreQuorvelGamesWidget::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress")) {
        // Key codes arrive as decimal text, so 'r' is matched as "114"; it runs the whole cycle
        // again to reread the files.
        if (ShellWidgets::devMode() && message.getData() == std::to_string('r'))
            for (const char* step : {"Release", "Init", "Appear"})
                AcceptMessage(Message(step));
    } else if (message.is("Appear")) {
        for (const auto& icon : icons)
            icon->Appear();
    } else if (message.is("Init")) {
        readSettings();
    } else if (message.is("Release")) {
        items.clear();
        icons.clear();
        iconsByName.clear();
        backButton.reset();
    }
}

void MoreQuorvelGamesWidget::readSettings()
{
    linksOn = gameInfo.getGlobalBool("kuvo_links", true);
    // When IsMoreGames() is false the button is off, whatever "kuvo_type" says.
    tryKind = gameInfo.IsMoreGames() ? gameInfo.getGlobalString("kuvo_type", "not_draw") : "not_draw";
    items.clear();
    icons.clear();
    iconsByName.clear();

    // This document stays alive to the end because the layout is read from it again below.
    Xml::ReadOnlyDocument settingsDocument;
    const KuvoNode* settings = readKuvoFile(settingsDocument, kSettingsFile);
    for (auto* item = settings ? settings->first_node("Item") : nullptr; item; item = item->next_sibling("Item")) {
        const std::string type = Xml::getStringAttribute(item, "type", "");
        if (type == "KuvoBaseItem")
            items.push_back(std::make_shared<KuvoBaseItem>(this, item));
        else if (type == "KuvoTexture")
            items.push_back(std::make_shared<KuvoTexture>(this, item));
        else if (type == "IfNoButtonTexture")
            items.push_back(std::make_shared<IfNoButtonTexture>(this, item));
        else
            logError("MoreGames", "an item of unknown type \"" + type + "\" is skipped");
    }

    Xml::ReadOnlyDocument linksDocument;
    const KuvoNode* linksRoot = readKuvoFile(linksDocument, brandingFile("advertisement/kuvo_links.xml"));
    // This list keeps the order of the file and counts every entry, while the map serves the
    // lookup by name; of two entries with one name the later takes the place in the map, so the
    // earlier gets no picture and is dropped.
    std::vector<std::shared_ptr<KuvoIcon>> linked;
    for (auto* link = linksRoot ? linksRoot->first_node("link") : nullptr; link; link = link->next_sibling("link")) {
        auto icon = std::make_shared<KuvoIcon>(Xml::getStringAttribute(link, "name", ""), trackingLinks(link));
        linked.push_back(icon);
        iconsByName[icon->name] = icon;
    }

    // The layout made for this many icons.
    const KuvoNode* layout = nullptr;
    // The first entry with the exact count wins: three links need count="3", and without a match
    // place stays null and no icon can be set up. A missing count reads as -1, which no list size
    // equals.
    if (const KuvoNode* layouts = settings ? settings->first_node("Settings") : nullptr)
        for (auto* entry = layouts->first_node("icons"); entry && !layout; entry = entry->next_sibling("icons"))
            if (Xml::getIntAttribute(entry, "count", -1) == static_cast<int>(linked.size()))
                layout = entry;
    const KuvoNode* place = layout ? layout->first_node("icon") : nullptr;

    Xml::ReadOnlyDocument resourcesDocument;
    const KuvoNode* resources = readKuvoFile(resourcesDocument, brandingFile("advertisement/kuvo_resources.xml"));
    float delay = 0.0f;
    for (auto* link = resources ? resources->first_node("link") : nullptr; link; link = link->next_sibling("link")) {
        // Places go out in the order of the resources file, not of the links file; an entry
        // without a link uses up neither a place nor a delay.
        const auto found = iconsByName.find(Xml::getStringAttribute(link, "name", ""));
        if (found == iconsByName.end())
            continue;
        if (!place) {
            logError("MoreGames", "no layout place for the icon \"" + found->first + "\"; it is dropped");
            continue;
        }
        const IPoint at(Xml::getIntAttribute(place, "x", 0), Xml::getIntAttribute(place, "y", 0));
        found->second->SetUp(link, at, Xml::getStringAttribute(place, "dir", ""), delay);
        // Each icon starts 0.1 s after the one before: 0, 0.1, 0.2.
        delay += 0.1f;
        place = place->next_sibling("icon");
    }
    // An icon no resources entry set up has no picture: it is dropped, never drawn empty.
    for (const auto& icon : linked)
        if (icon->isSetUp())
            icons.push_back(icon);
        else
            logError("MoreGames", "the icon \"" + icon->name + "\" has no resources entry and is dropped");

    if (tryKind != "not_draw") {
        // The kind is part of the element's name: "A" would look for "TryMoreA". With no such
        // element, or an incomplete button, the kind falls back to "not_draw", which
        // drawsTryButton() tests.
        const KuvoNode* element = resources ? resources->first_node(("TryMore" + tryKind).c_str()) : nullptr;
        auto button = element ? std::make_shared<KuvoButton>(this, element) : nullptr;
        if (button && button->isComplete()) {
            tryButton = button;
            tryButton->links = trackingLinks(linksRoot ? linksRoot->first_node("ButtonLink") : nullptr);
        } else {
            tryKind = "not_draw";
        }
    }

    Core::ResourceManagerImpl& textures = Core::ResourceManagerImpl::instance();
    // Destroys the old button before the new one is built; the assignment alone would build first.
    backButton.reset();
    backButton = std::make_unique<HandButtonWithBlick>("MoreQuorvelGamesBack", this, 749, 580,
                                                       textures.getTexture("Back_Normal", true),
                                                       textures.getTexture("Back_Active", true),
                                                       textures.getTexture("Back_Pressed", true), nullptr);
}

void MoreQuorvelGamesWidget::Update(float dt)
{
    for (const auto& item : items)
        item->Update(dt);
    for (const auto& icon : icons)
        icon->Update(dt);
    if (drawsTryButton())
        tryButton->Update(dt);
    if (backButton)
        backButton->Update(dt);
}

void MoreQuorvelGamesWidget::MouseMove(const IPoint& point)
{
    for (const auto& item : items)
        item->MouseMove(point);
    bool overIcon = false;
    for (const auto& icon : icons) {
        icon->MouseMove(point);
        overIcon = icon->HitTest(point) || overIcon;
    }
    if (drawsTryButton())
        tryButton->MouseMove(point);
    if (backButton)
        backButton->MouseMove(point, nullptr);
    if (overIcon || (backButton && backButton->hovered))
        ShellWidgets::cursorActive();
}

bool MoreQuorvelGamesWidget::MouseDown(const IPoint& point)
{
    // With links off the icons still hover and show tool tips, but take no press. The first icon
    // to accept ends the search, then the back button goes before the try button.
    if (linksOn)
        for (const auto& icon : icons)
            if (icon->MouseDown())
                return true;
    if (backButton && backButton->MouseDown(point))
        return true;
    return drawsTryButton() && tryButton->MouseDown(point);
}

void MoreQuorvelGamesWidget::MouseUp(const IPoint& point)
{
    // Every icon hears the release, wherever the mouse is, so that a press begun on one is ended.
    if (linksOn)
        for (const auto& icon : icons)
            icon->MouseUp();
    if (drawsTryButton())
        tryButton->MouseUp(point);
    if (backButton)
        backButton->MouseUp(point);
}

void MoreQuorvelGamesWidget::Draw()
{
    // The try button always comes after the items.
    DrawItemsByDepth(items);
    if (drawsTryButton())
        tryButton->Draw();
    for (const auto& icon : icons)
        icon->Draw();
    // Drawn after the pictures and icons so that it lies over them, with the back button on top.
    frame.Draw();
    if (backButton)
        backButton->Draw(IPoint(0, 0), 1.0f);
    if (ShellWidgets::devMode())
        DrawBonusMemoryLine("HintFont");
}
