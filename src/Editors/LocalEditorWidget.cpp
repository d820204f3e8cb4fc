/*
 * Edits the texts of a level in two languages side by side: names of objects without a group on
 * the left, group values on the right. "Init" copies the field's texts into columns that the four
 * lists edit, and "cell_save_exit" writes them back. Row i of a pane's two text columns, its
 * object vector and, on the right, rowGroup all belong together, so rows must not be added or
 * removed in one of them alone. Each pane scrolls as a whole: drawing moves it by its scroll, and
 * mouse points are moved back before they reach its lists.
 */
#include "Editors/LocalEditorWidget.h"

#include "Core/App/InputState.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Util/Parse.h"
#include "Editors/EditList.h"
#include "Editors/EditorDrawing.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyWidget.h"
#include "Platform/KeyCodes.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "SceneObjects/ISpyItem.h"
#include "Xml/ReadOnlyDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <map>

namespace {

const IPoint localPreviewCentre(408, 498);
const IPoint groupMarkOrigin(402, 375);
// The panes scroll, never the lists themselves.
constexpr int kAllRowsVisible = 1000;
// x up to 399 belongs to the left pane, from 400 on to the right one.
constexpr int kPaneSplitX = 399;
constexpr int kEscape = -Platform::VirtualKey::Escape;


std::string groupOf(ISpyItem& item)
{
    // Attribute returns null when the element has no such attribute, and a std::string can't be
    // built from null; an empty result means that the object has no group.
    const char* group = item.getDescription()->Attribute("group");
    return group ? group : "";
}

IPoint shifted(const IPoint& point, int scroll)
{
    // Drawing raises a pane by its scroll, so the point is lowered by as much: with a scroll of
    // 40, a click at y 300 is tested at 260.
    return IPoint(point.x, point.y - scroll);
}

} // namespace

LocalEditorWidget::LocalEditorWidget(const std::string& name, const TiXmlElement* element)
    : GUI::Widget(name, element),
      leftEnglishList("English", IPoint(2, 580), kListColour, this, kAllRowsVisible, 150, false),
      leftRussianList("Russian", IPoint(153, 580), kListColour, this, kAllRowsVisible, 150, false),
      rightEnglishList("English", IPoint(402, 375), kListColour, this, kAllRowsVisible, 150, false),
      rightRussianList("Russian", IPoint(553, 375), kListColour, this, kAllRowsVisible, 150, false)
{
    leftEnglishList.setItems(leftEnglish);
    leftRussianList.setItems(leftRussian);
    rightEnglishList.setItems(rightEnglish);
    rightRussianList.setItems(rightRussian);
    readSettings();
}

void LocalEditorWidget::readSettings()
{
    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = document.load(ISpyWidget::kSettingsFile) ? document.root() : nullptr;
    if (!root)
        return;
    cells = readCells(root->first_node("LocalizationEditor"));
    loadEditListCells(root);
}

EditList& LocalEditorWidget::getList(bool right, bool english)
{
    if (right)
        return english ? rightEnglishList : rightRussianList;
    return english ? leftEnglishList : leftRussianList;
}

// --- Filling and saving -------------------------------------------------------------------------

void LocalEditorWidget::fillLeft()
{
    leftRussian.clear();
    leftEnglish.clear();
    leftObjects.clear();
    for (auto& owned : ISpyField::instance->getItems())
    {
        ISpyItem& item = *owned;
        // Objects of a group are left out here; fillRight shows them beside their group's values.
        if (!groupOf(item).empty())
            continue;
        const std::vector<std::string>& ru = item.getNames(0);
        const std::vector<std::string>& en = item.getNames(1);
        // One row for each name of the longer list: two Russian names and one English name give
        // two rows, the second with an empty English text. Both rows point to the same object.
        const std::size_t n = ru.empty() ? en.size() : std::max(ru.size(), en.size());
        bool named = false;
        for (std::size_t k = 0; k < n; ++k)
        {
            const std::string russian = k < ru.size() ? ru[k] : std::string();
            const std::string english = k < en.size() ? en[k] : std::string();
            // Leading rows without any text are left out: a nameless object gets no row.
            named = named || !russian.empty() || !english.empty();
            if (!named)
                continue;
            leftRussian.push_back(russian);
            leftEnglish.push_back(english);
            leftObjects.push_back(&item);
        }
    }
    leftCount = static_cast<int>(leftObjects.size());
    leftEnglishList.rebuildRows();
    leftRussianList.rebuildRows();
}

