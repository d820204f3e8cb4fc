#pragma once
// The developer's memory lines. A stand-in until the characters' developer overlay arrives: the
// process's resident memory and the textures' memory, in K, then the given text.
#include <string>

void ShowMemoryUsage(const std::string& text);
