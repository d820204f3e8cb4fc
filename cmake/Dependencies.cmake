# Every third-party library comes from Debian's packages (scripts/setup-deps).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
find_package(Boost 1.74 REQUIRED COMPONENTS thread system filesystem date_time)

# Lua built as C++, so that Lua errors unwind C++ frames.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(OGG REQUIRED IMPORTED_TARGET ogg)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbis)
pkg_check_modules(THEORA REQUIRED IMPORTED_TARGET theoradec)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
find_package(JPEG REQUIRED)

# TinyXML 2.6 has no pkg-config file on Debian; it must be compiled with TIXML_USE_STL.
find_path(TINYXML_INCLUDE_DIR tinyxml.h REQUIRED)
find_library(TINYXML_LIBRARY tinyxml REQUIRED)
add_library(tinyxml_lib INTERFACE)
target_include_directories(tinyxml_lib INTERFACE ${TINYXML_INCLUDE_DIR})
target_link_libraries(tinyxml_lib INTERFACE ${TINYXML_LIBRARY})
target_compile_definitions(tinyxml_lib INTERFACE TIXML_USE_STL)

find_path(RAPIDXML_INCLUDE_DIR rapidxml.hpp PATH_SUFFIXES rapidxml REQUIRED)