void LocalEditorWidget::fillRight()
{
    rightRussian.clear();
    rightEnglish.clear();
    rightObjects.clear();
    rowGroup.clear();
    std::vector<std::unique_ptr<ISpyItem>>& items = ISpyField::instance->getItems();
    const auto& english = ISpyField::instance->getGroups(1);
    for (const auto& [name, values] : ISpyField::instance->getGroups(0))
    {
        // The group may be missing in the second language; find leaves that set unchanged, and the
        // English texts of its rows are then empty.
        const auto second = english.find(name);
        std::size_t searchFrom = 0;
        for (std::size_t k = 0; k < values.size(); ++k)
        {
            rightRussian.push_back(values[k]);
            const bool paired = second != english.end() && k < second->second.size();
            rightEnglish.push_back(paired ? second->second[k] : std::string());
            rowGroup.push_back(name);
            ISpyItem* shown = nullptr;
            // Gives the k-th value of a group the k-th object of that group, in the field's order.
            // searchFrom goes on from the last match, so an object is used once per group. A group
            // with three values and two objects gets null for its third row.
            while (searchFrom < items.size() && !shown)
            {
                ISpyItem& candidate = *items[searchFrom++];
                if (groupOf(candidate) == name)
                    shown = &candidate;
            }
            rightObjects.push_back(shown);
        }
    }
    rightCount = static_cast<int>(rightObjects.size());
    rowGroup.emplace_back(); // closes the last group's run for its mark
    rightEnglishList.rebuildRows();
    rightRussianList.rebuildRows();
}

void LocalEditorWidget::fill()
{
    // The selection and both scrolls belong to the old rows. They are reset even without a field,
    // whereas fillLeft and fillRight need one and are called only after the test.
    selectedObject = nullptr;
    scrollLeft = 0;
    scrollRight = 0;
    if (!ISpyField::instance)
        return;
    fillLeft();
    fillRight();
}

void LocalEditorWidget::saveAndExit()
{
    ISpyField* field = ISpyField::instance;
    if (!field)
        return;
    // Clearing is a pass of its own because an object with several names stands in several rows.
    // Cleared while its rows were being added, it would keep only the last one. Objects that got
    // no row are not touched.
    for (ISpyItem* item : leftObjects)
    {
        item->getNames(0).clear();
        item->getNames(1).clear();
    }
    for (std::size_t i = 0; i < leftObjects.size(); ++i)
    {
        ISpyItem& item = *leftObjects[i];
        if (!groupOf(item).empty())
            continue;
        item.getNames(0).push_back(leftRussian[i]);
        item.getNames(1).push_back(leftEnglish[i]);
    }
    auto& russianGroups = field->getGroups(0);
    auto& englishGroups = field->getGroups(1);
    russianGroups.clear();
    englishGroups.clear();
    // Both sets are rebuilt from the rows, one text each per row, so a group has the same number
    // of values in both languages. rowGroup has one closing element more than the columns, which
    // this loop doesn't reach. A group without values had no row and is not written back.
    for (std::size_t i = 0; i < rightRussian.size(); ++i)
    {
        russianGroups[rowGroup[i]].push_back(rightRussian[i]);
        englishGroups[rowGroup[i]].push_back(rightEnglish[i]);
    }
    // The texts have to be in the field before these two messages, as they carry none themselves.
    field->AcceptMessage(Message("SaveGroups"));
    field->AcceptMessage(Message("Command", "SaveLevel"));
}

// --- Messages -----------------------------------------------------------------------------------

