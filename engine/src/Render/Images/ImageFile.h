#pragma once
// Finding a picture's file by base name, and getting its bytes for a decoder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Render {

// File forms of pictures, as FindTextureFile reports them.
enum TextureFileKind : int
{
    TextureFileNone = 0,
    TextureFilePng = 1,
    TextureFileJpeg = 2,
    TextureFileTga = 3,
    TextureFileDds = 5
};

// Looks for the picture of base (its extension is ignored) in the fixed order of forms: .dds,
// _pb.jpg (with _pa.jpg alpha), _b.jpg, .jpg, _tb.jpg (with _ta.jpg alpha), .png, .tga, in the packs
// or on disk. On success base becomes the file found and the kind is returned; alphaPath is the
// alpha companion of a JPEG pair, else empty. Without a file: TextureFileNone, base stripped of its
// extension, alphaPath untouched.
int FindTextureFile(std::string& base, std::string& alphaPath);

// The bytes of one picture file: a view into a tar pack (no copy) or a disk file read into memory.
class ImageFileData
{
public:
    // Packs first, then the disk; the language folder's copy first in both.
    bool openPackedOrDisk(const std::string& path, std::size_t limit = SIZE_MAX);
    // The disk only, at the plain path.
    bool openDisk(const std::string& path, std::size_t limit = SIZE_MAX);

    const std::uint8_t* data() const { return bytes; }
    std::size_t size() const { return byteCount; }
    bool fromPack() const { return packed; }
    // A limit cut the file short: more bytes follow on disk.
    bool truncated() const { return cut; }

private:
    bool readDisk(std::FILE* file, std::size_t limit);

    const std::uint8_t* bytes = nullptr;
    std::size_t byteCount = 0;
    bool packed = false;
    bool cut = false;
    std::vector<std::uint8_t> owned;
};

// Disk files beyond this size are not read: no picture the image buffer can hold is that large.
constexpr long long kLargestImageFile = 256ll * 1024 * 1024;

// Bytes read for measuring a picture: its header is in the first ones.
constexpr std::size_t kImageHeaderBytes = 64 * 1024;

} // namespace Render
