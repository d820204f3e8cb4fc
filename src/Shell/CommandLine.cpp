/*
 * Splits the start-up arguments into a list and a joined text, and reads the mode and the
 * screensaver scene from them.
 */
#include "Shell/CommandLine.h"

CommandLine CommandLine::fromArguments(int argc, const char* const* argv)
{
    CommandLine line;
    for (int i = 0; i < argc; ++i) {
        line.arguments.emplace_back(argv[i] ? argv[i] : "");
        if (i == 0)
            continue;
        // The space goes between arguments only: "game", "--mode=a", "b" give "--mode=a b", from
        // which commandLineMode() returns "a b".
        if (i > 1)
            line.text += ' ';
        line.text += line.arguments.back();
    }
    return line;
}

std::string commandLineMode(const std::string& text)
{
    static const std::string prefix = "--mode=";
    return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : std::string();
}

std::string screensaverScene(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2)
        return "";
    if (arguments[1] == "/screensaver_hall")
        return "hall";
    if (arguments[1] == "/screensaver_garden")
        return "garden";
    return "";
}
