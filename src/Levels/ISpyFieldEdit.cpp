// The field as the level editor ("DevMode", switched with F2): the selection and its reordering,
// the toolbar's commands, copying, deleting and rebuilding objects, saving the level file, the
// edit-mode mouse and the editor's drawing. The editor's parts (cells, lists, popup, panels) are
// drawn and fed from here.
#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/AssertionReport.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Editors/EditList.h"
#include "Editors/EditorLayers.h"
#include "Editors/EditorDrawing.h"
#include "Editors/ExEditBox.h"
#include "Levels/FieldEditorState.h"
#include "Levels/ISpyField.h"
#include "Platform/KeyCodes.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelScreenLink.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "SceneObjects/ISpyItem.h"
#include "SceneObjects/ISpyMovingPurchase2.h"
#include "SceneObjects/TempXmlDocument.h"
#include "Shell/DevDataFolder.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"
#include "Xml/TinyXml.h"

#include <rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// LoadEditorSettings takes two things from this one document: the toolbar's cells, and the
// attribute types for the panels.
const char* const kSettingsFile = "ISpySettings.xml";

// The virtual-key codes are negated. EditKey and the F6 and F7 tests compare against these
// negative numbers, so a code passed without the minus sign matches none of them.
enum EditKeys
{
    KeyPageUp = -Platform::VirtualKey::Prior,
    KeyPageDown = -Platform::VirtualKey::Next,
    KeyEnd = -Platform::VirtualKey::End,
    KeyHome = -Platform::VirtualKey::Home,
    KeyF2 = -Platform::VirtualKey::F2,
    KeyF6 = -Platform::VirtualKey::F6,
    KeyF7 = -Platform::VirtualKey::F7,
};

// A command that carries no "press" variable counts as released, so EditorCommand can ask this of
// every command, including those that are no switches.
bool pressOf(const Message& command)
{
    const VariableSet& variables = command.getVariables();
    if (!variables.findName("press"))
        return false;
    // The command is const here, so getBool is asked on a copy of its variables.
    VariableSet copy = variables;
    return copy.getBool("press");
}

// The element's child of that name, emptied; made and appended when there is none. Further
// children of that name go: the level reads every one of them, so a stale one would come back.
Xml::TiXmlElement* emptiedChild(Xml::TiXmlElement* parent, const char* name)
{
    Xml::TiXmlElement* child = parent->FirstChildElement(name);
    if (!child)
        return parent->InsertEndChild(Xml::TiXmlElement(name))->ToElement();
    // The element itself stays, and so keeps its place among the parent's children; only its
    // content goes before it is filled again.
    child->Clear();
    // The next sibling is asked for anew from the kept child after each removal, so the loop never
    // steps on from an element that was just removed.
    while (Xml::TiXmlElement* stale = child->NextSiblingElement(name))
        parent->RemoveChild(stale);
    return child;
}

// Both openLevelFile and writeLevelFile report through here before they return false, so the save
// methods above them only pass the false on.
void reportSaveFailure(const std::string& path, const std::string& why)
{
    ReportAssertionFailure("ISpyField", "The level file could not be written: " + path + " (" + why + ")", __FILE__,
                           __LINE__);
}

} // namespace

// --- Settings and the level list ----------------------------------------------------------------

void ISpyField::FillEditorLevelList(rapidxml::xml_node<char>* levelListRoot)
{
    // A missing root or a missing "LevelMap" leaves the list of ids empty instead of failing.
    std::vector<std::string> ids;
    rapidxml::xml_node<char>* map = levelListRoot ? levelListRoot->first_node("LevelMap") : nullptr;
    for (auto* level = map ? map->first_node("level") : nullptr; level; level = level->next_sibling("level"))
        ids.push_back(Xml::getStringAttribute(level, "id"));
    // The entry shown as current is the loaded level. With no level loaded it is the first id of
    // the map, and with no ids either it is an empty text.
    const std::string current = levelInfo ? levelInfo->id : ids.empty() ? std::string() : ids.front();
    levelList.setItems(current, ids);
}

