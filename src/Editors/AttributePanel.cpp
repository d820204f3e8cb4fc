/*
 * Turns one scene object's description into editable rows and writes the rows back. setObject lays
 * the General rows first, and generalCount marks where the type's rows begin; writeDescription
 * uses the same boundary to decide where a value goes. Mouse points arrive in screen units and
 * pass through toPanel, while key presses and value changes run through AcceptMessage to the rows.
 * The shared editMoveTool flag decides whether input edits rows or moves the object, whose new
 * position and angle then come back to the rows as "SetEValue" messages. Releasing the mouse over
 * Apply checks the rows, writes them and then tells the field.
 */
#include "Editors/AttributePanel.h"

#include "Core/App/InputState.h"
#include "Core/Util/Parse.h"
#include "Editors/EditList.h"
#include "Editors/EditorDrawing.h"
#include "Levels/FieldEditorState.h"
#include "Levels/ISpyField.h"
#include "Platform/KeyCodes.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Texture.h"
#include "SceneObjects/ISpyItem.h"

#include <tinyxml.h>

#include <sstream>

math::Vector3 panelPosition(200.0f, 100.0f, 0.0f);

namespace {

// Numpad 5 held turns ten steps per key.
constexpr int kFastTurnKey = Platform::VirtualKey::Numpad5;
constexpr int kFastTurnSteps = 10;

// Special keys arrive negated in the data of "KeyPress", so the codes are negated here to be
// compared directly after StringToInt.
enum PanelKeys
{
    KeyLeft = -Platform::VirtualKey::Left,
    KeyUp = -Platform::VirtualKey::Up,
    KeyRight = -Platform::VirtualKey::Right,
    KeyDown = -Platform::VirtualKey::Down,
    KeyTurnLeft = -Platform::VirtualKey::Numpad4,
    KeyTurnRight = -Platform::VirtualKey::Numpad6,
};

// A stream drops trailing zeros, so 90.0f becomes "90" and 1.5f "1.5", where std::to_string would
// put "90.000000" into the angle row.
std::string floatText(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

// The type list's place is computed from width: 100 + 79 puts it at x = 179. Members are
// initialised in the order they are declared, so width has to stay declared before typeList.
AttributePanel::AttributePanel(ISpyField* field)
    : field(field), typeList("T", IRect(width + 79, 4, 20, 15), 80)
{
}

// The first match wins, so a name found in both parts gives the General row. The pointer leads
// into rows and is invalid once setObject has refilled them.
AttributeRow* AttributePanel::findRow(const std::string& name)
{
    for (AttributeRow& row : rows)
        if (row.getDesc().name == name)
            return &row;
    return nullptr;
}

// Cuts the position to whole units in the same way as Draw, so that hits and drawing agree. With
// the panel at (200, 100), screen point (250, 90) becomes (50, −10).
IPoint AttributePanel::toPanel(const IPoint& screen)
{
    return IPoint(screen.x - static_cast<int>(panelPosition.x), screen.y - static_cast<int>(panelPosition.y));
}

// --- Filling and writing ------------------------------------------------------------------------

void AttributePanel::setObject(ISpyItem* item, const std::string& wantedType)
{
    // Values are read from the description, so whatever was changed in the rows and not applied is
    // lost here. Without a description the panel stays empty, but generalCount and selectedRow
    // keep their old values; code using them has to compare them with rows.size().
    object = item;
    rows.clear();
    nextRowY = -EditList::kRowHeight;
    if (typeAttributes.empty() && field)
        field->LoadEditorSettings();
    TiXmlElement* description = object ? object->getDescription() : nullptr;
    if (!description)
        return;
    addRows("General", description);
    generalCount = static_cast<int>(rows.size());
    TiXmlElement* attributes = description->FirstChildElement("attributes");
    if (attributes)
    {
        // A wanted type wins over the stored one. A stored type that typeAttributes does not know
        // falls back to "Empty".
        const char* own = attributes->Attribute("type");
        if (!wantedType.empty())
            typeName = wantedType;
        else
            typeName = own && typeAttributes.count(own) ? own : "Empty";
    }
    else
        attributes = description->InsertEndChild(TiXmlElement("attributes"))->ToElement();
    addRows(typeName, attributes);

    // "General" is not offered as a type, because its rows are already shown for every object.
    std::vector<std::string> names;
    for (const auto& entry : typeAttributes)
        if (entry.first != "General")
            names.push_back(entry.first);
    typeList.setItems(typeName, names);

    // With 20-unit rows, five rows give a height of 100 and put Apply at y = −122. The 24 added
    // afterwards make room for the button, so apply.position has to be computed before it.
    // panelRect then starts at y = −121 and is 144 high, reaching up to 23.
    height = static_cast<float>(rows.size() * EditList::kRowHeight);
    const int applyWidth = apply.normalTexture ? apply.normalTexture->getBitmapRect().width : 0;
    apply.position = IPoint(100 - applyWidth / 2, -2 - static_cast<int>(height) - EditList::kRowHeight);
    selectedRow = -1;
    height += 24.0f;
    panelRect = IRect(-3, 3 - static_cast<int>(height), width + 106, static_cast<int>(height) + 20);
    // Stays false until the next MouseMove, so a press before that cannot start dragging the
    // panel.
    mouseInside = false;
    lastMouse = Core::InputState::getMousePos();
    dragState = DragIdle;
}

// Appends the type's rows below those already there, as nextRowY runs on from call to call. An
// unknown type adds nothing.
void AttributePanel::addRows(const std::string& type, TiXmlElement* element)
{
    const auto found = typeAttributes.find(type);
    if (found == typeAttributes.end())
        return;
    for (const AttributeDesc& desc : found->second)
    {
        // The value goes into a copy, so the shared entry in typeAttributes keeps its default. An
        // attribute the element lacks shows that default.
        AttributeDesc copy = desc;
        if (const char* text = element ? element->Attribute(desc.name.c_str()) : nullptr)
            copy.setValue(text);
        rows.emplace_back(copy, IPoint(0, nextRowY));
        nextRowY -= EditList::kRowHeight;
    }
}

// RemoveChild deletes the node, so the search starts again from the parent each time instead of
// stepping on from a deleted child.
void AttributePanel::removeChildren(TiXmlElement* element, const char* name)
{
    while (TiXmlElement* child = element->FirstChildElement(name))
        element->RemoveChild(child);
}

// The row stands for the first name only: with the names "cat" and "kitten", entering "dog" leaves
// "dog" and "kitten". An empty row clears both name lists and their elements.
void AttributePanel::writeNameRow(TiXmlElement* element, const AttributeRow& row)
{
    std::vector<std::string>& names = object->getNames(0);
    if (row.getValue().empty())
    {
        names.clear();
        object->getNames(1).clear();
        removeChildren(element, "text0");
        removeChildren(element, "text1");
        return;
    }
    if (names.empty())
        names.push_back(row.getValue());
    else
        names.front() = row.getValue();
    object->storeNames(); // the rebuild reads the names from the description
}

void AttributePanel::writeDescription(TiXmlElement* element)
{
    if (!element || !object)
        return;
    // Only the type's attributes are written anew: the names, glitter points and whatever else
    // the object's element holds stay, or the rebuilt object would lose them.
    removeChildren(element, "attributes");
    // General values are attributes of the object's own element, and an empty one is removed
    // instead of being stored as an empty string.
    for (int i = 0; i < generalCount && i < static_cast<int>(rows.size()); ++i)
    {
        const AttributeRow& row = rows[static_cast<std::size_t>(i)];
        if (row.getDesc().name == "name")
            writeNameRow(element, row);
        if (row.getValue().empty())
            element->RemoveAttribute(row.getDesc().name);
        else
            element->SetAttribute(row.getDesc().name, row.getValue());
    }
    if (static_cast<int>(rows.size()) <= generalCount)
        return;
    // Writing the names may already have made the element (for the group name): one element
    // holds all, or the rebuild would read only the first.
    TiXmlElement* attributes = element->FirstChildElement("attributes");
    if (!attributes)
        attributes = element->InsertEndChild(TiXmlElement("attributes"))->ToElement();
    for (std::size_t i = static_cast<std::size_t>(generalCount); i < rows.size(); ++i)
    {
        // An empty optional value is left out, while a required one is written even when empty.
        const AttributeDesc& desc = rows[i].getDesc();
        if (!desc.value.empty() || !desc.optional)
            attributes->SetAttribute(desc.name, desc.value);
    }
    // Written after the rows, so typeName also wins over a row that happens to be called "type".
    attributes->SetAttribute("type", typeName);
}

// Checks anew because AttributeRow::setValue stores text without checking it. Only a result of 0
// blocks; the rows after the first such row are not checked again.
bool AttributePanel::allValid()
{
    for (AttributeRow& row : rows)
        if (row.getDesc().check() == 0)
            return false;
    return true;
}

// --- Mouse --------------------------------------------------------------------------------------

bool AttributePanel::MouseDown(const IPoint& screen)
{
    // In move mode the whole press belongs to the object, and lastMouse becomes the start from
    // which MouseMove measures.
    if (editMoveTool)
    {
        lastMouse = screen;
        dragState = DragObject;
        return true;
    }
    const IPoint point = toPanel(screen);
    // The order decides who gets the press: type list, Apply, rows, and only then the panel itself
    // as something to drag.
    if (typeList.MouseDown(point))
        return true;
    apply.pressed = apply.rect().Contains(point);
    if (apply.pressed)
        return true;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].MouseDown(point))
        {
            // The row being edited too: its uncommitted text is dropped.
            if (selectedRow >= 0 && selectedRow < static_cast<int>(rows.size()))
                rows[static_cast<std::size_t>(selectedRow)].AcceptMessage(Message("ResetValue"));
            selectedRow = static_cast<int>(i);
            return true;
        }
    if (mouseInside && dragState == DragIdle)
    {
        dragState = DragPanel;
        return true;
    }
    const int h = static_cast<int>(height);
    // The same rectangle that Draw fills as the body, so a press on the panel's background is
    // reported as taken.
    return IRect(-3, 3 - (h + 6), width + 106, h + 6).Contains(point);
}

