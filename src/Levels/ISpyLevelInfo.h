#pragma once
// One level of the level catalogue: its file, its customer count, the dialogues around it, its
// ambient sounds and its music. The catalogue itself ("Levels.xml") is read by the level list.
#include <string>

struct ISpyLevelInfo
{
    std::string id;
    std::string file;
    std::string group;
    std::string resourceGroup;
    int count = 0;
    int customer = -1;
    std::string dialog;
    std::string dialog2;
    std::string soundFile;
    std::string music;
};
