#pragma once
// What a script-facing operation does while the subsystem behind it is not in the game yet: one log
// line per operation, the first time it is used, so a script that calls it every frame does not
// flood the log. The operation then returns its neutral result.
#include <string>

void reportUnavailable(const std::string& operation);

// True the first time the key is asked for in the process: a report logged once per key.
bool firstTimeInProcess(const std::string& key);
// One log line per distinct text for the life of the process.
void logOnce(const std::string& text);
// Every key and text is new again (tests: each test starts as a fresh process would).
void forgetLoggedOnce();
