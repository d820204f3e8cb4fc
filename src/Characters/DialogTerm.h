#pragma once
// One condition of a dialogue option on the hall's purchases: the purchase kind named nameObject is
// bought (isExist) or is not.
#include <string>

struct DialogTerm
{
    std::string nameObject;
    bool isExist = false;
};
