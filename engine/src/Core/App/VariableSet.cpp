/*
 * Keeps typed values by name in one ordered map. The typed getters share one template that inserts
 * a default for an absent name and then extracts the exact kind, so a read can grow the map. The
 * setters overwrite the entry whatever kind it held. Widgets are stored as a pointer with a weak
 * life link, which is checked at each read.
 */
#include "Core/App/VariableSet.h"

#include "GUI/Widget.h"

bool VariableSet::findName(const std::string& name) const
{
    return entries.find(name) != entries.end();
}

void VariableSet::eraseName(const std::string& name)
{
    entries.erase(name);
}

void VariableSet::reset()
{
    entries.clear();
}

template <typename T>
T VariableSet::get(const std::string& name, const T& missing)
{
    auto found = entries.find(name);
    // Both paths end on a valid entry. On an empty set, getInt("x") stores the int 0 and returns
    // it; a getFloat("x") after that throws, since the entry is now an int.
    if (found == entries.end())
        found = entries.emplace(name, Value(missing)).first;
    return boost::get<T>(found->second); // throws boost::bad_get for another kind
}

bool VariableSet::getBool(const std::string& name) { return get<bool>(name, false); }
int VariableSet::getInt(const std::string& name) { return get<int>(name, 0); }
float VariableSet::getFloat(const std::string& name) { return get<float>(name, 0.0f); }
std::string VariableSet::getString(const std::string& name) { return get<std::string>(name, std::string()); }
Color VariableSet::getColor(const std::string& name) { return get<Color>(name, Color()); }
IPoint VariableSet::getPoint(const std::string& name) { return get<IPoint>(name, IPoint()); }
math::Vector3 VariableSet::getVector3(const std::string& name) { return get<math::Vector3>(name, math::Vector3()); }
GUI::Widget* VariableSet::getWidget(const std::string& name)
{
    const WidgetLink link = get<WidgetLink>(name, WidgetLink());
    // A default link has an empty weak_ptr, which counts as expired, so a name that was missing
    // gives null too.
    return link.life.expired() ? nullptr : link.widget;
}

void VariableSet::setBool(const std::string& name, bool value) { entries[name] = value; }
void VariableSet::setInt(const std::string& name, int value) { entries[name] = value; }
void VariableSet::setFloat(const std::string& name, float value) { entries[name] = value; }
void VariableSet::setString(const std::string& name, const std::string& value) { entries[name] = value; }
void VariableSet::setColor(const std::string& name, const Color& value) { entries[name] = value; }
void VariableSet::setPoint(const std::string& name, const IPoint& value) { entries[name] = value; }
void VariableSet::setFPoint(const std::string& name, const FPoint& value) { entries[name] = value; }
void VariableSet::setVector3(const std::string& name, const math::Vector3& value) { entries[name] = value; }
void VariableSet::setWidget(const std::string& name, GUI::Widget* value)
{
    // Null is stored as an empty link, so the name exists afterwards and keeps the widget kind.
    entries[name] = value ? WidgetLink {value, value->lifeLink()} : WidgetLink();
}
