/*
 * Turns a picture's base name into the name of an existing file and makes a file's bytes available
 * in memory. FindTextureFile settles name and kind; ImageFileData then opens such a name, either
 * as a view of pack memory or as a buffer of its own read from disk. Callers use data() and size()
 * the same way in both cases, but a view is borrowed and relies on the pack's memory staying in
 * place.
 */
#include "Render/Images/ImageFile.h"

#include "Core/Files/FileUtils.h"
#include "Core/Files/PackManager.h"
#include "Core/Util/StringUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace Render {

// The extension asked for has no influence: "a/b.png" becomes "a/b", and an existing "a/b.dds" is
// chosen before "a/b.png".
int FindTextureFile(std::string& base, std::string& alphaPath)
{
    base = removeExtension(base);
    struct Candidate
    {
        const char* suffix;
        int kind;
        const char* alphaSuffix;
    };
    // The order is the priority, since the first existing file wins. A null alphaSuffix marks a
    // form without a companion.
    static const Candidate kCandidates[] = {
        {".dds", TextureFileDds, nullptr},     {"_pb.jpg", TextureFileJpeg, "_pa.jpg"},
        {"_b.jpg", TextureFileJpeg, nullptr},  {".jpg", TextureFileJpeg, nullptr},
        {"_tb.jpg", TextureFileJpeg, "_ta.jpg"}, {".png", TextureFilePng, nullptr},
        {".tga", TextureFileTga, nullptr},
    };
    for (const Candidate& candidate : kCandidates) {
        const std::string file = base + candidate.suffix;
        if (!Core::fileExists(file))
            continue;
        // A "_pb.jpg" or "_tb.jpg" whose companion is absent still counts as found; the empty
        // alphaPath makes ImageBuffer::Load decode it as a plain JPEG.
        alphaPath.clear();
        if (candidate.alphaSuffix != nullptr) {
            const std::string alpha = base + candidate.alphaSuffix;
            if (Core::fileExists(alpha))
                alphaPath = alpha;
        }
        base = file;
        return candidate.kind;
    }
    return TextureFileNone;
}

bool ImageFileData::openPackedOrDisk(const std::string& path, std::size_t limit)
{
    Core::PackManager& packs = Core::PackManager::instance();
    if (packs.isReady()) {
        Core::PackedView view = packs.lookup(path);
        if (view) {
            // The limit is not applied to a packed entry: the view covers all of it.
            bytes = view.data;
            byteCount = view.size;
            packed = true;
            return true;
        }
    }
    std::FILE* file = Core::openLocalisedFile(path, "rb");
    return file != nullptr && readDisk(file, limit);
}

bool ImageFileData::openDisk(const std::string& path, std::size_t limit)
{
    std::FILE* file = Core::openDiskFile(path, "rb");
    return file != nullptr && readDisk(file, limit);
}

// Reads up to limit bytes and closes the file. Folders and files far larger than any picture the
// image buffer can hold count as unreadable.
bool ImageFileData::readDisk(std::FILE* file, std::size_t limit)
{
    // Examines the open handle rather than the path, so the file checked is the file read. Each
    // way out of this method closes it.
    struct stat info;
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestImageFile) {
        std::fclose(file);
        return false;
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    // With a limit of 65536 a file of 200000 bytes gives 65536 bytes and sets cut.
    const std::size_t wanted = std::min(static_cast<std::size_t>(length), limit);
    owned.resize(wanted);
    const std::size_t got = wanted == 0 ? 0 : std::fread(owned.data(), 1, wanted, file);
    std::fclose(file);
    // A short read shrinks the buffer to what arrived and also sets cut below. An empty file
    // succeeds with size 0.
    owned.resize(got);
    bytes = owned.data();
    byteCount = got;
    packed = false;
    cut = got < static_cast<std::size_t>(length);
    return true;
}

} // namespace Render
