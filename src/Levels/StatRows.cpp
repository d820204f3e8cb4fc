#include "Levels/StatRows.h"

StatRuleRow StatRuleRow::read(StatAttributes::Node* element, StatAttributes& attributes)
{
    StatRuleRow row;
    row.pause = attributes.number(element, "pause");
    row.pauseRelax = attributes.number(element, "pauseRelax");
    row.pos = attributes.point(element);
    row.timeScale = attributes.number(element, "timeScale", 1.0f);
    row.name = attributes.text(element, "name");
    row.needPlaySound = attributes.flag(element, "needPlaySound");
    row.fromLeftToRight = attributes.flag(element, "fromLeftToRight");
    return row;
}

StatPlusRow StatPlusRow::read(StatAttributes::Node* element, StatAttributes& attributes)
{
    StatPlusRow row;
    row.pause = attributes.number(element, "pause");
    row.pauseRelax = attributes.number(element, "pauseRelax");
    row.pos = attributes.point(element);
    row.timeScale = attributes.number(element, "timeScale", 1.0f);
    return row;
}

StatCircleRow StatCircleRow::read(StatAttributes::Node* element, StatAttributes& attributes)
{
    StatCircleRow row;
    row.pause = attributes.number(element, "pause");
    row.pauseRelax = attributes.number(element, "pauseRelax");
    row.pos = attributes.point(element);
    row.timeScale = attributes.number(element, "timeScale", 1.0f);
    row.texID = attributes.text(element, "texID");
    row.startAngle = attributes.number(element, "startAngle");
    return row;
}