void AttributePanel::MouseMove(const IPoint& screen)
{
    if (!editMoveTool || dragState != DragObject)
    {
        mouseInside = panelRect.Contains(toPanel(screen));
        if (dragState == DragPanel)
        {
            // lastMouse is left alone while the pointer is off the screen area. When it returns,
            // the whole distance is added at once and the panel is under the pointer again.
            if (!screenRect.Contains(screen))
                return;
            panelPosition.x += static_cast<float>(screen.x - lastMouse.x);
            panelPosition.y += static_cast<float>(screen.y - lastMouse.y);
        }
        // Converted only now, since the drag above may have moved panelPosition.
        const IPoint point = toPanel(screen);
        for (AttributeRow& row : rows)
            if (row.hasFocus())
                row.MouseMove(point);
        lastMouse = screen;
        return;
    }
    if (screen == lastMouse || !object)
        return;
    // Adds just the step since the last event: from (10, 10) to (13, 9) moves the object by 3 and
    // −1.
    const IPoint at = object->GetPosition();
    moveObjectTo(IPoint(at.x + screen.x - lastMouse.x, at.y + screen.y - lastMouse.y));
    lastMouse = screen;
}

// The description has to be complete before "ApplyChange" is sent, because the rebuild reads it.
void AttributePanel::applyIfValid()
{
    if (!object || !allValid())
        return;
    writeDescription(object->getDescription());
    if (field)
        field->AcceptMessage(Message("ApplyChange"));
}

