/*
 * Decodes PNG data held in memory through libpng into 32-bit pixels, bottom row first. decodePng
 * checks the signature, then either reads the size straight from the header bytes or lets
 * runPngDecoder do the full work. libpng pulls its input through readPngBytes from a PngSource,
 * which also carries the error text back out. Errors jump to runPngDecoder, which frees libpng's
 * structures before it returns.
 */
#include "Render/Images/Loaders/PngLoader.h"

#include "Core/Util/Log.h"
#include "Render/Images/ImageFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace Render {

namespace {

constexpr std::size_t kSignatureBytes = 8;

// The state libpng's callbacks see. Plain data only: the decoding function longjmps over it.
struct PngSource
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
    char message[200];
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message)
{
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    // Longer messages are cut to fit. The copy is needed because the text must outlive libpng's
    // structures.
    std::snprintf(source->message, sizeof source->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep out, std::size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // position never passes size, so the subtraction cannot wrap, whereas position + count could
    // for a huge count.
    if (count > source->size - source->position)
        png_error(png, "The file ends inside the picture");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The size from the IHDR chunk, which must follow the signature: measuring reads nothing else.
bool readPngHeader(const std::uint8_t* data, std::size_t size, DecodedImage& image, std::string& error)
{
    // 24 bytes are the signature (8), the chunk's length (4) and name (4), then width and height
    // (4 each). The name is therefore at 12 and the sides at 16 and 20.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        error = "Error while reading texture info.";
        return false;
    }
    image.width = bigEndian32(data + 16);
    image.height = bigEndian32(data + 20);
    image.hasAlpha = true;
    return true;
}

// Every PNG becomes 8-bit blue, green, red, alpha.
void setUpTransformations(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Transparency kept in a separate chunk, as palette pictures have it, becomes a real alpha
    // channel. The filler further down must then be left out, as it is for files with alpha of
    // their own; other pictures get 255.
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);

    double fileGamma = 0.0;
    // A file without a gamma value is taken as 0.45455. Times the 2.2 below that is about 1, so
    // its colours stay practically unchanged.
    if (!png_get_gAMA(png, info, &fileGamma))
        fileGamma = 0.45455;
    png_set_gamma(png, 2.2, fileGamma);
}

// The libpng part. Only plain data lives in this frame, because errors longjmp out of it.
// Returns null on success, else the log reason; libpng's own message is in source->message.
const char* runPngDecoder(PngSource* source, std::uint8_t* pixels, std::size_t capacity, DecodedImage* image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, source, onPngError, onPngWarning);
    if (png == nullptr)
        return "Error while allocating memory for reading data.";
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return "Error while reading texture info.";
    }
    // Needs both structures to exist, because its branch frees them; the failures above return by
    // themselves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return "";
    }
    png_set_read_fn(png, source, readPngBytes);
    // decodePng has already checked these bytes and the source starts behind them, so libpng must
    // be told not to expect them.
    png_set_sig_bytes(png, static_cast<int>(kSignatureBytes));
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Counts 4 bytes per pixel whatever the file holds, since that is what the transformations
    // produce.
    if (rowBytes * height > capacity) {
        png_destroy_read_struct(&png, &info, nullptr);
        return tooLargeMessage();
    }
    setUpTransformations(png, info);
    // Must come before png_read_update_info. It returns 7 for an interlaced picture and 1 for
    // others.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The capacity check and the row addresses below both assume rowBytes; a longer row would run
    // into its neighbour or past the area.
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "Unexpected row size after the transformations");

    // File row k (k = 0 at the top) lands on buffer row height - 1 - k. Interlaced pictures pass
    // over the same rows several times, each pass adding its pixels.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 k = 0; k < height; ++k)
            png_read_row(png, pixels + (height - 1 - k) * rowBytes, nullptr);

    png_destroy_read_struct(&png, &info, nullptr);
    image->width = width;
    image->height = height;
    return nullptr;
}

} // namespace

bool decodePng(const std::uint8_t* data, std::size_t size, DecodeTarget target, DecodedImage& image,
               std::string& error)
{
    if (data == nullptr || size < kSignatureBytes || png_sig_cmp(data, 0, kSignatureBytes) != 0) {
        error = "Error while checking signature.";
        return false;
    }
    image = DecodedImage{};
    if (target.pixels == nullptr)
        return readPngHeader(data, size, image, error);

    PngSource source{data, size, kSignatureBytes, {0}};
    DecodedImage decoded;
    if (const char* reason = runPngDecoder(&source, target.pixels, target.capacity, &decoded)) {
        // An empty reason means libpng reported the error, and its text is in source.
        error = *reason ? std::string(reason) : "Error while reading data: " + std::string(source.message) + ".";
        return false;
    }
    image = decoded;
    image.bytesPerPixel = 4;
    image.pixelType = 1;
    image.hasAlpha = true;
    return true;
}

void LoadPng(ImageBuffer* record, const std::string& path, ImageInfo* info)
{
    ImageFileData file;
    // Measuring needs the signature and the IHDR chunk only.
    if (!file.openPackedOrDisk(path, info ? 64 : SIZE_MAX)) {
        logError("Can't load texture " + path + ". Failed to open the file.");
        return;
    }
    // decodeFileInto measures or decodes depending on info, and logs the reason when decodePng
    // fails.
    decodeFileInto(file.data(), file.size(), decodePng, record, path, info);
}

} // namespace Render
