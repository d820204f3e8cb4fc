#pragma once
// The objects and groups the player was recently asked for in a level. A stand-in until the level
// history arrives: it keeps the records of this run, never reads or writes a file.
#include <string>
#include <vector>

class ISpyLevelHistory
{
public:
    void addPurchase(const std::string& objectId) { purchases.push_back(objectId); }
    void addGroup(const std::string& groupName) { groups.push_back(groupName); }

    const std::vector<std::string>& getPurchases() const { return purchases; }
    const std::vector<std::string>& getGroups() const { return groups; }

private:
    std::vector<std::string> purchases;
    std::vector<std::string> groups;
};
