#pragma once
// The editor panel of one scene object: a row per attribute, first those every object has
// ("General"), then those of the object's type; a type list to switch the type and an Apply button
// that writes the rows into the object's description and has the field rebuild the object. In
// move mode the panel drags, nudges and turns the object instead.
//
// Every panel stands at panelPosition; dragging one moves them all. Its own coordinates are
// relative to that point, y upwards: the rows hang below it at y = −20, −40, …
#include "Core/App/Message.h"
#include "Editors/ApplyButton.h"
#include "Editors/AttributeRow.h"
#include "Editors/EditorCellList.h"
#include "math/FRect.h"
#include "math/IPoint.h"
#include "math/IRect.h"
#include "math/Vector3.h"

#include <string>
#include <vector>

class ISpyField;
class ISpyItem;
class TiXmlElement;

extern math::Vector3 panelPosition;

class AttributePanel
{
public:
    explicit AttributePanel(ISpyField* field);

    // Fills the panel from the object; an empty type name means the object's own type.
    void setObject(ISpyItem* item, const std::string& typeName);
    // One row per attribute the type has, valued from the element's attribute of that name.
    void addRows(const std::string& typeName, TiXmlElement* element);
    // The rows into the object's description (its children are rewritten).
    void writeDescription(TiXmlElement* element);
    // False as soon as one row's value does not check.
    bool allValid();

    // Screen points.
    bool MouseDown(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseUp(const IPoint& point);
    void DoubleClick(const IPoint& point);
    void Update(float dt);
    void AcceptMessage(const Message& message);
    void Draw();

    ISpyItem* getObject() const { return object; }
    const std::string& getTypeName() const { return typeName; }
    std::vector<AttributeRow>& getRows() { return rows; }
    int getGeneralCount() const { return generalCount; }
    int getSelectedRow() const { return selectedRow; }
    int getDragState() const { return dragState; }
    const ApplyButton& getApplyButton() const { return apply; }
    EditorCellList& getTypeList() { return typeList; }
    // The row of that attribute name, null when the panel has none.
    AttributeRow* findRow(const std::string& name);

private:
    enum DragStates
    {
        DragObject = 0,
        DragPanel = 1,
        DragIdle = 2,
    };

    static IPoint toPanel(const IPoint& screen);
    void moveObjectTo(const IPoint& position);
    void turnObject(bool clockwise);
    void sendValue(const std::string& data, const std::string& name, const std::string& value);
    void selectRow(int index);
    static void removeChildren(TiXmlElement* element, const char* name);
    void writeNameRow(TiXmlElement* element, const AttributeRow& row);
    void applyIfValid();

    int width = 100;
    int generalCount = 0;
    ISpyField* field;
    ApplyButton apply;
    std::string typeName = "Empty";
    int nextRowY = -20;
    ISpyItem* object = nullptr;
    EditorCellList typeList;
    std::vector<AttributeRow> rows;
    int dragState = DragIdle;
    IPoint lastMouse;
    bool mouseInside = false;
    IRect panelRect;
    IRect screenRect {0, 0, 800, 600};
    FRect uv {0.0f, 1.0f, 0.0f, 1.0f};
    int selectedRow = -1;
    float height = 0.0f;
};
