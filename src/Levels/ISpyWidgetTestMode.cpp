// The level screen's level list and its developer road through it: "LoadLevel" and the test
// levels (every level of the list, flipped through with F8 and F9 when "TEST_ISPY_MODE" is on).
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Levels/ISpyWidget.h"
#include "Levels/LevelGlobals.h"
#include "Levels/SettingsValues.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/CheckedMath.h"

#include <rapidxml.hpp>

#include <algorithm>

// Reads the level records, variants and iteration lists, and can run again on a developer key.
// Records in levelInfos are overwritten but not cleared. The test levels, variants and iteration
// lists are rebuilt, though the last two keep their old contents when the file has no readable
// level map.
void ISpyWidget::LoadLevelList()
{
    // The dialogues before and after the levels (their phrases' times come from the texts), also
    // when the level list is missing.
    dialogs.Load("DialogWindowBeforeISpy.xml");
    testLevels.clear();
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(kLevelListFile) ? document.root() : nullptr;
    rapidxml::xml_node<char>* map = root ? root->first_node("LevelMap") : nullptr;
    if (!map)
    {
        // The list is required: without it the screen stays idle (the commands find no level).
        logError("Levels", std::string("No level list in ") + kLevelListFile + ": no level can be played");
        return;
    }
    const bool testing = gameInfo.getBool("TEST_ISPY_MODE");
    for (auto* level = map->first_node("level"); level; level = level->next_sibling("level"))
    {
        auto text = [level](const char* name) { return Xml::getStringAttribute(level, name); };
        const std::string id = text("id");
        // A repeated id fills the same record again, so the later entry wins. The music is left
        // alone here; readLevelVariants sets it.
        ISpyLevelInfo& info = levelInfos[id];
        info.id = id;
        info.file = text("path");
        info.group = text("group");
        info.count = Xml::hasAttribute(level, "count") ? Xml::getIntAttribute(level, "count") : defaultLevelCount;
        // A level serves no negative number of customers: such a count would only wrap the
        // arithmetic of the customers left.
        if (info.count < 0)
        {
            logError("Levels", "level \"" + id + "\" in " + kLevelListFile + " has a negative count ("
                                   + std::to_string(info.count) + "); it serves " + std::to_string(std::max(defaultLevelCount, 0)));
            info.count = std::max(defaultLevelCount, 0);
        }
        // The file's number is lowered by one: 3 becomes 2, and a missing attribute, read as 0,
        // becomes -1.
        info.customer = math::saturatingSub(Xml::getIntAttribute(level, "customer", 0), 1);
        info.dialog = text("dialog");
        info.dialog2 = text("dialog2");
        info.soundFile = text("soundFile");
        info.resourceGroup = text("resourceGroup");
        needComplex = text("needComplex") == "true" || text("needComplex") == "1";
        if (needComplex)
            GenerateComplexityMap(info.file);
        // Filled only with "TEST_ISPY_MODE" on; otherwise the list stays empty and the flipping
        // commands find nothing to load.
        if (testing)
            testLevels.push_back(id);
    }
    field.FillEditorLevelList(root);
    readLevelVariants(root);
    readIterationLists(root);
}

void ISpyWidget::readLevelVariants(rapidxml::xml_node<char>* root)
{
    levelVariants.clear();
    Layer* layer = Core::GUIManager::hasLayer("ISpyField") ? Core::GUIManager::getLayer("ISpyField") : nullptr;
    GUI::Widget* musicList = layer ? layer->getWidget("MusicISpyLevel") : nullptr;
    // Emptied first, so that reading the level list again does not double its entries.
    if (musicList)
        musicList->AcceptMessage(Message("Clear"));
    rapidxml::xml_node<char>* variants = root->first_node("LevelVariant");
    for (auto* level = variants ? variants->first_node("Level") : nullptr; level; level = level->next_sibling("Level"))
    {
        auto text = [level](const char* name) { return Xml::getStringAttribute(level, name); };
        ISpyLevelVariant variant;
        const std::string id = text("id");
        if (Xml::hasAttribute(level, "music"))
            variant.music = text("music");
        variant.first = text("first");
        variant.second = text("second");
        variant.third = text("third");
        variant.collector = text("collector");
        // Each level of the variant plays its music; a level the map lacks gets an empty record.
        // An empty id makes none: it would sort first and become every missing level's stand-in.
        auto playsMusic = [this, &variant](const std::string& levelId) {
            if (levelId.empty())
                return false;
            // A level shared by several variants ends up with the music of the last one read.
            ISpyLevelInfo& info = levelInfos[levelId];
            info.id = levelId;
            info.music = variant.music;
            return true;
        };
        playsMusic(variant.first);
        // These come on top of the first level: with a second and no third the count is 2, and
        // after 3 earlier plays levelFromVariant picks the second, since 3 % 2 = 1. The collector
        // level below is not counted, as it is no part of that rotation.
        for (const std::string* more : {&variant.second, &variant.third})
            if (playsMusic(*more))
                ++variant.count;
        playsMusic(variant.collector);
        if (musicList)
        {
            Message entry("AddItem", id);
            entry.getVariables().setString("dop", variant.music);
            musicList->AcceptMessage(entry);
        }
        levelVariants.emplace(id, variant); // a repeated id keeps the first
    }
}

