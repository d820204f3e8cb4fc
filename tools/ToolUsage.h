#pragma once
// "--help" (or "-h") anywhere on a tool's command line prints its usage on standard output and
// does nothing else: no argument is ever taken for a file or folder to write.
#include <cstdio>
#include <cstring>

inline bool answeredHelp(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
    return false;
}