void ISpyField::LoadEditorSettings()
{
    // The cells are cleared before the file is tried. After a failed load the toolbar stays empty,
    // which is what enterEditMode looks at to try the load again next time.
    toolbarCells.clear();
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(kSettingsFile) ? document.root() : nullptr;
    if (!root)
    {
        ReportAssertionFailure("ISpyField", std::string("File ") + kSettingsFile + " not found", __FILE__, __LINE__);
        return;
    }
    // Settings without an "Editor" element give an empty toolbar, but the attribute types below
    // are still read.
    if (rapidxml::xml_node<char>* editor = root->first_node("Editor"))
        for (auto* cell = editor->first_node("cell"); cell; cell = cell->next_sibling("cell"))
            toolbarCells.emplace_back(cell);
    ExEditBox::setTemplate("<EditBox name='name' limit='30'><positon x='0' y='0'/><font name='EditorFont2'/></EditBox>");
    typeAttributes = readAttributeTypes(root);
}

// --- Messages and keys --------------------------------------------------------------------------

void ISpyField::EditModeMessage(const Message& message)
{
    // One message can be handled by several steps here: a key press goes to the layers or the
    // toolbar first, then the message goes to the input panel, and last it is compared with the
    // editor's own commands.
    if (message.is("KeyPress"))
    {
        // Text that is no number gives 0, which is neither F6 nor F7 and so goes on to the
        // toolbar's cells.
        const int code = std::atoi(message.getData().c_str());
        if (code == KeyF6)
            Core::MessageManagerImpl::putMessage(Message("PushLayerEditGroup"));
        else if (code == KeyF7)
            Core::MessageManagerImpl::putMessage(Message("PushLayerLocalization"));
        else
            for (EditorCell& cell : toolbarCells)
            {
                // The first cell that answers with a command ends the search, so of two cells
                // bound to one key the earlier one wins. The command goes through the field's
                // AcceptMessage, as one from a mouse release does.
                const Message answer = cell.AcceptMessage(message);
                if (isCommand(answer))
                {
                    AcceptMessage(answer);
                    break;
                }
            }
    }
    gameInfo.setGlobalBool("DevMode", true);
    // The panel receives the message whatever its name is, but only while the general window or
    // the move tool is on; see inputPanel.
    if (AttributePanel* panel = inputPanel())
        panel->AcceptMessage(message);
    if (message.is("Command"))
        EditorCommand(message);
    else if (message.is("InitEditWindow"))
    {
        // A negative number keeps the present selection. A number past the last object makes
        // selectedPanel return null, and then no panel is filled.
        if (message.getIntegerParam() >= 0)
            selected = message.getIntegerParam();
        if (AttributePanel* panel = selectedPanel())
            panel->setObject(items[static_cast<std::size_t>(selected)].get(), "");
    }
    else if (message.is("ApplyChange"))
        applyChange();
    else if (message.is("OnExitFromMenu"))
        history.Save(); // ages the records on file only: the level end's save writes the same file again
}

// True means that the message was used up here; false is returned only for a name that none of the
// branches knows.
bool ISpyField::EditorTableMessage(const Message& message)
{
    if (message.is("OnSelectInCombobox"))
    {
        // The group picked in the combobox is handed to the selected object's panel as a new value
        // of its "group" attribute. With nothing selected the choice is dropped.
        AttributePanel* panel = selectedPanel();
        if (message.getData() == "group" && panel)
        {
            VariableSet given = message.getVariables();
            Message value("SetEValue", "only_general");
            value.getVariables().setString("name", "group");
            value.getVariables().setString("value", given.getString("value"));
            panel->AcceptMessage(value);
        }
    }
    else if (message.is("OnClickSelectRect"))
    {
        // The list is filled before the message that asks for the combobox layer is put.
        if (message.getData() == "group")
            fillGroupList();
        Core::MessageManagerImpl::putMessage(Message("PushCombobox"));
    }
    else if (message.is("InitGroupEditor"))
        fillGroupEditor();
    else if (message.is("SaveGroups"))
        SaveGroups();
    else
        return false;
    return true;
}

