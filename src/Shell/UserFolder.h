#pragma once
// The player's data folder (saved game, log, crash reports) and the build's distributor, which
// chooses between the normal folder and the survey build's own.
#include <string>

// The build's distributor ("bversion" of the settings; "quorvel" unless the settings say otherwise).
std::string& distributorText();

// The user folder as the start-up computed it (ending in "/"); empty before that.
std::string& userDataFolderText();

// $XDG_DATA_HOME + "Quorvel Entertainment/Quillmere Dunmarrow/", or "... Quillmere Dunmarrow
// Survey/" when the distributor is exactly "olvo". Not created here.
std::string GetUserDataFolder();
