/*
 * Loads the statistics sheet from its XML file and keeps the pieces that are started later. The
 * constructor makes the static process group and then loads. A load replaces the text groups,
 * rows, chips and buttons of the previous one, even when the file has no root, and then fetches
 * the digit animations. Row positions stay relative to the sheet's origin, while the buttons get
 * it added at once. The money and the timer are borrowed pointers, kept here and passed on to the
 * chips, so they must outlive their use by the panel.
 */
#include "Levels/StatPanel.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelTimer.h"
#include "Levels/TextEffects.h"
#include "Render/Animations/Animation.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Xml/ReadOnlyDocument.h"

#include <rapidxml.hpp>

StatPanel::StatPanel(GUI::Widget* owner) : buttons(std::make_unique<HandButtonList>())
{
    processGroups.emplace(kStaticGroup, StatProcessGroup(kStaticGroup));
    load(owner);
}

StatPanel::~StatPanel() = default;

void StatPanel::load(GUI::Widget* owner)
{
    TextEffects effects;
    effects.load();
    load(owner, effects);
}

void StatPanel::load(GUI::Widget* owner, const TextEffects& effects)
{
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(kFile) ? document.root() : nullptr;
    if (!root)
        logError("StatPanel", std::string(kFile) + " is missing or unreadable: the level's money is not tallied");
    // A null root is passed on too: the readers then clear what an earlier load left and make an
    // empty button list.
    readFile(root, owner, effects);
    fetchDigits();
}

void StatPanel::readFile(rapidxml::xml_node<char>* root, GUI::Widget* owner, const TextEffects& effects)
{
    StatAttributes attributes(kFile);
    readTextGroups(root, effects, attributes);
    ruleRows.clear();
    plusRows.clear();
    chips.clear();
    circleRows.clear();
    numberRows = StatNumberRow::readAll(root, attributes);
    if (root)
    {
        for (auto* element = root->first_node("HorizontalLine"); element; element = element->next_sibling("HorizontalLine"))
            ruleRows.push_back(StatRuleRow::read(element, attributes));
        for (auto* element = root->first_node("Plus"); element; element = element->next_sibling("Plus"))
            plusRows.push_back(StatPlusRow::read(element, attributes));
        // The first load runs inside the constructor with both pointers still null, and the
        // setters reach the chips later. A reload passes on the pointers held by then.
        for (auto* element = root->first_node("Fishka"); element; element = element->next_sibling("Fishka"))
            chips.emplace_back(element, attributes, levelTimer, levelMoney);
    }
    readButtons(root, owner, attributes);
    readTip(root, attributes);
    if (root)
        for (auto* element = root->first_node("Circle"); element; element = element->next_sibling("Circle"))
            circleRows.push_back(StatCircleRow::read(element, attributes));
    attributes.report();
}

void StatPanel::readTextGroups(rapidxml::xml_node<char>* root, const TextEffects& effects, StatAttributes& attributes)
{
    textGroups.clear();
    if (!root)
        return;
    for (auto* element = root->first_node("Statistics"); element; element = element->next_sibling("Statistics"))
    {
        const std::string key = attributes.text(element, "strID");
        textGroups[key].read(key, element, attributes, effects);
    }
}

void StatPanel::readButtons(rapidxml::xml_node<char>* root, GUI::Widget* owner, StatAttributes& attributes)
{
    // A new list: reading the file again deletes the buttons of the last reading.
    buttons = std::make_unique<HandButtonList>();
    if (!root)
        return;
    for (auto* element = root->first_node("Button"); element; element = element->next_sibling("Button"))
    {
        auto* state = element->first_node("state");
        auto picture = [&](const char* name) {
            const std::string id = attributes.text(state, name);
            return id.empty() ? nullptr : leveldraw::picture(id);
        };
        // With the origin at (400, 120), a position of (10, 300) puts the button at (410, 420).
        const IPoint at = origin + attributes.point(element, "position");
        buttons->Add(new HandButtonSimple(attributes.text(element, "name"), owner, at.x, at.y, picture("normal"),
                                          picture("active"), picture("pressed")));
        // The panel has one pause pair for all its buttons, since they fade in together with one
        // buttonAlpha; with several Button elements the last one decides.
        buttonPause = attributes.number(element, "pause");
        buttonPauseRelax = attributes.number(element, "pauseRelax");
    }
}

void StatPanel::readTip(rapidxml::xml_node<char>* root, StatAttributes& attributes)
{
    auto* element = root ? root->first_node("Tip") : nullptr;
    if (!element)
        return;
    tipPause = attributes.number(element, "pause");
    tipPauseRelax = attributes.number(element, "pauseRelax");
    // Kept relative to the sheet; startTip adds the origin.
    tipPos = attributes.point(element);
    tipTimeScale = attributes.number(element, "timeScale", 1.0f);
}

void StatPanel::fetchDigits()
{
    // Ten null slots make the index equal the digit, and a digit without an animation stays null.
    // Running figures are given the address of these vectors, so they are refilled in place.
    normalDigits.assign(10, nullptr);
    totalDigits.assign(10, nullptr);
    std::string missing;
    for (int digit = 0; digit < 10; ++digit)
    {
        for (auto [set, prefix] : {std::pair{&normalDigits, "StatNumberNormal_"}, std::pair{&totalDigits, "StatNumberTotal_"}})
        {
            const std::string id = prefix + std::to_string(digit);
            (*set)[digit] = Core::ResourceManagerImpl::instance().getAnimation(id);
            // Missing names are gathered into one log line: digit 3 absent from both sets gives
            // "StatNumberNormal_3, StatNumberTotal_3".
            if (!(*set)[digit])
                missing += (missing.empty() ? "" : ", ") + id;
        }
    }
    if (!missing.empty())
        logError("StatPanel", "digit animations missing (those digits are not drawn): " + missing);
}

void StatPanel::setLevelMoney(LevelMoney* money)
{
    levelMoney = money;
    for (Stat::StatFlyFishka& chip : chips)
        if (chip.getKind() == Stat::StatFlyFishka::Money)
            chip.setMoney(money);
}

void StatPanel::setLevelTimer(LevelTimer* timer)
{
    levelTimer = timer;
    for (Stat::StatFlyFishka& chip : chips)
        if (chip.getKind() == Stat::StatFlyFishka::Clock)
            chip.setTimer(timer);
}

StatTextGroup& StatPanel::getGroup(const std::string& strID)
{
    // An unknown key inserts a group, which update and draw then walk like the others; start uses
    // find, which inserts nothing.
    return textGroups[strID];
}

const StatProcessGroup* StatPanel::getProcessGroup(const std::string& name) const
{
    const auto found = processGroups.find(name);
    return found == processGroups.end() ? nullptr : &found->second;
}

StatProcessGroup& StatPanel::staticGroup()
{
    // The group is built only when the key is absent, so existing pieces are kept. A map does not
    // move its nodes, so the reference stays good when other groups are added.
    return processGroups.try_emplace(kStaticGroup, kStaticGroup).first->second;
}