void ISpyField::EditKey(int code)
{
    // F2 is looked at before the edit-mode test because it has to work in both modes. The other
    // keys need edit mode and at least one object.
    if (code == KeyF2)
    {
        if (editMode)
            editMode = false;
        else
            enterEditMode();
        return;
    }
    const int count = static_cast<int>(items.size());
    if (!editMode || count == 0)
        return;
    // The selection wraps round at both ends: with 5 objects Page Down goes from 4 to 0 and Page
    // Up from 0 to 4.
    if (code == KeyPageDown)
        selected = selected + 1 >= count ? 0 : selected + 1;
    else if (code == KeyPageUp)
        selected = selected - 1 < 0 ? count - 1 : selected - 1;
    else if ((code == KeyHome && selected > 0) || (code == KeyEnd && selected + 1 < count))
    {
        // Toward the front is toward index 0: drawn later, asked first.
        const int other = code == KeyHome ? selected - 1 : selected + 1;
        // Panels are made only when needed, so there may be fewer of them than objects. They are
        // brought to equal number first, because the swap below indexes both lists at both places.
        matchPanels();
        // Object and panel change places together. The panel at an index edits the object at the
        // same index, and every change of order has to keep that.
        std::swap(items[static_cast<std::size_t>(selected)], items[static_cast<std::size_t>(other)]);
        std::swap(attributePanels[static_cast<std::size_t>(selected)], attributePanels[static_cast<std::size_t>(other)]);
        // The selection follows the moved object, so pressing the key again moves the same one
        // further.
        selected = other;
    }
}

void ISpyField::enterEditMode()
{
    // "DevMode" switched on after the level was read: the editor starts from what a developer run
    // reads (the developer folder's copy), with the editor's settings.
    if (!loadedInDevMode && levelInfo)
    {
        logMessage("Edit mode: the level is read again for editing");
        // The reload replaces the objects, so it has to come before they are activated, the
        // selection is clamped and the panels are matched.
        reloadLevel();
    }
    if (toolbarCells.empty())
        LoadEditorSettings();
    Core::ResourceManagerImpl::instance().UploadResourceGroup("Editor");
    // Every object is made active, whatever its state was. Leaving edit mode with F2 only clears
    // the flag and does not undo this.
    for (auto& item : items)
        item->SetActive(true);
    // A level without objects cannot be edited. With the selection at -1 selectedPanel gives null,
    // and the drawing of the selection is skipped.
    if (items.empty())
    {
        editMode = false;
        selected = -1;
        return;
    }
    editMode = true;
    // The clamp needs an upper bound of at least 0, which the return for an empty level above
    // ensures. A selection of 9 in a level that now has 6 objects becomes 5.
    selected = std::clamp(selected, 0, static_cast<int>(items.size()) - 1);
    matchPanels();
    logMessage("Edit mode on: " + items[static_cast<std::size_t>(selected)]->getObjectId() + " selected");
}

