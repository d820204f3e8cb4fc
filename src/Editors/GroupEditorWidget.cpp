/*
 * Holds working copies of a level's groups and pairs, lets four lists edit them, and writes them
 * to the field only on "cell_save_exit". A message goes first to the lists, then to handle(), and
 * is then queued unless handle() returns false; handling may call AcceptMessage again, so a nested
 * message is queued before the one that caused it. groupNames and valueLists run in parallel by
 * index, and selectedEntry points into entries, whose objects belong to the field. Russian names
 * are the exception to the working copies: the Names messages change the object at once.
 */
#include "Editors/GroupEditorWidget.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Parse.h"
#include "Editors/EditorDrawing.h"
#include "Editors/EditorLayers.h"
#include "Editors/MessageValues.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyWidget.h"
#include "Platform/KeyCodes.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/FontText.h"
#include "SceneObjects/ISpyItem.h"
#include "Xml/ReadOnlyDocument.h"

#include <algorithm>

namespace {

const IPoint objectPaneOrigin(2, 500);
const IPoint groupPreviewCentre(380, 460);
constexpr int kRowHeight = EditList::kRowHeight;
constexpr int kPreviewSide = 160;
constexpr int kObjectPaneRight = 249;
// The pair columns always offer at least this many rows to type new pairs into.
constexpr std::size_t kPairRows = 8;

enum Focus
{
    FocusGroups = 0,
    FocusItems = 1,
    FocusNone = 3,
};

// Return is matched here in its negated form, whereas the edit box matches it as a character.
enum Keys
{
    KeyEnter = -Platform::VirtualKey::Return,
    KeyEscape = -Platform::VirtualKey::Escape,
    KeyUp = -Platform::VirtualKey::Up,
    KeyDown = -Platform::VirtualKey::Down,
};

void padTo(std::vector<std::string>& column, std::size_t size)
{
    // Only lengthens: a column of 12 rows stays at 12, one of 3 grows to 8 with empty strings.
    column.resize(std::max(column.size(), size));
}

} // namespace

GroupEditorWidget::GroupEditorWidget(const std::string& name, const TiXmlElement* element)
    : GUI::Widget(name, element),
      pairList("Pair", IPoint(502, 545), kListColour, this, 8, 100, false),
      pairList2("", IPoint(602, 545), kListColour, this, 8, 100, false),
      groupList("Group", IPoint(302, 310), kListColour, this, 10, 200, true),
      itemsList("Items", IPoint(505, 310), kListColour, this, 10, 200, true)
{
    // The lists get their vectors here and not in the initialiser list because groupNames and
    // noValues are declared after the lists and are constructed later.
    readSettings();
    groupList.setItems(groupNames);
    pairList.setItems(pairLeft);
    pairList2.setItems(pairRight);
    itemsList.setItems(noValues);
}

void GroupEditorWidget::readSettings()
{
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(ISpyWidget::kSettingsFile) ? document.root() : nullptr;
    // Without the settings file or its root, cells stays empty and the editor has no buttons or
    // hot keys of its own.
    if (!root)
        return;
    cells = readCells(root->first_node("GroupEditor"));
    loadEditListCells(root);
}

// --- Groups -------------------------------------------------------------------------------------

void GroupEditorWidget::showGroup(int index)
{
    // The list works on the group's own vector, not on a copy, so this has to be called again
    // whenever valueLists grows, shrinks or shifts. An index of -1 or past the end shows the empty
    // noValues.
    const bool valid = index >= 0 && index < static_cast<int>(valueLists.size());
    itemsList.setItems(valid ? valueLists[static_cast<std::size_t>(index)] : noValues);
}

