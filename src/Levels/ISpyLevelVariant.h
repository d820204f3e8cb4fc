#pragma once
// One level variant of "Levels.xml" ("Level" of "LevelVariant"): up to three levels played in
// turn, the collector level that follows them and the music of them all.
#include <map>
#include <string>

struct ISpyLevelVariant
{
    std::string first;
    std::string second;
    std::string third;
    // 1, plus one each for a second and a third level; the collector level does not count.
    int count = 1;
    std::string collector;
    std::string music = "ISpyTrack5";
};

// One estate stage's iteration list: level number → variant name.
using ISpyIterationList = std::map<int, std::string>;
