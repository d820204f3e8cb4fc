#pragma once
// Reads of value sets that never throw out of an update: a value stored with another kind than the
// one asked for is logged once per name and reads as 0 (an empty text, the point (0, 0)); a missing
// one reads the same way without a log line. The level's balance values ("GetISpyParameters") are
// read from a copy of the game state's set, so reading never adds names to it.
#include "Core/App/VariableSet.h"

#include <string>

int readInt(const VariableSet& set, const std::string& name);
float readFloat(const VariableSet& set, const std::string& name);
std::string readString(const VariableSet& set, const std::string& name);
IPoint readPoint(const VariableSet& set, const std::string& name);

int levelParameterInt(const std::string& key);
float levelParameterFloat(const std::string& key);

// Adds to an int statistic of the table "HO" (an unreadable value counts as 0); only while the
// global bool "IsSaveStat" is on.
void addToLevelStat(const std::string& key, int amount);