void GroupEditorWidget::addItem(const Message& message)
{
    const std::string group = messageText(message, "group_name");
    // Groups are looked up by name, so the messages (A, x) and (A, y) give one group A with the
    // values x and y. A new name adds one element to groupNames and to valueLists, which keeps
    // their indices equal.
    auto found = std::find(groupNames.begin(), groupNames.end(), group);
    if (found == groupNames.end())
    {
        groupNames.push_back(group);
        valueLists.emplace_back();
        showGroup(selectedGroup); // the lists moved
        groupList.rebuildRows();
        // push_back may have moved the names, so the old iterator can't be used any more.
        found = groupNames.end() - 1;
    }
    valueLists[static_cast<std::size_t>(found - groupNames.begin())].push_back(messageText(message, "item_name"));
    // Only the group on show has rows to refresh; the others are read when they are selected.
    if (found - groupNames.begin() == selectedGroup)
        itemsList.rebuildRows();
}

void GroupEditorWidget::clear()
{
    groupNames.clear();
    valueLists.clear();
    groupList.rebuildRows();
    // The vector the Items list was showing has just been destroyed with valueLists, so the list
    // is pointed at noValues.
    itemsList.setItems(noValues);
    selectedEntry = nullptr;
    selectedEntryIndex = -1;
    selectedGroup = -1;
}

void GroupEditorWidget::insertGroup(int index)
{
    // The Group list has already put the new name into groupNames.
    index = std::clamp(index, 0, static_cast<int>(valueLists.size()));
    // An empty value list goes in at the same index as the new name, so that the later groups keep
    // their own values. An index equal to the size appends.
    valueLists.insert(valueLists.begin() + index, std::vector<std::string>());
    selectedGroup = groupList.getActiveIndex();
    focusList = FocusGroups;
    showGroup(selectedGroup); // the new group, wherever it was inserted
}

void GroupEditorWidget::deleteGroup(int index)
{
    // Sent before the Group list erases the name.
    if (index >= 0 && index < static_cast<int>(valueLists.size()))
        valueLists.erase(valueLists.begin() + index);
    // The selected index may now stand for the next group: after deleting group 1 of 0 to 2 while
    // it is selected, the values of the former group 2 are shown. If the last group went, the list
    // shows nothing.
    showGroup(selectedGroup);
    focusList = FocusNone;
}

// --- Objects and pairs --------------------------------------------------------------------------

void GroupEditorWidget::calculateObjects()
{
    entries.clear();
    selectedEntry = nullptr; // it pointed into the old entries
    selectedEntryIndex = -1;
    pairLeft.clear();
    pairRight.clear();
    if (ISpyField* field = ISpyField::instance)
    {
        for (auto& item : field->getItems())
        {
            // Rows run downwards from the pane's origin: the first entry is at -kRowHeight, the
            // second at -2 * kRowHeight. The entry keeps a plain pointer to the object, which the
            // field owns, so entries must be rebuilt when the field's objects change.
            entries.emplace_back(IPoint(0, -kRowHeight * static_cast<int>(entries.size() + 1)), item.get());
            entries.back().updateLabel();
        }
        for (const ItemPair& pair : field->getPairs())
        {
            pairLeft.push_back(pair.objectId1);
            pairRight.push_back(pair.objectId2);
        }
    }
    entryCount = static_cast<int>(entries.size());
    // The largest scroll leaves the last row at the top of the pane: 10 entries allow 9 row
    // heights. With no entries the limit is 0.
    objectScroll = std::min(objectScroll, std::max(0, entryCount * kRowHeight - kRowHeight));
    padTo(pairLeft, kPairRows);
    padTo(pairRight, kPairRows);
    pairList.rebuildRows();
    pairList2.rebuildRows();
}

