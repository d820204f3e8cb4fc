#pragma once
// Turns a level file's "picture" node into the scene-object class its "attributes"/"type" names.
// The table fixes the type names, their order and the class each stands for; a class registers
// its creator under its type name when it exists. Until then a row falls back to ISpyPurchase for
// a findable node, else ISpyItem. Rows for the hint pickups and the coin also name the field list
// their objects join, and clear the findable flag.
#include "SceneObjects/ISpyItem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SceneObjectFactory
{
public:
    using Creator = std::function<ISpyItem*(rapidxml::xml_node<char>* node, ISpyField* field)>;

    enum PickupList
    {
        NoList,
        TermoHintList,
        PhotoHintList,
        ShowHintList,
        CoinList,
    };

    struct Row
    {
        const char* type;      // null for the last row: anything else
        const char* className;
        PickupList list;
        bool createsNothing;
    };

    struct Made
    {
        std::unique_ptr<ISpyItem> item;
        bool findable = false;
        PickupList list = NoList;
    };

    // The rows in matching order; the last one matches every other type.
    static const std::vector<Row>& table();
    static const Row& rowFor(const std::string& type);
    // A node is findable when it has names ("text0"/"text1") or a non-empty "group".
    static bool isFindable(const rapidxml::xml_node<char>* node);
    // Makes objects of the type with creator, in place of its own class or the fallback.
    static void Register(const std::string& type, Creator creator);
    // Undoes Register: the type's own class again, or the fallback for a type without one.
    static void Unregister(const std::string& type);
    static bool isRegistered(const std::string& type);
    static Made Create(rapidxml::xml_node<char>* node, ISpyField* field);
};
