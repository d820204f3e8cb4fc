#pragma once
// Reading the demo data's files in tests: a file's path and text, and the first group of every
// match of a pattern in a text (for listing the pictures, samples or controls a file names).
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

inline std::string demoPath(const std::string& name)
{
    return (std::filesystem::path(QD_TEST_DATA_DIR) / name).string();
}

inline std::string demoText(const std::string& name)
{
    std::ifstream in(demoPath(name));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::set<std::string> matches(const std::string& text, const std::string& pattern)
{
    std::set<std::string> found;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1]);
    return found;
}
