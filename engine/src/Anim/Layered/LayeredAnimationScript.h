#pragma once
// The scene script of a layered animation ("mult.lua") and the calls the engine makes into it.
//
// The script runs on the main Lua state, so it reaches the scene's global table, the engine's
// classes and functions and the game's globals, but in an environment of its own: what it defines
// (its "AnimationInit", "AnimationReset" and "AnimationDo") stays there, and, as in the movie
// scenes' scripts, it sees no file or process functions (io, os, package, require, module, debug,
// dofile, loadfile, load, loadstring, getfenv, setfenv). A scene moves pictures; it needs none
// of those.
//
// Every failure is reported once through Lua::ReportError (a file that is missing or does not
// compile as "LUA: Compile error. File: " and its name, any other failure as "LUA Error calling
// [label]"; then the error and the stack) and answered false; the caller decides what stops.
#include <string>

class LayeredAnimationScript
{
public:
    LayeredAnimationScript() = default;
    ~LayeredAnimationScript();
    LayeredAnimationScript(const LayeredAnimationScript&) = delete;
    LayeredAnimationScript& operator=(const LayeredAnimationScript&) = delete;

    // Loads and runs the file in a new environment; false (reported) when it is missing, does not
    // compile or fails while running. label names the caller in the report.
    bool Run(const std::string& path, const std::string& label);
    // Calls the script's function of that name with no argument, or with dt when withTime.
    bool Call(const char* function, const std::string& label);
    bool Call(const char* function, const std::string& label, float dt);
    bool isLoaded() const { return environment != noReference; }

private:
    static constexpr int noReference = -2; // LUA_NOREF
    bool call(const char* function, const std::string& label, const float* dt);

    int environment = noReference;
};