void LocalEditorWidget::keySelectsObject()
{
    // The order decides when several lists have an active row: the left pane comes before the
    // right. A group row without an object gives null, and the search goes on to the next list.
    const struct
    {
        EditList* list;
        std::vector<ISpyItem*>* objects;
    } order[] = {{&leftEnglishList, &leftObjects},
                 {&leftRussianList, &leftObjects},
                 {&rightEnglishList, &rightObjects},
                 {&rightRussianList, &rightObjects}};
    selectedObject = nullptr;
    for (const auto& entry : order)
    {
        const int index = entry.list->getActiveIndex();
        if (index >= 0 && index < static_cast<int>(entry.objects->size()))
            selectedObject = (*entry.objects)[static_cast<std::size_t>(index)];
        if (selectedObject)
            return;
    }
}

void LocalEditorWidget::command(const std::string& name)
{
    // Empties the texts but keeps the rows, since the column must stay as long as its pane's
    // object vector.
    const auto clear = [](std::vector<std::string>& column, EditList& list) {
        std::fill(column.begin(), column.end(), std::string());
        list.rebuildRows();
    };
    // "Left" and "Right" in these commands mean the column within a pane, English or Russian, and
    // "Gr" picks the group pane. "Clear Left Gr" thus empties the English column of the right
    // pane.
    if (name == "cell_save_exit")
        saveAndExit();
    else if (name == "Clear Right Gr")
        clear(rightRussian, rightRussianList);
    else if (name == "Clear Left Gr")
        clear(rightEnglish, rightEnglishList);
    else if (name == "Clear Right")
        clear(leftRussian, leftRussianList);
    else if (name == "Clear Left")
        clear(leftEnglish, leftEnglishList);
}

void LocalEditorWidget::AcceptMessage(const Message& message)
{
    // The lists see every message first, Escape included; only after that does Escape close the
    // layer, without being handled further or queued.
    for (EditList* list : {&leftEnglishList, &leftRussianList, &rightRussianList, &rightEnglishList})
        list->AcceptMessage(message);
    if (message.is("KeyPress") && StringToInt(message.getData()) == kEscape)
    {
        Core::MessageManagerImpl::putMessage(Message("PopLayer"));
        return;
    }
    handle(message);
    Core::MessageManagerImpl::putMessage(message);
}

void LocalEditorWidget::handle(const Message& message)
{
    if (message.is("KeyPress"))
    {
        // The lists have already had this key, so their active rows are the new ones. A cell's
        // command is then handled and queued before the key itself is queued.
        keySelectsObject();
        const Message answer = firstCommand(cells, message);
        if (isCommand(answer))
            AcceptMessage(answer);
    }
    else if (message.is("Init"))
        fill();
    else if (message.is("Command"))
        command(message.getData());
    // "OnClickGroupRect" is known and changes nothing.
}

// --- Mouse --------------------------------------------------------------------------------------

bool LocalEditorWidget::paneMouseDown(const IPoint& point, EditList& english, EditList& russian,
                                      std::vector<ISpyItem*>& objects)
{
    // The Russian list is asked only if the English one did not take the press. The point must
    // already be shifted by the pane's scroll.
    EditList* taken = english.MouseDown(point) ? &english : russian.MouseDown(point) ? &russian : nullptr;
    if (!taken)
        return false;
    const int index = taken->getActiveIndex();
    // The object may be null for a group row that has none, and then no preview is drawn.
    if (index >= 0 && index < static_cast<int>(objects.size()))
        selectedObject = objects[static_cast<std::size_t>(index)];
    return true;
}

bool LocalEditorWidget::MouseDown(const IPoint& point)
{
    selectedObject = nullptr;
    // The cells don't scroll, so they are tested with the plain screen point, and before the
    // panes.
    for (EditorCell& cell : cells)
        if (cell.MouseDown(point))
            return true;
    if (point.x > kPaneSplitX)
        return paneMouseDown(shifted(point, scrollRight), rightEnglishList, rightRussianList, rightObjects);
    return paneMouseDown(shifted(point, scrollLeft), leftEnglishList, leftRussianList, leftObjects);
}