// Switch-like commands store their "press" state in a flag; the others act once and ignore it.
// Deleting and inserting take two steps: the cell's command opens the popup with a question and
// the name of a second command, and that second command, handled in the next branch, does the
// work.
void ISpyField::EditorCommand(const Message& command)
{
    const std::string name = command.getData();
    const bool press = pressOf(command);
    const IPoint mouse = Core::InputState::getMousePos();
    // Checked here so that the question about deleting is not asked without a valid selection.
    // Together with the test for more than one object it matches the condition deleteObject checks
    // again.
    const bool chosen = selected >= 0 && selected < static_cast<int>(items.size());
    if (name == "strelki_down")
        showBeforeSelection = press;
    else if (name == "strelki_up")
        showAfterSelection = press;
    else if (name == "show_blick")
        editHighlight = press;
    else if (name == "show_general_window")
        editGeneralWindow = press;
    else if (name == "move_object")
        editMoveTool = press;
    else if (name == "cell_effect_center")
        editEffectCentre = press;
    else if (name == "cell_delete" && chosen && items.size() > 1)
        popup.open("DeleteObject", "Do you want delete object?", mouse, Color(255, 200, 200));
    else if (name == "DeleteObject")
        deleteObject();
    else if (name == "cell_insert")
        popup.open("InsertObject", "Do you want create new object?", mouse, Color(200, 200, 255));
    else if (name == "InsertObject")
        insertObject();
    else if (name == "cell_textures")
        AcceptMessage(Message("LoadLevelTextures"));
    else if (name == "SaveLevel")
        SaveLevel();
    else if (name == "ReloadLevel" && levelInfo)
    {
        reloadLevel();
        // The new load made new objects, so activating them, clamping the selection and matching
        // the panels have to be done again.
        if (editMode)
            enterEditMode(); // the selection stays on an object of the new load
    }
}

// Needs levelInfo to be set; both callers test it first.
void ISpyField::reloadLevel()
{
    // The record belongs to the level screen's catalogue; the loads keep pointing at it.
    ISpyLevelInfo& info = const_cast<ISpyLevelInfo&>(*levelInfo);
    // The test mode loads through LoadLevel, which leaves the player's history alone; otherwise
    // the level is started through StartLevel.
    if (gameInfo.getBool("TEST_ISPY_MODE"))
        LoadLevel(info);
    else
        StartLevel(info);
}

// --- Objects ------------------------------------------------------------------------------------

void ISpyField::matchPanels()
{
    // Panels are dropped and added at the end only, so this corrects the number but not a shift in
    // the middle. Code that inserts or erases an object there has to do the same to the panels
    // itself. With 3 panels and 5 objects, panels 3 and 4 are made.
    attributePanels.resize(std::min(attributePanels.size(), items.size()));
    while (attributePanels.size() < items.size())
    {
        attributePanels.push_back(std::make_unique<AttributePanel>(this));
        // The new panel is already in the list, so its index is the size less one, which is also
        // the index of its object.
        attributePanels.back()->setObject(items[attributePanels.size() - 1].get(), "");
    }
}

// Null when the selection names no object. Otherwise the panels are matched first, so the returned
// one exists; the pointer holds until the panel lists change.
AttributePanel* ISpyField::selectedPanel()
{
    if (selected < 0 || selected >= static_cast<int>(items.size()))
        return nullptr;
    matchPanels();
    return attributePanels[static_cast<std::size_t>(selected)].get();
}

// The panel takes mouse and message input while its window is shown or the move tool is on.
// Drawing and double clicks ask for the window alone and use selectedPanel directly.
AttributePanel* ISpyField::inputPanel()
{
    return editGeneralWindow || editMoveTool ? selectedPanel() : nullptr;
}

