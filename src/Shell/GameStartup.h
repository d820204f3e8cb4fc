#pragma once
// The program's outermost sequence: one copy only, the settings, the player's folder with the saved
// game and the log, the settings as game variables, the screensaver switches, the graphics check,
// the application's start and main loop, and the shut-down in order.
#include <string>

struct CommandLine;
struct GameSettings;
class IGameInfo;
class MyApplication;
class StartupGameState;

// Names the sequence fixes.
extern const char* const kSingleInstanceName;
extern const char* const kWindowClassName;
extern const char* const kRegistryKey;

// Runs the game once; always 0.
int RunGame(const CommandLine& commandLine, StartupGameState& state);

// After the main loop: a running quest's flags are reset, the game is saved, the exit page opened
// when configured, and the engine shuts down.
void ShutDownGame(MyApplication& application, StartupGameState& state);

// A quest left running at exit is marked as shown and its started flag cleared, so that the next
// run does not resume it half-way; "QuestName" is emptied in every case.
void resetRunningQuest(StartupGameState& state);

// The settings as global game variables, in their order; the mode "particles" first forces the
// sprite-sheet variant off and the cache switch on.
void storeSettingsVariables(GameSettings& settings, const std::string& mode, IGameInfo& variables);

// "..\screenbranding" + "Russian" for the locale "Russian" (nothing for any other) + "\".
std::string screenbrandingPath(const std::string& locale);
