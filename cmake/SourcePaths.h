// The source tree's folders, defined in the build folder's SourcePaths.cpp (cmake/SourcePaths.cmake).
#pragma once

namespace qd_source_paths {
extern const char dataDir[];
extern const char testsDir[];
}
