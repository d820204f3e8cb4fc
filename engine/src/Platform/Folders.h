#pragma once
// The user's folders and the operating system's name. The user folder keeps saved games, the log
// and crash reports: $XDG_DATA_HOME (default ~/.local/share) + "Quorvel Entertainment/Quillmere
// Dunmarrow/". Registry values live under $XDG_CONFIG_HOME (default ~/.config) with the same two
// folder names. Folders are created with the default permissions.
#include <string>

namespace Platform {

// $XDG_DATA_HOME (default ~/.local/share) with a trailing "/", not created here: the stand-in for
// both the all-users and the roaming application-data folders.
std::string dataHomeFolder();

// The company and game folder names, "Quorvel Entertainment/Quillmere Dunmarrow/".
std::string applicationSubfolder();

// The user folder with a trailing "/", created when missing (a failure is logged; the path is still
// returned, so later writes fail and are reported where they happen).
std::string userDataFolder();

// The folder of the registry-values file, with a trailing "/", created when missing.
std::string registryFolder();

// The system's name, release and version, e.g. "Linux 6.1.0-18-amd64 #1 SMP ..." (uname).
std::string operatingSystemDescription();

} // namespace Platform
