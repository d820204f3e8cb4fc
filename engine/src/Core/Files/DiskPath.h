#pragma once
// The one door from a data path to the disk. Data paths are written the Windows way: backslashes and
// names whose letter case need not match the files. Every disk access of the engine passes its path
// through resolveDiskPath first.
#include <string>

namespace Core {

// Backslashes become slashes. When the result does not exist on disk, each component is matched
// against its folder's listing without regard to letter case (listings are cached and re-read when
// the folder changes). A match is logged once per requested path; without one, the path comes back
// with only its slashes changed, so it can still name a file about to be created.
std::string resolveDiskPath(const std::string& path);

// Forgets the cached folder listings and which fallbacks were logged (tests).
void clearDiskPathCache();

} // namespace Core
