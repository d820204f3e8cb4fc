#pragma once
// The check made before the application is built: is the graphics runtime new enough? The version
// is derived from the file versions of the runtime's system files through a fixed table of known
// versions. The files' versions come from a provider: on this platform the provider answers from
// whether an OpenGL 3.3 core context can be made (see openGLFileVersions).
#include <cstdint>
#include <functional>
#include <string>

// A file version: major << 48 | minor << 32 | build << 16 | revision.
using FileVersion = std::uint64_t;

constexpr FileVersion makeFileVersion(unsigned major, unsigned minor, unsigned build, unsigned revision)
{
    return FileVersion(major) << 48 | FileVersion(minor) << 32 | FileVersion(build) << 16 | FileVersion(revision);
}

// Answers a system file's version (names such as "\ddraw.dll"); false when the file has no
// readable version.
using FileVersionProvider = std::function<bool(const std::string& file, FileVersion& version)>;

// -1, 0 or 1, comparing the versions as unsigned numbers.
int CompareFileVersions(FileVersion first, FileVersion second);

// The table: the version found as major, minor and a letter (' ' for none). Returns 0.
int GetDirectXVersionFromFiles(const FileVersionProvider& files, int& major, int& minor, char& letter);

// The version number major << 16 | minor << 8 | letter number ('a' = 1 ... 'z' = 26, ' ' = 0) and,
// when text is given, its text form ("8.1a", "9.0") cut to textLength - 1 characters. Returns 0.
int GetDirectXVersion(const FileVersionProvider& files, std::uint32_t& number, char* text, int textLength);

// True for version 8.0 or later. Otherwise shows the error box (caption "OpenGL Version:",
// "Required OpenGL 3.3 or later") and returns false.
bool CheckDirectXVersion(const FileVersionProvider& files);

// This platform's provider: when an OpenGL 3.3 core context can be made, "\d3d9.dll" has a version
// (9.0) and nothing else does; when not, no file has one.
FileVersionProvider openGLFileVersions();
