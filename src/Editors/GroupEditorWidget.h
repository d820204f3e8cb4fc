#pragma once
// The developer's editor of a level's object groups and pairs ("DevMode", F6 in the level
// editor): the object pane (every scene object with its Russian names, a preview of the selected
// one), the "Group" and "Items" lists (group names and the selected group's values, both with
// insert and delete cells) and the two pair columns. The field fills it with "Clear" (which also
// reads the objects and pairs) and one "AddItem" per group value; "cell_save_exit" writes groups
// and pairs back into the field and has it save them. Escape leaves without writing anything.
// A double click (or Enter) on an object opens the names editor for its Russian names.
//
// Every pair is kept (the pair columns scroll), padded with empty rows to at least 8 to type new
// ones into. Every message it handles, except keys on the object pane and Escape, is then queued
// for the layer's script.
#include "Editors/EditList.h"
#include "Editors/EditorCell.h"
#include "Editors/ObjectEntry.h"
#include "GUI/Widget.h"

#include <string>
#include <vector>

class GroupEditorWidget : public GUI::Widget
{
public:
    GroupEditorWidget(const std::string& name, const TiXmlElement* element);

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const std::vector<std::string>& getGroupNames() const { return groupNames; }
    const std::vector<std::vector<std::string>>& getValueLists() const { return valueLists; }
    const std::vector<std::string>& getPairLeft() const { return pairLeft; }
    const std::vector<std::string>& getPairRight() const { return pairRight; }
    const std::vector<ObjectEntry>& getEntries() const { return entries; }
    const ObjectEntry* getSelectedEntry() const { return selectedEntry; }
    int getSelectedGroup() const { return selectedGroup; }
    int getFocusList() const { return focusList; }
    int getObjectScroll() const { return objectScroll; }
    EditList& getGroupList() { return groupList; }
    EditList& getItemsList() { return itemsList; }
    EditList& getPairList(int column) { return column == 0 ? pairList : pairList2; }

private:
    void readSettings();
    // The table after the lists had the message; false when it ends without queueing.
    bool handle(const Message& message);
    bool keyPress(const Message& message);
    bool objectKey(int key);
    void passToLists(const Message& message);
    void command(const std::string& name);
    bool changePairRows(const std::string& listCommand);
    void addItem(const Message& message);
    void clear();
    void calculateObjects();
    void saveToField();
    void openNamesEditor();
    void namesMessage(const Message& message);
    void insertGroup(int index);
    void deleteGroup(int index);
    // itemsList shows the value list of that group, or nothing for an index outside the groups.
    void showGroup(int index);
    // The entry under the screen point, or none; every entry's flag follows when marking.
    ObjectEntry* entryAt(const IPoint& point, bool mark);
    void selectEntry(int index);
    void drawObjectPane();
    void drawMousePosition();

    std::vector<std::string> pairLeft;
    std::vector<std::string> pairRight;
    EditList pairList;
    EditList pairList2;
    ObjectEntry* selectedEntry = nullptr;
    int selectedEntryIndex = -1;
    int objectScroll = 0;
    int entryCount = 0;
    int focusList = 1; // 0 the Group list, 1 the Items list, 3 neither
    int selectedGroup = -1;
    EditList groupList;
    EditList itemsList;
    std::vector<EditorCell> cells;
    std::vector<std::string> groupNames;
    std::vector<std::vector<std::string>> valueLists;
    std::vector<ObjectEntry> entries;
    std::vector<std::string> noValues; // what itemsList shows without a group
};