void ISpyField::insertObject()
{
    // Besides testing the selection, this call matches the panels, so the insertion below finds
    // both lists equally long.
    if (!selectedPanel())
        return;
    ISpyItem* original = items[static_cast<std::size_t>(selected)].get();
    // The object keeps its description as an element of the writing library, while the factory
    // reads nodes of the other one. The temporary document turns one into the other and has to
    // live until CreateObject is done.
    TempXmlDocument document(*original->getDescription());
    bool findable = false;
    // The copy goes through the same factory as a picture of the level file and may be entered in
    // a pickup list there. The findable flag is not used further, so the copy joins no prepared
    // order here.
    ISpyItem* copy = document.root() ? CreateObject(document.root(), findable) : nullptr;
    if (!copy)
    {
        ReportAssertionFailure("ISpyField", "The object could not be copied: " + original->getObjectId(), __FILE__, __LINE__);
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(selected);
    // The list takes over ownership of the raw pointer. With 2 selected, the copy lands at 2 and
    // the original moves to 3, where the raised selection finds it again.
    items.insert(items.begin() + at, std::unique_ptr<ISpyItem>(copy));
    attributePanels.insert(attributePanels.begin() + at, std::make_unique<AttributePanel>(this));
    attributePanels[static_cast<std::size_t>(at)]->setObject(copy, "");
    linkParent(*copy);
    ++selected; // the copied object stays selected; the copy lies above it
}

void ISpyField::deleteObject()
{
    // A level keeps at least one object, so that edit mode always has one selected.
    if (!selectedPanel() || items.size() < 2)
        return;
    const auto at = static_cast<std::size_t>(selected);
    ISpyItem* doomed = items[at].get();
    // Has to run before the erase: it reads the object's id and compares its pointer, and after
    // the erase the object no longer exists.
    forgetObject(doomed);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
    attributePanels.erase(attributePanels.begin() + static_cast<std::ptrdiff_t>(at));
    // Only deleting the last object leaves the selection past the end: with 4 objects and 3
    // selected, 3 remain and the selection becomes 2. Otherwise the next object moves into the
    // same index.
    if (selected == static_cast<int>(items.size()))
        --selected;
}

void ISpyField::applyChange()
{
    // A failed rebuild keeps the old object, so its panel still points at something that exists
    // and nothing more is to be done.
    if (!selectedPanel() || !RebuildObject(static_cast<std::size_t>(selected)))
        return;
    ISpyItem* rebuilt = items[static_cast<std::size_t>(selected)].get();
    // RebuildObject destroyed the object this panel was set to, so the panel gets the new one
    // before it is used again.
    attributePanels[static_cast<std::size_t>(selected)]->setObject(rebuilt, "");
    // All objects are checked, not just the rebuilt one: a changed objectId can leave others
    // naming a parent that is gone. This only reports; the links were already made in
    // RebuildObject.
    for (auto& item : items)
        if (!item->getParentId().empty() && !findItem(item->getParentId()))
            ReportAssertionFailure("ISpyField", "No parent exist: " + item->getParentId(), __FILE__, __LINE__);
}

// --- Saving -------------------------------------------------------------------------------------

bool ISpyField::openLevelFile(Xml::TiXmlDocument& document)
{
    // Without a loaded level the name is empty, and safeDataPath refuses an empty path. A true
    // result therefore also tells the callers that levelInfo is set.
    const std::string file = levelInfo ? levelInfo->file : std::string();
    const std::string path = safeDataPath(file);
    // The comma reports first and then gives false as the return value; the checks below use the
    // same form.
    if (path.empty())
        return reportSaveFailure(file, "not a path in the data folder"), false;
    // A packed level has no file of its own to stand for; the editor rewrites files it can read.
    const std::string readPath = DevDataReadPath(path);
    if (!Core::fileExistsOnDisk(readPath))
        return reportSaveFailure(file, "no such file on the disk"), false;
    if (!document.LoadFile(readPath) || !document.RootElement())
        return reportSaveFailure(file, "it could not be read"), false;
    return true;
}

bool ISpyField::writeLevelFile(const Xml::TiXmlDocument& document)
{
    // The whole document is turned into text in memory and then handed over in one call. levelInfo
    // is used without a test because both callers come here only after openLevelFile succeeded.
    Xml::TiXmlPrinter printer;
    document.Accept(&printer);
    if (WriteDevDataFile(levelInfo->file, printer.Str()))
        return true;
    reportSaveFailure(levelInfo->file, "not written into the developer data folder");
    return false;
}

bool ISpyField::SaveLevel()
{
    // The file is read again and only the parts the editor owns are replaced, so elements the
    // editor knows nothing about survive the save.
    Xml::TiXmlDocument document;
    if (!openLevelFile(document))
        return false;
    Xml::TiXmlElement* root = document.RootElement();
    // applyMultinames adds the names of this section to those the objects already have. The names
    // are now written with the objects, so a section left in place would add them again at the
    // next load.
    if (Xml::TiXmlElement* multinames = root->FirstChildElement("multinames"))
        root->RemoveChild(multinames);
    Xml::TiXmlElement* objects = emptiedChild(root, "objects");
    for (auto& item : items)
    {
        // Objects of this type stay in the field but are not written to the file.
        if (item->getType() == "GolfBall")
            continue;
        // The names are stored into the description before it is inserted, because the document
        // takes a copy of the element. Setting the attribute below changes that copy and not the
        // object's own description.
        item->storeNames();
        Xml::TiXmlElement* written = objects->InsertEndChild(*item->getDescription())->ToElement();
        // An object without names in the current language keeps whatever "name" its description
        // has.
        if (written && !item->getNames(namesLanguage).empty())
            written->SetAttribute("name", item->getName(0));
    }
    if (!writeLevelFile(document))
        return false;
    logMessage("Level saved: " + DevDataFolder() + levelInfo->file);
    // SaveGroups reads the level file again, so it runs only after the objects are written. If it
    // fails, the result is false although the new objects are already on the disk.
    return SaveGroups();
}

// Runs as the second half of SaveLevel, and alone on the "SaveGroups" message; alone it leaves the
// objects in the file as they were.
bool ISpyField::SaveGroups()
{
    Xml::TiXmlDocument document;
    if (!openLevelFile(document))
        return false;
    Xml::TiXmlElement* root = document.RootElement();
    Xml::TiXmlElement* groups = emptiedChild(root, "groups");
    for (const auto& [name, values] : groupValues)
    {
        Xml::TiXmlElement group("group");
        group.SetAttribute("name", name);
        const auto second = groupValues2.find(name);
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            Xml::TiXmlElement numeral("numeral");
            numeral.SetAttribute("value", values[i]);
            // A name without a partner in the second list gets an empty "value2": with 3 values
            // and 2 second ones, the third numeral has none. The first list sets the number, so
            // extra entries of the second are not written.
            const bool paired = second != groupValues2.end() && i < second->second.size();
            numeral.SetAttribute("value2", paired ? second->second[i] : std::string());
            group.InsertEndChild(numeral);
        }
        // Inserting copies the element, so a group is put in only once all its numerals are in it.
        groups->InsertEndChild(group);
    }
    // Only the two ids of a pair are kept; its third field is not written, and readPairs starts it
    // as false.
    Xml::TiXmlElement* pairList = emptiedChild(root, "pairs");
    for (const ItemPair& pair : pairs)
    {
        Xml::TiXmlElement element("pair");
        element.SetAttribute("objectId1", pair.objectId1);
        element.SetAttribute("objectId2", pair.objectId2);
        pairList->InsertEndChild(element);
    }
    if (!writeLevelFile(document))
        return false;
    logMessage("Level groups saved: " + DevDataFolder() + levelInfo->file);
    return true;
}