void LocalEditorWidget::MouseDoubleClick(const IPoint& point)
{
    // The lists of both panes get the click, each with its own pane's scroll.
    leftEnglishList.DoubleClick(shifted(point, scrollLeft));
    leftRussianList.DoubleClick(shifted(point, scrollLeft));
    rightEnglishList.DoubleClick(shifted(point, scrollRight));
    rightRussianList.DoubleClick(shifted(point, scrollRight));
}

void LocalEditorWidget::MouseUp(const IPoint& point)
{
    leftRussianList.MouseUp(shifted(point, scrollLeft));
    leftEnglishList.MouseUp(shifted(point, scrollLeft));
    rightRussianList.MouseUp(shifted(point, scrollRight));
    rightEnglishList.MouseUp(shifted(point, scrollRight));
    // Runs after the lists have had the release, again with the unshifted point.
    const Message answer = firstReleaseCommand(cells, point);
    if (isCommand(answer))
        AcceptMessage(answer);
}

void LocalEditorWidget::MouseWheel(int steps)
{
    const int x = Core::InputState::getMousePos().x;
    // Any position outside 1 to 399 scrolls the right pane, x 0 included.
    if (x >= 1 && x <= kPaneSplitX)
        scrollLeft = paneScrollAfterWheel(scrollLeft, steps, leftCount);
    else
        scrollRight = paneScrollAfterWheel(scrollRight, steps, rightCount);
}

void LocalEditorWidget::Update(float dt)
{
    for (EditList* list : {&leftEnglishList, &leftRussianList, &rightEnglishList, &rightRussianList})
        list->Update(dt);
}

// --- Drawing ------------------------------------------------------------------------------------

void LocalEditorWidget::drawGroupMarks()
{
    Translated atColumn(groupMarkOrigin);
    int run = 0;
    // Compares each row with the one before it. A group of three rows in rows 0 to 2 gets frames
    // at i 1 and 2, so run is 2; at i 3 the name changes and is drawn over a height of two rows. A
    // group of one row gets neither frame nor name.
    for (std::size_t i = 1; i < rowGroup.size(); ++i)
    {
        const int y = -EditList::kRowHeight * static_cast<int>(i);
        if (rowGroup[i] == rowGroup[i - 1])
        {
            Render::device->EnableTexturing(false);
            Render::BeginColor(Color(255, 255, 255));
            Render::DrawFrame(IRect(-10, y - 10, 30, 21));
            Render::EndColor();
            Render::device->EnableTexturing(true);
            ++run;
            continue;
        }
        if (run > 0)
        {
            // The name runs upwards along its group's frames, cut at their length.
            Render::device->PushClipRect(IRect(-40, y + 10, 30, run * EditList::kRowHeight), true, true, true, true);
            Translated atStart(IPoint(-10, y + 10));
            Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), 90.0f);
            Render::BindFont("DialogText");
            Render::PrintStringXY(0, 0, rowGroup[i - 1], 1.0f, 0, false);
            Render::device->PopClipRect();
        }
        run = 0;
    }
}

void LocalEditorWidget::Draw()
{
    // Fills the whole screen, so it has to come before everything else.
    fillRect(IRect(0, 0, Render::logicalScreenWidth(), Render::logicalScreenHeight()), Color(0, 0, 0));
    if (selectedObject)
        drawPicturePreview(selectedObject->getTexture(), localPreviewCentre, 200);
    for (const EditorCell& cell : cells)
        cell.Draw();
    {
        // The braces end this shift before the right pane sets its own.
        Translated scrolled(IPoint(0, scrollLeft));
        leftEnglishList.Draw();
        leftRussianList.Draw();
    }
    // Only the lower and upper edges cut anything (the sides are the screen's own): the lists and
    // the group marks inside push four planes each, and the device has six.
    Render::device->PushClipRect(IRect(0, 0, 800, 395), false, true, false, true);
    {
        // Set after the clip rectangle, so the rows move while the cut stays in place: with a
        // scroll of 40 the lists' origin at 375 rises to 415, above the edge at 395. The group
        // marks are drawn under the same shift to stay beside their rows.
        Translated scrolled(IPoint(0, scrollRight));
        rightEnglishList.Draw();
        rightRussianList.Draw();
        drawGroupMarks();
    }
    Render::device->PopClipRect();
}
