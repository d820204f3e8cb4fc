#pragma once
// One row of the editors: a label (the attribute name), an edit box and the typed value. Typed
// text stays in the box until committed ("Commit", Enter); Escape or "ResetValue" drops it.
// Ctrl+C and Ctrl+V copy and paste the value through editClipboard. A value that does not check
// is kept and marked: red label for invalid, orange for doubtful.
#include "Editors/AttributeDesc.h"
#include "Editors/ExEditBox.h"
#include "Core/App/Message.h"
#include "math/IPoint.h"
#include "math/IRect.h"

#include <string>

// The text of the last Ctrl+C in any row.
extern std::string editClipboard;

class AttributeRow
{
public:
    // The edit-list row: no label, type "string", empty.
    AttributeRow();
    // The panel row: labelled, at 100 units right of position; the value is checked.
    AttributeRow(const AttributeDesc& desc, const IPoint& position);

    void setValue(const std::string& text);
    void setPosition(const IPoint& point) { rect = rect.MovedTo(point.x, point.y); }
    void setWidth(int value)
    {
        width = value;
        rect.width = value;
    }
    void setFocus(bool value) { focus = value; }
    bool hasFocus() const { return focus; }

    void Update(float dt) { box.Update(dt); }
    void MouseMove(const IPoint& point);
    void DoubleClick(const IPoint& point);
    void hitTest(const IPoint& point);
    bool MouseDown(const IPoint& point);
    void AcceptMessage(const Message& message);
    void Draw();

    const AttributeDesc& getDesc() const { return desc; }
    AttributeDesc& getDesc() { return desc; }
    const std::string& getValue() const { return desc.value; }
    const IRect& getRect() const { return rect; }
    ExEditBox& getBox() { return box; }

private:
    IPoint local(const IPoint& point) const { return IPoint(point.x - rect.x, point.y - rect.y); }
    IRect hitRect() const;
    void resetBox() { box.AcceptMessage(Message("Set", desc.value)); }
    void commit();
    void controlKey(int key);

    int width = 100;
    bool showLabel = false;
    bool focus = false;
    ExEditBox box;
    IRect rect;
    AttributeDesc desc;
};
