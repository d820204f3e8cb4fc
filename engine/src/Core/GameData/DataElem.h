#pragma once
// One typed value of a game variable, as it lives in memory and in the saved game's "DataElem"
// elements. Every value carries all fields; only those of its type mean something, so changing the
// type of a variable never loses the other fields (the saved-game format relies on this only for
// arrays, whose existing elements stay in front when more are read).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "math/IPoint.h"
#include "math/IRect.h"

class TiXmlElement;

class DataElem
{
public:
    // The stored type codes; the numbers are part of the value's identity, keep them.
    enum Type : int32_t
    {
        None = 0,
        Int = 1,
        Float = 2,
        String = 3,
        Bool = 4,
        Point = 5,
        Rect = 6,
        Array = 7,
    };

    DataElem() = default;

    Type getType() const { return type; }

    // Setters write the type and their own field; the other fields stay as they were.
    void setInt(int value);
    void setFloat(float value);
    void setBool(bool value);
    void setString(const std::string& value);
    void setPoint(const IPoint& value);
    void setRect(const IRect& value);
    // Makes the value an array (keeping its elements) without adding one.
    void makeArray() { type = Array; }

    // Getters read their own field whatever the stored type is: the int, the float and the bool
    // share one 32-bit slot, so an int read as a float gives the reinterpreted bits.
    int getInt() const;
    float getFloat() const;
    bool getBool() const;
    const std::string& getString() const { return text; }
    const IPoint& getPoint() const { return point; }
    const IRect& getRect() const { return rect; }
    const std::vector<DataElem>& getElements() const { return elements; }
    std::vector<DataElem>& getElements() { return elements; }

    // Makes the value an array and appends an empty (type none) value, which is returned.
    DataElem& appendElement();

    // The XML form: attribute "type" and the type's attributes; arrays as child "DataElem" elements.
    void readXml(const TiXmlElement* element);
    void writeXml(TiXmlElement* element) const;

    // "%g" text of a float (six significant digits), independent of the process locale.
    static std::string formatFloat(float value);

private:
    Type type = None;
    uint32_t number = 0;  // the int, the float's bits or the bool in the low byte
    std::string text;
    IPoint point;
    IRect rect;
    std::vector<DataElem> elements;
};

// Variables by name, in byte-wise name order (the order they are saved in).
using DataElemMap = std::map<std::string, DataElem>;
