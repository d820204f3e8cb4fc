#pragma once
// The program's arguments as the start-up reads them: the whole text after the program name (the
// command-line mode "--mode=...") and the argument list (the screensaver switches).
#include <string>
#include <vector>

struct CommandLine
{
    std::vector<std::string> arguments; // with the program name first
    std::string text;                   // the arguments after the program name, joined by spaces

    static CommandLine fromArguments(int argc, const char* const* argv);
};

// The rest of the text when the whole text begins with "--mode=", else "".
std::string commandLineMode(const std::string& text);

// "hall" or "garden" when the first argument after the program name is exactly
// "/screensaver_hall" or "/screensaver_garden"; "" otherwise.
std::string screensaverScene(const std::vector<std::string>& arguments);
