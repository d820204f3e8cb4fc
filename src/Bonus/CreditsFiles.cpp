// The credits screen's two files: its objects ("Credits_Purchases.xml", read when it is made) and
// its timetable with the butterflies' flight paths ("Credits_Settings.xml", read on "Reset").
#include "Bonus/Credits.h"

#include "Bonus/CreditsParticle.h"
#include "Bonus/CreditsPerson.h"
#include "Bonus/CreditsPredmet.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

#include <algorithm>

namespace {

using CreditsNode = rapidxml::xml_node<char>;

// Builds the object whose class the "type" attribute names. Null means that it was left out and
// the reason logged; the caller then goes on with the next element.
std::unique_ptr<GardenObject> makeCreditsObject(const std::string& type, const CreditsNode& node,
                                                const std::string& name, float timeScale)
{
    if (type == "CreditsPerson") {
        auto person = std::make_unique<CreditsPerson>(node, name, timeScale);
        // A person can only be judged once built, so it is made first and dropped if it reports a
        // reason.
        if (!person->Unusable().empty()) {
            logError("Credits", "the person \"" + name + "\" is left out: " + person->Unusable());
            return nullptr;
        }
        return person;
    }
    if (type == "CreditsParticle")
        return std::make_unique<CreditsParticle>(node, name, timeScale);
    if (type == "CreditsPredmet")
        return std::make_unique<CreditsPredmet>(node, name, timeScale);
    logError("Credits", "the object \"" + name + "\" of unknown type \"" + type + "\" is left out");
    return nullptr;
}

// Turns one timetable line into an idle entry that waits for Start. Missing values become 0:
// without "pause" the object starts fading in at once, and without "timeOnScreen" it begins to
// leave as soon as it has arrived.
CreditsIterEntry readEntry(const CreditsNode& node, int iteration)
{
    CreditsIterEntry entry;
    entry.iteration = iteration;
    entry.name = Xml::getStringAttribute(&node, "name");
    entry.pause = Xml::getFloatAttribute(&node, "pause", 0.0f);
    entry.timeOnScreen = Xml::getFloatAttribute(&node, "timeOnScreen", 0.0f);
    if (const CreditsNode* pos = node.first_node("Pos")) {
        entry.x = readDecimalAttribute(*pos, "x");
        entry.y = readDecimalAttribute(*pos, "y");
    }
    return entry;
}

} // namespace

bool Credits::ReadObjects(const std::string& text)
{
    Xml::ReadOnlyDocument document;
    const CreditsNode* root = document.parse(text, kPurchasesFile) ? document.root() : nullptr;
    if (!root)
        return false;
    // A document without "Objects" still counts as read; it merely yields no objects.
    const CreditsNode* list = root->first_node("Objects");
    for (const CreditsNode* node = list ? list->first_node() : nullptr; node; node = node->next_sibling()) {
        // Text and comments between the elements are nodes too and have no attributes to read.
        if (node->type() != rapidxml::node_element)
            continue;
        const std::string objectName = Xml::getStringAttribute(node, "name");
        const float timeScale = Xml::getFloatAttribute(node, "timeScale", 0.0f);
        std::unique_ptr<GardenObject> made =
            makeCreditsObject(Xml::getStringAttribute(node, "type"), *node, objectName, timeScale);
        if (!made)
            continue;
        // Set here for every type. The position lasts for objects named exactly "LittlePeople" or
        // "Dog"; for the others CreditsIterEntry::Draw overwrites x and y with those of the
        // timetable.
        made->x = Xml::getFloatAttribute(node, "x", 0.0f);
        made->y = Xml::getFloatAttribute(node, "y", 0.0f);
        made->yBound = Xml::getFloatAttribute(node, "yBound", 0.0f);
        objects.emplace(objectName, std::move(made));   // a second one of the name is not kept
    }
    return true;
}

bool Credits::ReadSettings(const std::string& text)
{
    Xml::ReadOnlyDocument document;
    const CreditsNode* root = document.parse(text, kSettingsFile) ? document.root() : nullptr;
    if (!root)
        return false;
    // Cleared only once the document has parsed, which is what keeps the old timetable after a bad
    // file.
    entries.clear();
    for (const CreditsNode* iter = root->first_node("CreditsIter"); iter; iter = iter->next_sibling("CreditsIter")) {
        const int iteration = readDecimalAttribute(*iter, "numIter");
        // Here each "Objects" element is itself one entry, unlike in the purchases file, where it
        // encloses the list.
        for (const CreditsNode* node = iter->first_node("Objects"); node; node = node->next_sibling("Objects")) {
            CreditsIterEntry entry = readEntry(*node, iteration);
            // Depends on ReadObjects having run before; otherwise every line would be dropped.
            if (!getObject(entry.name)) {
                logError("Credits", std::string(kSettingsFile) + ": no object \"" + entry.name + "\"; its line is left out");
                continue;
            }
            entries.push_back(std::move(entry));
        }
    }
    // Entries are drawn in this order, so within a page the later line of the file lies on top.
    // Stability keeps that: A on page 1, B on page 0 and C on page 1 become B, A, C.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CreditsIterEntry& a, const CreditsIterEntry& b) { return a.iteration < b.iteration; });
    flightSets.clear();
    // The position in the file is the page number: the first "Points" belongs to page 0.
    for (const CreditsNode* points = root->first_node("Points"); points; points = points->next_sibling("Points")) {
        flightSets.emplace_back();
        flightSets.back().LoadCreditsVariant(*points);
    }
    for (Butterfly& butterfly : butterflies) {
        // The sets the butterflies were flying over have just been destroyed, so they must start
        // again on the new ones.
        butterfly.Restart();
        // Gives each butterfly its own size from 0.15 up to just under 0.22; a random value of
        // 16384 makes 0.185.
        butterfly.scale = 0.15f + static_cast<float>(math::rand()) / 32768.0f * 0.07f;
    }
    return true;
}

void Credits::readSettingsFile()
{
    std::size_t size = 0;
    const std::unique_ptr<char[]> bytes = Core::readWholeFile(kSettingsFile, &size);
    // A file that cannot be read never reaches ReadSettings, so nothing is cleared in that case
    // either.
    if (!bytes || !ReadSettings(std::string(bytes.get(), size)))
        logError("Credits", std::string(kSettingsFile) + " is missing or unreadable; the timetable stays as it was");
}

// The pointer is only lent: the map goes on owning the object.
GardenObject* Credits::getObject(const std::string& objectName) const
{
    const auto found = objects.find(objectName);
    return found == objects.end() ? nullptr : found->second.get();
}
