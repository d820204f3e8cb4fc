#pragma once
// The image-size cache: width, height and alpha flag of every picture measured so far, kept in
// memory and stored between runs in "GfxFileInfo.xml", so that declaring textures at start-up opens
// no image files. Keys are paths compared byte by byte (case-sensitive); entries are never removed.
#include "Render/Images/ImageInfo.h"

#include <string>
#include <vector>

namespace Render {

constexpr const char* kGfxFileInfoFile = "GfxFileInfo.xml";

// The cached record of path; false when the path was never measured.
bool findImageInfo(const std::string& path, ImageInfo& info);
// Adds a record under info.name; a path already cached keeps its first record.
void storeImageInfo(const ImageInfo& info);
void clearImageInfoCache();
// Every record, in path order.
std::vector<ImageInfo> imageInfoCacheEntries();

// Empties the cache and fills it from the file (disk only, language folder first). A missing,
// empty or unreadable file leaves the cache empty.
void LoadGfxFileInfo(const std::string& file = kGfxFileInfoFile);
// Writes the cache to the file, replacing it (through a temporary file, so a failed write leaves
// the old cache intact). False, with a log line, when it cannot be written.
bool SaveGfxFileInfo(const std::string& file = kGfxFileInfoFile);

} // namespace Render
