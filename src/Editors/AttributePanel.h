#pragma once
// The editor panel of one scene object: a row per attribute, a type list and an Apply button. A
// stand-in until the panel arrives: it keeps the object it shows and the messages it was given,
// takes no click and draws nothing.
#include "Core/App/Message.h"
#include "math/IPoint.h"

#include <string>
#include <vector>

class ISpyField;
class ISpyItem;

class AttributePanel
{
public:
    explicit AttributePanel(ISpyField* field) : field(field) {}

    // Fills the panel from the object; an empty type name means the object's own type.
    void setObject(ISpyItem* item, const std::string& typeName)
    {
        object = item;
        this->typeName = typeName;
    }
    bool MouseDown(const IPoint& point) { return false; }
    void MouseMove(const IPoint& point) {}
    void MouseUp(const IPoint& point) {}
    void DoubleClick(const IPoint& point) {}
    void Update(float dt) {}
    void AcceptMessage(const Message& message) { received.push_back(message.getPublisher()); }
    void Draw() {}

    ISpyItem* getObject() const { return object; }
    // The stand-in's own: the publishers of the messages it was given (tests).
    std::vector<std::string> received;

private:
    [[maybe_unused]] ISpyField* field;
    ISpyItem* object = nullptr;
    std::string typeName;
};