void GroupEditorWidget::saveToField()
{
    ISpyField* field = ISpyField::instance;
    if (!field)
        return;
    // Set 0 is replaced by the edited lists; set 1 holds the second language and isn't edited
    // here, only fitted to the new shape.
    auto& values = field->getGroups(0);
    auto& secondValues = field->getGroups(1);
    values.clear();
    // If two rows carry the same group name, the later list replaces the earlier one.
    for (std::size_t i = 0; i < groupNames.size(); ++i)
        values[groupNames[i]] = valueLists[i];
    // Texts of the second language keep their positions. A group that grew from 2 values to 3 gets
    // an empty third text; one that shrank loses texts from its end.
    for (std::size_t i = 0; i < groupNames.size(); ++i)
        secondValues[groupNames[i]].resize(valueLists[i].size());
    // Groups that are gone from set 0 are dropped from set 1 too. erase returns the next iterator,
    // so the loop doesn't step past a removed element.
    for (auto it = secondValues.begin(); it != secondValues.end();)
        it = values.count(it->first) ? std::next(it) : secondValues.erase(it);
    std::vector<ItemPair>& pairs = field->getPairs();
    pairs.clear();
    // A pair is kept only if its ids differ and both name an object of the field. The empty
    // padding rows drop out by the first test, as "" equals "".
    for (std::size_t i = 0; i < pairLeft.size() && i < pairRight.size(); ++i)
        if (pairLeft[i] != pairRight[i] && field->findItem(pairLeft[i]) && field->findItem(pairRight[i]))
            pairs.push_back(ItemPair {pairLeft[i], pairRight[i]});
    field->AcceptMessage(Message("SaveGroups"));
}

// Inserts or deletes the last row of both pair columns; false when there is no row.
bool GroupEditorWidget::changePairRows(const std::string& listCommand)
{
    if (pairList.getCount() < 1)
        return false;
    // Both columns get the same edit on their last row, because row i of the left column and row i
    // of the right one make one pair.
    for (EditList* column : {&pairList, &pairList2})
    {
        column->AcceptMessage(Message("SetActive", column->getCount() - 1));
        column->AcceptMessage(Message("Command", listCommand));
    }
    return true;
}

// --- The names editor ---------------------------------------------------------------------------

void GroupEditorWidget::openNamesEditor()
{
    GUI::Widget* names = layerWidget("Combobox2", "Combobox2");
    if (!selectedEntry || !names)
        return;
    Message init("Init");
    init.getVariables().setWidget("parent", this);
    names->AcceptMessage(init);
    const std::vector<std::string>& russian = selectedEntry->object->getNames(0);
    // An object without names still gets one empty row to type into.
    if (russian.empty())
        names->AcceptMessage(Message("AddItem", ""));
    for (const std::string& name : russian)
        names->AcceptMessage(Message("AddItem", name));
    Core::MessageManagerImpl::putMessage(Message("PushCombobox2"));
}

void GroupEditorWidget::namesMessage(const Message& message)
{
    if (!selectedEntry)
        return;
    ISpyItem& object = *selectedEntry->object;
    if (message.is("NamesClear"))
        object.getNames(0).clear();
    else if (message.is("NamesAdd"))
        object.getNames(0).push_back(message.getData());
    else if (message.is("NamesEnd"))
    {
        // The names are complete only at "NamesEnd", so the label and the stored names are
        // refreshed here and not after each "NamesAdd". The index also fits the field's item list,
        // since calculateObjects makes one entry per item in the same order.
        selectedEntry->updateLabel();
        object.storeNames();
        if (ISpyField::instance)
            ISpyField::instance->AcceptMessage(Message("InitEditWindow", selectedEntryIndex));
    }
}

// --- Messages -----------------------------------------------------------------------------------

void GroupEditorWidget::passToLists(const Message& message)
{
    pairList.AcceptMessage(message);
    pairList2.AcceptMessage(message);
    // Both pair columns keep the same row.
    if (pairList.getActiveIndex() >= 0)
        pairList2.AcceptMessage(Message("SetActive", pairList.getActiveIndex()));
    else if (pairList2.getActiveIndex() >= 0)
        pairList.AcceptMessage(Message("SetActive", pairList2.getActiveIndex()));
    // The list with the focus takes the message even while it has no row (not active), so that
    // the first group or value can be inserted by its hot key.
    if (selectedGroup != -1 && focusList == FocusItems)
        itemsList.AcceptMessage(message);
    else if (focusList == FocusGroups)
        groupList.AcceptMessage(message);
}