// --- Group lists --------------------------------------------------------------------------------

void ISpyField::fillGroupList()
{
    GUI::Widget* list = layerWidget("Combobox1", "Combobox1");
    if (!list)
        return;
    // The list is told its command and parent before it gets any entries. The command "group" is
    // the word EditorTableMessage tests when the choice comes back.
    Message init("Init");
    init.getVariables().setString("command", "group");
    init.getVariables().setWidget("parent", levelScreenWidget());
    list->AcceptMessage(init);
    list->AcceptMessage(Message("AddItem", "")); // the empty entry: no group
    for (const auto& group : groupValues)
        list->AcceptMessage(Message("AddItem", group.first));
}

void ISpyField::fillGroupEditor()
{
    GUI::Widget* editor = layerWidget("EditGroup", "EditGroup");
    if (!editor)
        return;
    // Without the clearing, opening the editor a second time would list everything twice.
    editor->AcceptMessage(Message("Clear"));
    // Each name form is a row of its own, so a group without any forms does not appear.
    for (const auto& [name, values] : groupValues)
        for (const std::string& value : values)
        {
            Message entry("AddItem");
            entry.getVariables().setString("group_name", name);
            entry.getVariables().setString("item_name", value);
            editor->AcceptMessage(entry);
        }
}

// --- Mouse --------------------------------------------------------------------------------------