void ISpyWidget::readIterationLists(rapidxml::xml_node<char>* root)
{
    iterLevels.clear();
    // The first "IterLevel" and every element after it, whatever its name, is one list.
    for (auto* list = root->first_node("IterLevel"); list; list = list->next_sibling())
    {
        ISpyIterationList& levels = iterLevels.emplace_back();
        // A list's place is its stage and "level" is the player's level number: an entry with
        // level 3 in the second list is picked at stage 2 when "LevelNumber" is 3.
        for (auto* level = list->first_node("Level"); level; level = level->next_sibling("Level"))
            levels.emplace(Xml::getIntAttribute(level, "level", 0), Xml::getStringAttribute(level, "id"));
    }
    // A different number is only reported. The readers check the list index themselves, so a
    // missing list gives an empty name and the choice falls back.
    if (iterLevels.size() != 5)
        ReportAssertionFailure("ISpyWidget", "Num of IterLevel != 5", __FILE__, __LINE__);
}

// Looks a level up without adding a record, as [] would. An unknown id gets the first record, and
// an empty list gives currentLevel().
ISpyLevelInfo& ISpyWidget::levelRecord(const std::string& levelId)
{
    auto found = levelInfos.find(levelId);
    if (found == levelInfos.end())
        found = levelInfos.begin();
    if (found == levelInfos.end())
        return currentLevel();
    return found->second;
}

bool ISpyWidget::testModeCommand(const Message& message)
{
    if (message.is("LoadLevel"))
    {
        loadLevelCommand(message.getData());
        return testMode;
    }
    const bool start = message.is("StartTestMode");
    const bool previous = message.is("PrevLevelTest");
    if (!start && !previous && !message.is("NextLevelTest"))
    {
        // In test mode the level's end only moves on to the next level: endLevel does not run, so
        // it stores no result and starts no banner.
        if (message.is("end level") && testMode)
        {
            AcceptMessage(Message("NextLevelTest"));
            return true;
        }
        return false;
    }
    const int n = static_cast<int>(testLevels.size());
    if (n == 0)
        return false;
    if (start)
        gameInfo.setGlobalBool("IsSaveStat", false);
    int index = gameInfo.getGlobalInt("EditISpyLevel", 0);
    // With 4 levels a stored index of 9 starts at 3, which covers a list that has become shorter.
    // Flipping wraps round: next from 3 goes to 0, and previous from 0 goes to 3.
    if (start)
        index = std::clamp(index, 0, n - 1);
    else if (previous)
        index = index - 1 < 0 ? n - 1 : index - 1;
    else
        index = index + 1 >= n ? 0 : index + 1;
    loadTestLevel(index);
    if (start)
        AcceptMessage(Message("OnHideCrossISpy"));
    return false;
}

void ISpyWidget::loadTestLevel(int index)
{
    ISpyLevelInfo& info = levelRecord(testLevels[static_cast<std::size_t>(index)]);
    // Taken from the record and not from testLevels, so the name matches the level really loaded
    // if levelRecord fell back.
    levelName = info.id;
    gameInfo.setGlobalInt("EditISpyLevel", index);
    field.LoadLevel(info);
}

void ISpyWidget::loadLevelCommand(const std::string& levelId)
{
    if (testMode)
    {
        const auto at = std::find(testLevels.begin(), testLevels.end(), levelId);
        if (at != testLevels.end())
        {
            // StartTestMode reads its index from here, so storing it first selects the level. An
            // id not in the list is ignored.
            gameInfo.setGlobalInt("EditISpyLevel", static_cast<int>(at - testLevels.begin()));
            AcceptMessage(Message("StartTestMode"));
        }
        return;
    }
    idleTime = 0.0f;
    levelName = levelId;
    const std::string collector = gameInfo.getLocalString("CollectorLevel", "");
    // InitLevel takes the collector road only with a non-empty "CollectorLevel", so a level such
    // as "collect3" borrows a value for this one start. The old value is put back below; otherwise
    // the next PreinitLevel would take the borrowed one as its variant.
    if (levelName.find("collect") != std::string::npos)
        gameInfo.setLocalString("CollectorLevel", "Test_Collector");
    if (gameInfo.getBool("TEST_ISPY_MODE"))
    {
        ISpyLevelInfo& info = levelRecord(levelName);
        field.LoadLevel(info);
    }
    else
        InitLevel();
    gameInfo.setLocalString("CollectorLevel", collector);
    AcceptMessage(Message("OnHideCrossISpy"));
    // Leaving edit mode lets the developer keys work again, as AcceptMessage holds them back while
    // it is on.
    editMode = false;
}
