#pragma once
// A way on from a dialogue vertex: the position of the next vertex, in this tree or in the tree
// named by nameTree, drawn by weight among the options whose terms all hold.
#include <map>
#include <string>

#include "Characters/DialogTerm.h"

struct DialogOption
{
    int num = 0;
    int weight = 0;
    // Empty: the next vertex is in the same tree.
    std::string nameTree;
    // By purchase kind name; of several terms on one kind the first counts.
    std::map<std::string, DialogTerm> terms;
};
