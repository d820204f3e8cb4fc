// The editors' part of the demo's "ISpySettings.xml": the shared list cells, the drop list's cells
// and the attribute types with their defaults.
#include "Editors/AttributeTypes.h"
#include "Editors/EditList.h"
#include "EditorTestSupport.h"
#include "Xml/ReadOnlyDocument.h"

#include <set>

namespace {

class EditorSettingsTest : public editortest::EditorTest
{
protected:
    // The base fixture comes first. The assertion is fatal, so if the demo file can't be loaded
    // the test body is not run on an empty document.
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(document.load(std::string(QD_TEST_DATA_DIR) + "/ISpySettings.xml"));
    }
    void TearDown() override
    {
        // loadEditListCells fills this shared list, not a member, so it has to be emptied or its
        // cells would stay for the tests that follow.
        editListCells.clear();
        EditorTest::TearDown();
    }
    Xml::ReadOnlyDocument document;
};

TEST_F(EditorSettingsTest, DemoCellsHaveOneCellPerCommandWithHotKeys)
{
    loadEditListCells(document.root());
    ASSERT_EQ(editListCells.size(), 2u);
    EXPECT_EQ(editListCells[0].command, "cell_insert");
    // These are the codes of Insert and Delete, negative like the other special keys in the editor
    // tests.
    EXPECT_EQ(editListCells[0].hotKey, -45);
    EXPECT_EQ(editListCells[1].command, "cell_delete");
    EXPECT_EQ(editListCells[1].hotKey, -46);
    EXPECT_FALSE(editListCells[0].toggle);

    rapidxml::xml_node<char>* combobox = document.root()->first_node("ComboboxEditable");
    // The combobox has two cells of its own and two more inside "ItemEditor". Reading takes direct
    // children, so the nested ones don't add up to four here.
    EXPECT_EQ(readCells(combobox).size(), 2u);
    EXPECT_EQ(readCells(combobox->first_node("ItemEditor")).size(), 2u);
}

TEST_F(EditorSettingsTest, EveryTypeButGeneralGetsTheDefaults)
{
    const AttributeTypes types = readAttributeTypes(document.root());
    ASSERT_EQ(types.count("General"), 1u);
    ASSERT_EQ(types.at("General").size(), 3u);
    EXPECT_EQ(types.at("General")[0].name, "x");
    EXPECT_EQ(types.at("General")[2].selectable, "group");
    const std::vector<AttributeDesc>& effect = types.at("ISpyEffect");
    ASSERT_EQ(effect.size(), 4u);
    EXPECT_EQ(effect[0].type, "effect");
    EXPECT_TRUE(effect[1].optional);
    // An optional attribute still has a value, the empty string.
    EXPECT_EQ(effect[1].value, "");
    EXPECT_EQ(effect[2].name, "angle");
    EXPECT_EQ(effect[3].type, "string");

    // Each checked type appears in the demo.
    std::set<std::string> kinds;
    // The kinds are gathered over the lists of the whole map, so it doesn't matter which type uses
    // a kind.
    for (const auto& [name, list] : types)
        for (const AttributeDesc& desc : list)
            kinds.insert(desc.type);
    for (const char* kind : {"float", "int", "texture", "effect", "sound", "string", "selectable"})
        EXPECT_EQ(kinds.count(kind), 1u) << kind;
    // A missing root gives an empty map instead of a failure.
    EXPECT_TRUE(readAttributeTypes(nullptr).empty());
}

} // namespace