bool ISpyField::editMouseDown(const IPoint& p)
{
    // The point comes in field coordinates, which the objects' hit test uses, while the editor's
    // parts lie in screen coordinates. With an offset of 100, x 20 in the field is x 120 on the
    // screen.
    const IPoint screen(p.x + getScreenOffsetX(), p.y);
    // Cleared first, so a press taken by one of the editor's parts starts no rubber band.
    dragging = false;
    // The popup is drawn last, on top of the rest, and is therefore asked first.
    if (popup.MouseDown(screen) || levelList.MouseDown(screen))
        return true;
    for (EditorCell& cell : toolbarCells)
        if (cell.MouseDown(screen))
            return true;
    const bool control = Core::InputState::isControlDown();
    // With Control held the panel is passed over, so a click can reach an object lying beneath it
    // and give its id to the panel.
    AttributePanel* panel = control ? nullptr : inputPanel();
    if ((panel && panel->MouseDown(screen)) || objectList.MouseDown(screen))
        return true;
    dragging = true;
    dragStart = Core::InputState::getMousePos();
    // The first hit wins, and index 0 lies in front, so the topmost object under the mouse is
    // taken.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->HitTest(p))
        {
            // With Control held the selection stays as it is and the id of the object that was hit
            // goes into the selected object's panel. Without Control the hit object becomes the
            // selected one.
            AttributePanel* chosen = selectedPanel();
            if (control && chosen)
                chosen->AcceptMessage(Message("PasteObjectId", items[i]->getObjectId()));
            else if (!control)
                selected = static_cast<int>(i);
            return false;
        }
    if (moderator)
        moderator->OnMiss();
    return false;
}

void ISpyField::editMouseUp(const IPoint& point)
{
    // The same rule as on the press: with Control held the panel gets no mouse input.
    if (!Core::InputState::isControlDown())
        if (AttributePanel* panel = inputPanel())
            panel->MouseUp(point);
    const Message level = levelList.MouseUp(point);
    if (isCommand(level))
    {
        // The level screen loads it, which leaves edit mode and empties this field.
        sendToLevelScreen(Message("LoadLevel", level.getData()));
        return;
    }
    const Message command = firstReleaseCommand(toolbarCells, point);
    if (isCommand(command))
        AcceptMessage(command);
    popup.MouseUp(point);
}

void ISpyField::editMouseMove(const IPoint& point)
{
    if (AttributePanel* panel = inputPanel())
        panel->MouseMove(point);
    levelList.MouseMove(point);
}

void ISpyField::DoubleClick(const IPoint& point)
{
    // Narrower than inputPanel: the move tool alone is not enough, the general window has to be
    // on.
    if (editMode && editGeneralWindow)
        if (AttributePanel* panel = selectedPanel())
            panel->DoubleClick(point);
}

void ISpyField::Wheel(int steps)
{
    objectList.Wheel(steps);
}

void ISpyField::updateEditor(float dt)
{
    if (editGeneralWindow)
        if (AttributePanel* panel = selectedPanel())
            panel->Update(dt);
    objectList.scrollToSelection();
}

// --- Drawing ------------------------------------------------------------------------------------

void ISpyField::DrawEditor()
{
    if (!editMode)
        return;
    // The grey column behind the toolbar is drawn first, since everything after it may lie over
    // it.
    fillRect(IRect(0, 0, 155, 768), Color(100, 100, 100));
    {
        // The shift into field coordinates ends with this block. The rubber band and the editor's
        // parts below are drawn in screen coordinates.
        Translated inField(IPoint(getScreenOffsetX(), 0));
        drawSelection();
        if (editEffectCentre)
            drawEffectCentre();
    }
    if (dragging)
        drawRubberBand();
    objectList.Draw();
    for (const EditorCell& cell : toolbarCells)
        cell.Draw();
    levelList.Draw();
    if (editGeneralWindow)
        if (AttributePanel* panel = selectedPanel())
            panel->Draw();
    popup.Draw();
}