void GroupEditorWidget::selectEntry(int index)
{
    // Needs at least one entry, or the clamp range would be 0 to -1. objectKey is the caller, and
    // it runs only while an entry is selected. Up on the first row and Down on the last stay where
    // they are.
    selectedEntryIndex = std::clamp(index, 0, entryCount - 1);
    selectedEntry = &entries[static_cast<std::size_t>(selectedEntryIndex)];
}

bool GroupEditorWidget::objectKey(int key)
{
    if (key == KeyDown || key == KeyUp)
        selectEntry(selectedEntryIndex + (key == KeyDown ? 1 : -1));
    else if (key == KeyEnter)
        AcceptMessage(Message("OnSelectItem"));
    for (ObjectEntry& entry : entries)
        entry.selected = &entry == selectedEntry;
    return false;
}

bool GroupEditorWidget::keyPress(const Message& message)
{
    const int key = StringToInt(message.getData());
    if (key == KeyEscape)
    {
        Core::MessageManagerImpl::putMessage(Message("PopLayer"));
        return false;
    }
    // While an object is selected it takes the keys, and the cells' hot keys are not tried.
    if (selectedEntry)
        return objectKey(key);
    const Message answer = firstCommand(cells, message);
    if (isCommand(answer))
        AcceptMessage(answer);
    return true;
}

void GroupEditorWidget::command(const std::string& name)
{
    if (name == "cell_save_exit")
        saveToField();
}

bool GroupEditorWidget::handle(const Message& message)
{
    // The order of the tests matters below: the two pair commands stand before the plain "Command"
    // test, which looks at the message name alone and would match them as well.
    if (message.is("KeyPress"))
        return keyPress(message);
    if (message.is("OnSelectItem"))
        openNamesEditor();
    else if (message.is("AddItem"))
        addItem(message);
    else if (message.is("Clear"))
    {
        clear();
        AcceptMessage(Message("CalculateObjects"));
    }
    else if (message.is("CalculateObjects"))
        calculateObjects();
    else if (message.is("OnInsertItem", "Group"))
        insertGroup(message.getIntegerParam());
    else if (message.is("OnInsertItem", "Items"))
        focusList = FocusItems;
    else if (message.is("OnDeleteItem", "Group"))
        deleteGroup(message.getIntegerParam());
    else if (message.is("Command", "cell_delete_pair"))
        return changePairRows("cell_delete");
    else if (message.is("Command", "cell_insert_pair"))
        return changePairRows("cell_insert");
    else if (message.is("Command"))
        command(message.getData());
    else if (message.is("NamesClear") || message.is("NamesAdd") || message.is("NamesEnd"))
        namesMessage(message);
    return true;
}

void GroupEditorWidget::AcceptMessage(const Message& message)
{
    passToLists(message);
    if (handle(message))
        Core::MessageManagerImpl::putMessage(message);
}

// --- Mouse --------------------------------------------------------------------------------------

ObjectEntry* GroupEditorWidget::entryAt(const IPoint& point, bool mark)
{
    // Undoes the shift of drawObjectPane. With a scroll of 40, the screen point (12, 520) becomes
    // (10, -20) in the pane.
    const IPoint p(point.x - objectPaneOrigin.x, point.y - objectPaneOrigin.y - objectScroll);
    ObjectEntry* hit = nullptr;
    // The loop goes on after a hit so that the flags of all other entries are cleared when
    // marking. Without a hit selectedEntryIndex keeps its old value; setting selectedEntry is left
    // to the caller.
    for (ObjectEntry& entry : entries)
    {
        const bool inside = entry.isHit(p);
        if (mark)
            entry.selected = inside;
        if (inside && !hit)
        {
            hit = &entry;
            selectedEntryIndex = static_cast<int>(&entry - entries.data());
        }
    }
    return hit;
}

