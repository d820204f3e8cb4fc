#pragma once
// Named typed values that go with a message or a factory call: an ordered map from name to one of
// nine kinds. Reading a name as another kind than it holds throws boost::bad_get (scripts see a
// script error); nothing is changed by the failed read.
#include "math/Color.h"
#include "math/FPoint.h"
#include "math/IPoint.h"
#include "math/Vector3.h"

#include <boost/variant.hpp>

#include <map>
#include <memory>
#include <string>

namespace GUI {
class Widget;
}

class VariableSet
{
public:
    // A widget is held weakly: layers own their widgets, and a set kept by a script may outlive
    // one. A widget that is gone reads as null.
    struct WidgetLink
    {
        GUI::Widget* widget = nullptr;
        std::weak_ptr<void> life;
    };

    // The kinds in their fixed order (the order is the kind's index); the default is the bool false.
    using Value = boost::variant<bool, int, float, std::string, Color, IPoint, FPoint, math::Vector3, WidgetLink>;
    using Map = std::map<std::string, Value>;

    bool findName(const std::string& name) const;
    void eraseName(const std::string& name);
    void reset();

    // A missing name is first stored with the kind's default (false, 0, 0.0, "", Color(),
    // (0, 0), zero vector, null), so after a read the name exists.
    bool getBool(const std::string& name);
    int getInt(const std::string& name);
    float getFloat(const std::string& name);
    std::string getString(const std::string& name);
    Color getColor(const std::string& name);
    IPoint getPoint(const std::string& name);
    math::Vector3 getVector3(const std::string& name);
    GUI::Widget* getWidget(const std::string& name);

    // Store under the name with that kind, replacing a value of any kind.
    void setBool(const std::string& name, bool value);
    void setInt(const std::string& name, int value);
    void setFloat(const std::string& name, float value);
    void setString(const std::string& name, const std::string& value);
    void setColor(const std::string& name, const Color& value);
    void setPoint(const std::string& name, const IPoint& value);
    void setFPoint(const std::string& name, const FPoint& value);
    void setVector3(const std::string& name, const math::Vector3& value);
    void setWidget(const std::string& name, GUI::Widget* value);

    const Map& values() const { return entries; }

private:
    template <typename T>
    T get(const std::string& name, const T& missing);

    Map entries;
};
