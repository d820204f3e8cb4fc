#pragma once
// One editable value of the level editors: an attribute name, its type, its text and whether the
// game could load it (checkState 0 invalid, 1 doubtful, 2 valid). Only "float", "int",
// "texture", "effect" and "sound" are checked; any other type is always valid.
//
// From XML (an "item" of a "Type" or "TypeDefault" of "ISpySettings.xml"): "name", "type",
// "value" (the default; "optionality_" means no default and the value may stay empty) and
// "selectable".
#include <functional>
#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
}

class AttributeDesc
{
public:
    explicit AttributeDesc(rapidxml::xml_node<char>* item);
    AttributeDesc(const std::string& name, const std::string& type, const std::string& value);

    int check();
    bool setValue(const std::string& text);

    std::string name;
    std::string type;
    std::string value;
    std::string selectable;
    int checkState = 2;
    bool optional = false;
};

// Digits, the first character may be "-"; the empty text passes.
bool isIntegerText(const std::string& text);
// Digits and at most one ".", the first character may be "-"; the empty text passes.
bool isFloatText(const std::string& text);

// Where a "texture" value is looked for: the field's texture lookup (installed by the field while
// it exists; without a field no id is a level texture), then a picture folder + value + ".png" on
// disk: the field's level texture folder (a folder of its own while there is no field).
std::function<bool(const std::string&)>& levelTextureLookup();
std::string& levelTextureFolder();
