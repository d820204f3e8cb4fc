#pragma once
// The developer's memory lines, drawn in the font "arial" (nothing without it): the program's
// working set ("Used memory: <MB> <KKK>K", the rest in K with three digits) and the video memory in
// use in MB, then the given text. The hidden-object screen and the butler's overlay show them in
// developer mode.
#include <string>

void ShowMemoryUsage(const std::string& text = std::string());
// "<MB> <KKK>K" for a working set of that many bytes: 1025 x 1024 bytes gives "1 001K".
std::string MemoryUsageText(unsigned long long bytes);
// The resident set of this process in bytes (/proc/self/statm); 0 when it cannot be read.
unsigned long long WorkingSetBytes();
