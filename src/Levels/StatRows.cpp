/*
 * Fills one plain row record from one XML element: the shared timing part comes first, then the
 * attributes that belong to that row alone.
 */
#include "Levels/StatRows.h"

StatRuleRow StatRuleRow::read(StatAttributes::Node* element, StatAttributes& attributes)
{
    StatRuleRow row;
    // The cast assigns only the StatRowTiming base of the row; the derived fields keep their
    // defaults until they are read below.
    static_cast<StatRowTiming&>(row) = attributes.timing(element);
    row.name = attributes.text(element, "name");
    row.needPlaySound = attributes.flag(element, "needPlaySound");
    row.fromLeftToRight = attributes.flag(element, "fromLeftToRight");
    return row;
}

StatPlusRow StatPlusRow::read(StatAttributes::Node* element, StatAttributes& attributes)
{
    StatPlusRow row;
    static_cast<StatRowTiming&>(row) = attributes.timing(element);
    return row;
}

StatCircleRow StatCircleRow::read(StatAttributes::Node* element, StatAttributes& attributes)
{
    StatCircleRow row;
    static_cast<StatRowTiming&>(row) = attributes.timing(element);
    row.texID = attributes.text(element, "texID");
    row.startAngle = attributes.number(element, "startAngle");
    return row;
}