bool GroupEditorWidget::MouseDown(const IPoint& point)
{
    selectedEntry = nullptr;
    for (EditorCell& cell : cells)
        if (cell.MouseDown(point))
            return true;
    focusList = FocusNone;
    selectedEntry = entryAt(point, true);
    if (groupList.MouseDown(point))
        focusList = FocusGroups;
    // -1 means that no group row is active; the group shown before then stays.
    const int group = groupList.getActiveIndex();
    if (group != -1 && group != selectedGroup)
    {
        selectedGroup = group;
        showGroup(group);
    }
    // A press the Group list did not take goes to the Items list and gives it the focus, wherever
    // it fell, as long as a group is selected.
    if (focusList == FocusNone && selectedGroup != -1)
    {
        focusList = FocusItems;
        itemsList.MouseDown(point);
    }
    pairList.MouseDown(point);
    pairList2.MouseDown(point);
    return false;
}

void GroupEditorWidget::MouseDoubleClick(const IPoint& point)
{
    groupList.DoubleClick(point);
    if (selectedGroup != -1)
        itemsList.DoubleClick(point);
    if (ObjectEntry* entry = entryAt(point, true))
    {
        // Must be set before the message is sent, since openNamesEditor works on selectedEntry.
        selectedEntry = entry;
        AcceptMessage(Message("OnSelectItem"));
    }
    pairList2.DoubleClick(point);
    pairList.DoubleClick(point);
}

void GroupEditorWidget::MouseUp(const IPoint& point)
{
    pairList2.MouseUp(point);
    pairList.MouseUp(point);
    groupList.MouseUp(point);
    if (selectedGroup != -1)
        itemsList.MouseUp(point);
    const Message answer = firstReleaseCommand(cells, point);
    if (isCommand(answer))
        AcceptMessage(answer);
}

void GroupEditorWidget::MouseMove(const IPoint& point)
{
    groupList.MouseMove(point);
}

void GroupEditorWidget::MouseWheel(int steps)
{
    const int x = Core::InputState::getMousePos().x;
    // Only the object pane depends on where the mouse is; the two lists below get the wheel in any
    // case.
    if (x >= 1 && x <= kObjectPaneRight)
        objectScroll = paneScrollAfterWheel(objectScroll, steps, entryCount);
    groupList.Wheel(steps);
    itemsList.Wheel(steps);
}

void GroupEditorWidget::Update(float dt)
{
    pairList.Update(dt);
    pairList2.Update(dt);
    groupList.Update(dt);
    if (selectedGroup != -1)
        itemsList.Update(dt);
}

// --- Drawing ------------------------------------------------------------------------------------

void GroupEditorWidget::drawObjectPane()
{
    Translated scrolled(IPoint(objectPaneOrigin.x, objectPaneOrigin.y + objectScroll));
    for (const ObjectEntry& entry : entries)
        entry.Draw();
}

void GroupEditorWidget::drawMousePosition()
{
    const IPoint mouse = Core::InputState::getMousePos();
    Render::PrintStringXY(760, 55, "x:" + std::to_string(mouse.x), 1.0f, 0, false);
    Render::PrintStringXY(760, 40, "y:" + std::to_string(mouse.y), 1.0f, 0, false);
}

void GroupEditorWidget::Draw()
{
    // Painted first, as it covers the whole screen and would hide whatever was drawn before it.
    fillRect(IRect(0, 0, Render::logicalScreenWidth(), Render::logicalScreenHeight()), Color(0, 0, 0));
    if (selectedEntry)
        drawPicturePreview(selectedEntry->object->getTexture(), groupPreviewCentre, kPreviewSide);
    pairList.Draw();
    pairList2.Draw();
    for (const EditorCell& cell : cells)
        cell.Draw();
    groupList.Draw();
    if (selectedGroup != -1)
        itemsList.Draw();
    drawObjectPane();
    drawMousePosition();
}