void AttributePanel::MouseUp(const IPoint& screen)
{
    if (editMoveTool)
    {
        dragState = DragIdle;
        lastMouse = screen;
    }
    const IPoint point = toPanel(screen);
    // Focus follows the point of release: the row there gains it and the others lose it.
    for (AttributeRow& row : rows)
        row.hitTest(point);
    apply.pressed = false;
    if (apply.rect().Contains(point))
        applyIfValid();
    if (dragState == DragObject)
        return;
    if (dragState == DragPanel)
        dragState = DragIdle;
    const Message chosen = typeList.MouseUp(point);
    // Choosing the current type again does nothing, which spares the uncommitted edits that a
    // refill would drop.
    if (chosen.is("Command") && chosen.getData() != typeName)
    {
        const std::string type = chosen.getData();
        setObject(object, type);
        typeName = type;
    }
}

void AttributePanel::DoubleClick(const IPoint& screen)
{
    const IPoint point = toPanel(screen);
    for (AttributeRow& row : rows)
        row.DoubleClick(point);
}

// --- Keys and values ----------------------------------------------------------------------------

void AttributePanel::sendValue(const std::string& data, const std::string& name, const std::string& value)
{
    // Goes through AcceptMessage, where the data "only_general" limits the change to the General
    // rows and each row picks itself by name.
    Message message("SetEValue", data);
    message.getVariables().setString("name", name);
    message.getVariables().setString("value", value);
    AcceptMessage(message);
}

