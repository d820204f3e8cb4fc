/*
 * Keeps an attribute's stored value and the text being edited apart: desc holds the first, box the
 * second. resetBox copies desc into the box and commit copies the box into desc, so every change
 * of value ends with both equal. Focus, set by hitTest or by the owner, decides whether mouse and
 * key input reaches the box and who draws the text. Points come in the owner's units and are made
 * relative to rect before the box sees them.
 */
#include "Editors/AttributeRow.h"

#include "Core/App/InputState.h"
#include "Core/Util/Parse.h"
#include "Core/Util/Utf8.h"
#include "Editors/EditList.h"
#include "Editors/EditorDrawing.h"
#include "Editors/MessageValues.h"
#include "Levels/ISpyField.h"
#include "Platform/KeyCodes.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"

#include <algorithm>

// An ordinary string shared by all rows, so text can be copied between panels and lists but not to
// other programs.
std::string editClipboard;

namespace {

// The label lies to the left of rect: a panel row at x = 0 has its label from 0 to 100 and its
// value from 100 on.
constexpr int kLabelWidth = 100;
constexpr int kLabelCharacters = 13;
const char* const kValueFont = "EditorFont2";

enum Keys
{
    KeyEscape = -Platform::VirtualKey::Escape,
    KeyEnter = -Platform::VirtualKey::Return,
    KeyC = -'C',
    KeyV = -'V',
};

} // namespace

// The rectangle is a placeholder; EditList::rebuildRows gives such a row its width, value and
// position.
AttributeRow::AttributeRow()
    : box(ExEditBox::fromTemplate()), rect(-100, -100, 100, EditList::kRowHeight), desc("group", "string", "")
{
    box.AcceptMessage(Message("Set", ""));
}

AttributeRow::AttributeRow(const AttributeDesc& description, const IPoint& position)
    : showLabel(true), box(ExEditBox::fromTemplate()), rect(kLabelWidth + position.x, position.y, 100, EditList::kRowHeight),
      desc(description)
{
    resetBox();
    desc.check();
}

// Does not check the value, so the row's colour keeps its last state until "CheckValue" or the
// panel's allValid.
void AttributeRow::setValue(const std::string& text)
{
    desc.value = text;
    resetBox();
}

void AttributeRow::MouseMove(const IPoint& point)
{
    if (focus)
        box.MouseMove(local(point));
}

void AttributeRow::DoubleClick(const IPoint& point)
{
    if (focus)
        box.MouseDoubleClick(local(point));
}

// Grows with the stored text: a value 150 units wide in a row of 100 can be clicked over all 150.
IRect AttributeRow::hitRect() const
{
    IRect area = rect;
    area.width = std::max(area.width, Render::getStringWidthInFont(desc.value, kValueFont));
    return area;
}

void AttributeRow::hitTest(const IPoint& point)
{
    focus = hitRect().Contains(point);
}

bool AttributeRow::MouseDown(const IPoint& point)
{
    // A selectable row is never edited: the click asks the field to handle the selection, and the
    // row gives up its focus.
    if (desc.type == "selectable")
    {
        if (!rect.Contains(point))
            return false;
        focus = false;
        if (ISpyField::instance)
            ISpyField::instance->AcceptMessage(Message("OnClickSelectRect", desc.selectable));
        return true;
    }
    hitTest(point);
    if (focus)
        box.MouseDown(local(point));
    return focus;
}

// The box is filled again from desc afterwards, so it shows the value as stored.
void AttributeRow::commit()
{
    desc.setValue(box.QueryState(Message("Text")).getData());
    resetBox();
}

void AttributeRow::controlKey(int key)
{
    // Copies the stored value, not text still uncommitted in the box. Pasting replaces the whole
    // value at once, without Enter.
    if (key == KeyC)
        editClipboard = desc.value;
    else if (key == KeyV)
        setValue(editClipboard);
}

void AttributeRow::AcceptMessage(const Message& message)
{
    // The order matters: commit, reset, setting by name and checking also work on rows without
    // focus, and everything after the focus test is for the focused row only.
    if (message.is("Commit"))
        commit();
    else if (message.is("ResetValue"))
        resetBox();
    else if (message.is("PasteObjectId") && focus && desc.type == "string")
        setValue(message.getData());
    else if (message.is("SetEValue") && messageText(message, "name") == desc.name)
        setValue(messageText(message, "value"));
    else if (message.is("CheckValue"))
        desc.check();
    else if (!focus)
        return;
    else if (message.is("KeyPress") && Core::InputState::isControlDown())
        controlKey(StringToInt(message.getData()));
    else
    {
        // The box gets the key first, so Enter commits and Escape resets whatever the box made of
        // it.
        box.AcceptMessage(message);
        if (!message.is("KeyPress"))
            return;
        const int key = StringToInt(message.getData());
        if (key == KeyEscape)
            resetBox();
        else if (key == KeyEnter)
            commit();
    }
}

void AttributeRow::Draw()
{
    Translated toCorner(IPoint(rect.x, rect.y));
    // State 0 is drawn red and 1 orange; from 2 on the label has no background.
    if (desc.checkState < 2)
        fillRect(IRect(-kLabelWidth, 0, width, EditList::kRowHeight),
                 desc.checkState == 0 ? Color(255, 30, 30, 180) : Color(255, 150, 60, 180));
    if (showLabel)
    {
        Render::BindFont("EditorFont");
        Render::PrintStringXY(-kLabelWidth, 0, utf8::substr(desc.name, 0, kLabelCharacters), 1.0f, 0, false);
    }
    // A long value is cut at the row's right edge; the list around the row clips the rest, and the
    // device has planes for only so many edges.
    if (!focus)
        Render::device->PushClipRect(IRect(0, 0, width, EditList::kRowHeight), false, false, true, false);
    const bool selectable = desc.type == "selectable";
    if (selectable)
        fillRect(IRect(0, 0, width, EditList::kRowHeight), Color(100, 255, 100));
    else
        box.DrawBox(focus);
    // A focused row's text is drawn by the box; a selectable row has no box, so its text is always
    // drawn here.
    if (!focus || selectable)
    {
        Render::BindFont(kValueFont);
        Render::PrintStringXY(0, 0, desc.value, 1.0f, 0, false);
    }
    if (!focus)
        Render::device->PopClipRect();
}