void ISpyField::drawSelection()
{
    if (selected < 0 || selected >= static_cast<int>(items.size()))
        return;
    ISpyItem& item = *items[static_cast<std::size_t>(selected)];
    const IRect r = item.GetRect();
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 255, 200));
    // Two frames one pixel apart make a thicker line outside the object: a rectangle at 10, 10 of
    // 50 by 20 gets frames at 9, 9 of 52 by 22 and at 8, 8 of 54 by 24.
    for (int grow = 1; grow <= 2; ++grow)
        Render::DrawFrame(IRect(r.x - grow, r.y - grow, r.width + 2 * grow, r.height + 2 * grow));
    Render::EndColor();
    Render::device->EnableTexturing(true);
    if (!editHighlight)
        return;
    Render::device->SetBlendMode(Render::BLEND_ADD);
    // The sine is brought from -1..1 to 0..1, so the object, drawn once more in additive blending,
    // pulses between no extra light and full light.
    Render::BeginAlpha(std::sin(fieldTime * 8.0f) * 0.5f + 0.5f);
    item.Draw();
    Render::EndAlpha();
    // Normal blending is set again, or everything drawn afterwards would be added to the picture
    // too.
    Render::device->SetBlendMode(Render::BLEND_ALPHA);
}

void ISpyField::drawEffectCentre()
{
    if (selected < 0 || selected >= static_cast<int>(items.size()))
        return;
    ISpyItem& item = *items[static_cast<std::size_t>(selected)];
    const IPoint c = item.GetStartPosition();
    const auto line = [](float x1, float y1, float x2, float y2) { Render::DrawLine(FPoint(x1, y1), FPoint(x2, y2)); };
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(255, 10, 10, 255));
    const float x = float(c.x);
    const float y = float(c.y);
    // Each of the four arms is 21 pixels long and lies one pixel off the centre, so they form a
    // pinwheel around it. For a centre at 100, 100 the first runs from 99, 99 to 120, 99.
    line(x - 1, y - 1, x + 20, y - 1);
    line(x + 1, y + 1, x - 20, y + 1);
    line(x + 1, y + 20, x + 1, y - 1);
    line(x - 1, y - 20, x - 1, y + 1);
    if (const auto* pendulum = dynamic_cast<const ISpyMovingPurchase2*>(&item))
    {
        // A small cross at the swing's pivot.
        const FPoint p = pendulum->getCurrentPosition();
        line(p.x - 1, p.y - 1, p.x + 5, p.y - 1);
        line(p.x - 5, p.y + 1, p.x + 1, p.y + 1);
        line(p.x + 1, p.y - 1, p.x + 1, p.y + 5);
        line(p.x - 1, p.y + 1, p.x - 1, p.y - 5);
    }
    Render::EndColor();
    Render::device->EnableTexturing(true);
}

void ISpyField::drawRubberBand()
{
    const IPoint mouse = Core::InputState::getMousePos();
    // Width and height keep their sign: pulling from x 300 to x 250 gives -50. The frame below
    // then starts at 250 and is 50 wide, while the text shows the signed number.
    const int width = std::clamp(mouse.x, 0, 800) - dragStart.x;
    const int height = std::clamp(mouse.y, 0, 600) - dragStart.y;
    // The frame is drawn whichever way the band was pulled.
    const IRect band(std::min(dragStart.x, dragStart.x + width), std::min(dragStart.y, dragStart.y + height),
                     std::abs(width), std::abs(height));
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(255, 255, 0));
    Render::DrawFrame(band);
    Render::EndColor();
    // Texturing has to be on again before the text, because the letters are drawn from a font
    // texture.
    Render::device->EnableTexturing(true);
    Render::BindFont("arial");
    Render::PrintStringXY(576, 507, "w: " + std::to_string(width));
    Render::PrintStringXY(576, 497, "h : " + std::to_string(height));
}