// Reads the position back after setting it, so the rows show where the object really ended up.
void AttributePanel::moveObjectTo(const IPoint& position)
{
    object->setPosition(position);
    const IPoint now = object->GetPosition();
    sendValue("only_general", "x", std::to_string(now.x));
    sendValue("only_general", "y", std::to_string(now.y));
}

// One step is taken before the loop and nine inside it, which makes the ten. Only the final angle
// is sent to the rows.
void AttributePanel::turnObject(bool clockwise)
{
    float angle = object->AdjustAngle(clockwise);
    if (Core::InputState::isKeyDown(kFastTurnKey))
        for (int step = 1; step < kFastTurnSteps; ++step)
            angle = object->AdjustAngle(clockwise);
    sendValue("", "angle", floatText(angle));
}

// Moves the focus only: text typed in the old row is neither committed nor dropped. The index must
// name an existing row.
void AttributePanel::selectRow(int index)
{
    if (selectedRow >= 0 && selectedRow < static_cast<int>(rows.size()))
        rows[static_cast<std::size_t>(selectedRow)].setFocus(false);
    selectedRow = index;
    rows[static_cast<std::size_t>(selectedRow)].setFocus(true);
}

void AttributePanel::AcceptMessage(const Message& message)
{
    // The position is read before a turn and set again after it, so turning leaves the object
    // where it stood. Up adds to y because y grows upwards.
    if (editMoveTool && message.is("KeyPress"))
    {
        if (!object)
            return;
        const int key = StringToInt(message.getData());
        IPoint at = object->GetPosition();
        if (key == KeyTurnRight || key == KeyTurnLeft)
            turnObject(key == KeyTurnRight);
        else if (key == KeyLeft)
            --at.x;
        else if (key == KeyRight)
            ++at.x;
        else if (key == KeyUp)
            ++at.y;
        else if (key == KeyDown)
            --at.y;
        moveObjectTo(at);
        return;
    }
    const bool generalOnly = message.is("SetEValue") && message.getData() == "only_general";
    // The smaller count is taken because generalCount can be left over from an earlier object when
    // rows is empty.
    const std::size_t count = generalOnly ? std::min(rows.size(), static_cast<std::size_t>(generalCount)) : rows.size();
    for (std::size_t i = 0; i < count; ++i)
        rows[i].AcceptMessage(message);
    // The rows have had the key by now, so the focused row handles it before an arrow moves the
    // selection.
    if (editMoveTool || !message.is("KeyPress") || selectedRow < 0)
        return;
    const int key = StringToInt(message.getData());
    if (key == KeyUp && selectedRow > 0)
        selectRow(selectedRow - 1);
    else if (key == KeyDown && selectedRow + 1 < static_cast<int>(rows.size()))
        selectRow(selectedRow + 1);
}

void AttributePanel::Update(float dt)
{
    if (editMoveTool)
        return;
    for (AttributeRow& row : rows)
        row.Update(dt);
}

// --- Drawing ------------------------------------------------------------------------------------

void AttributePanel::Draw()
{
    Translated atPanel(IPoint(static_cast<int>(panelPosition.x), static_cast<int>(panelPosition.y)));
    const int h = static_cast<int>(height);
    // The body covers the lower part of the blue panelRect. For a height of 124 it spans y = −127
    // to 3, leaving the strip from 3 to 23 as a title bar for the type name and the type list.
    const IRect body(-3, -(h + 3), width + 106, h + 6);
    Render::device->EnableTexturing(false);
    Render::BeginColor(Color(0, 0, 255));
    Render::DrawRect(panelRect);
    Render::EndColor();
    Render::BeginColor(Color(230, 230, 230));
    Render::DrawRect(body);
    Render::EndColor();
    Render::BeginColor(Color(0, 0, 255));
    Render::DrawFrame(body);
    Render::EndColor();
    // Plain rectangles are drawn without texturing; it has to be on again before the rows and the
    // text.
    Render::device->EnableTexturing(true);
    for (AttributeRow& row : rows)
        row.Draw();
    typeList.Draw();
    apply.Draw();
    Render::BindFont("arial");
    Render::PrintStringXY(2, 5, typeName, 1.0f, 0, false);
}
