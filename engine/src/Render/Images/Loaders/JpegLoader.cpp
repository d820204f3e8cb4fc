/*
 * Decodes JPEG data through libjpeg and merges a colour and an alpha file into one picture. The
 * public loaders take the scratch lock, then go through decodeJpegFile and decodeJpeg to
 * runJpegDecoder, where the libjpeg calls are made. Errors inside libjpeg jump back to
 * runJpegDecoder, which frees the decoder and returns a reason; the layers above turn that into a
 * false result, a log line and a cleared record. Measuring takes the same path with an empty
 * target and stops after the header.
 */
#include "Render/Images/Loaders/JpegLoader.h"

#include "Core/Util/Log.h"
#include "Render/Images/ImageFile.h"
#include "Render/Images/ImageScratch.h"

#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace Render {

namespace {

const char* const kLoadErrorTitle = "File loading error";

// libjpeg's error manager, extended with the way back. Plain data: errors longjmp over it.
struct JpegErrors
{
    // Must stay the first member: libjpeg only knows a pointer to this manager, and onJpegError
    // casts it back to the whole JpegErrors.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's own handler, which would end the process. It must not return,
// because libjpeg cannot go on after an error. The text is formatted before the jump, since the
// decoder is destroyed right after it.
[[noreturn]] void onJpegError(j_common_ptr decoder)
{
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    decoder->err->format_message(decoder, errors->message);
    std::longjmp(errors->back, 1);
}

// Warnings are ignored, except a file that ends inside the picture: that one is damaged.
void onJpegMessage(j_common_ptr decoder, int level)
{
    // Negative levels are warnings, the others trace messages. Left alone, libjpeg would fill in
    // the rest of a cut-off picture and report success.
    if (level < 0 && decoder->err->msg_code == JWRN_JPEG_EOF)
        onJpegError(decoder);
}

J_COLOR_SPACE outputSpace(J_COLOR_SPACE fileSpace, JpegOutput output)
{
    // libjpeg does not convert four-component files to RGB, so they are requested as CMYK; for the
    // Bgra outputs cmykToBgra finishes the work.
    const bool grey = fileSpace == JCS_GRAYSCALE;
    const bool fourComponents = fileSpace == JCS_CMYK || fileSpace == JCS_YCCK;
    switch (output) {
    case JpegOutput::Gray:
        return JCS_GRAYSCALE;
    case JpegOutput::Bgra:
        return grey ? JCS_GRAYSCALE : fourComponents ? JCS_CMYK : JCS_EXT_BGRA;
    case JpegOutput::BgraAlways:
        return fourComponents ? JCS_CMYK : JCS_EXT_BGRA;
    case JpegOutput::AsDecoded:
    default:
        return grey ? JCS_GRAYSCALE : fourComponents ? JCS_CMYK : JCS_RGB;
    }
}

// Four-component files are printing colours: turned into blue, green, red, 255 in place.
// Adobe's files store the components inverted.
void cmykToBgra(std::uint8_t* pixels, std::size_t count, bool inverted)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = pixels + i * 4;
        // All four components are read before any is written, because the result replaces them in
        // place.
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
            c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
        }
        // Here 255 means no ink, so each colour is its own value dimmed by black. Plain CMYK 0,
        // 255, 255, 0 turns into 255, 0, 0, 255 above and ends as blue 0, green 0, red 255.
        p[0] = static_cast<std::uint8_t>(y * k / 255);
        p[1] = static_cast<std::uint8_t>(m * k / 255);
        p[2] = static_cast<std::uint8_t>(c * k / 255);
        p[3] = 255;
    }
}

// The libjpeg part. Only plain data in this frame, because errors longjmp out of it.
// Returns null on success, else a reason (empty: libjpeg's message is in errors->message).
const char* runJpegDecoder(const std::uint8_t* data, std::size_t size, DecodeTarget target, JpegOutput output,
                           JpegErrors* errors, DecodedImage* image)
{
    jpeg_decompress_struct decoder;
    // jpeg_std_error fills in the whole manager, so the two handlers have to be set after it.
    decoder.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = onJpegError;
    errors->manager.emit_message = onJpegMessage;
    // Has to be set before the first libjpeg call that can fail, or onJpegError would jump to an
    // unset place. After such a jump the decoder is still open and is freed here.
    if (setjmp(errors->back)) {
        jpeg_destroy_decompress(&decoder);
        return "";
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, data, static_cast<unsigned long>(size));
    jpeg_read_header(&decoder, TRUE);

    if (target.pixels == nullptr) {
        image->width = decoder.image_width;
        image->height = decoder.image_height;
        jpeg_destroy_decompress(&decoder);
        return nullptr;
    }

    decoder.out_color_space = outputSpace(decoder.jpeg_color_space, output);
    // Works out the output size for the chosen colour space without starting to decode, so a
    // picture that is too large is refused before a pixel is written. At 1024 x 768 with 4
    // components a row is 4096 bytes and the picture 3145728.
    jpeg_calc_output_dimensions(&decoder);
    const std::size_t rowBytes = static_cast<std::size_t>(decoder.output_width) * decoder.output_components;
    if (rowBytes * decoder.output_height > target.capacity) {
        jpeg_destroy_decompress(&decoder);
        return tooLargeMessage();
    }
    jpeg_start_decompress(&decoder);
    const JDIMENSION height = decoder.output_height;
    // Scanline k (k = 0 at the top) lands on buffer row height - 1 - k.
    while (decoder.output_scanline < height) {
        JSAMPROW rows[8];
        // libjpeg may deliver fewer rows than requested, so each round starts again from its own
        // counter. With a height of 20, the round starting at scanline 16 asks for the last 4
        // rows.
        const JDIMENSION first = decoder.output_scanline;
        const JDIMENSION batch = std::min<JDIMENSION>(8, height - first);
        for (JDIMENSION i = 0; i < batch; ++i)
            rows[i] = target.pixels + (height - 1 - (first + i)) * rowBytes;
        jpeg_read_scanlines(&decoder, rows, batch);
    }
    jpeg_finish_decompress(&decoder);

    image->width = decoder.output_width;
    image->height = height;
    image->bytesPerPixel = decoder.output_components;
    const bool printingColours = decoder.out_color_space == JCS_CMYK;
    // Both layouts take 4 bytes per pixel, so the conversion needs no more room than was checked.
    // AsDecoded callers get the raw components.
    if (printingColours && output != JpegOutput::AsDecoded)
        cmykToBgra(target.pixels, static_cast<std::size_t>(decoder.output_width) * height, decoder.saw_Adobe_marker);
    jpeg_destroy_decompress(&decoder);
    return nullptr;
}

int pixelTypeForComponents(int components)
{
    return components == 4 ? 1 : components == 3 ? 2 : 6;
}

bool openJpegFile(ImageFileData& file, const std::string& path, bool headerOnly)
{
    return file.openPackedOrDisk(path, headerOnly ? kImageHeaderBytes : SIZE_MAX);
}

// Decodes one file into the scratch image area; the log reason on failure.
bool decodeJpegFile(const std::string& path, JpegOutput output, std::uint8_t* pixels, DecodedImage& image,
                    std::string& error)
{
    ImageFileData file;
    if (!openJpegFile(file, path, false)) {
        // With an empty reason logLoadError writes the path alone.
        error.clear();
        return false;
    }
    // Both scratch areas have the same size, so this capacity holds whichever one pixels points
    // to. The caller must hold the scratch lock.
    return decodeJpeg(file.data(), file.size(), DecodeTarget{pixels, scratchSize()}, output, image, error);
}

// Header only; a header beyond the first bytes read (large metadata) makes it read the whole file.
bool readJpegInfo(const std::string& path, ImageInfo& info)
{
    ImageFileData file;
    if (!openJpegFile(file, path, true))
        return false;
    DecodedImage image;
    std::string error;
    bool ok = decodeJpeg(file.data(), file.size(), DecodeTarget{}, JpegOutput::AsDecoded, image, error);
    // Only a cut-off read is worth repeating; the second attempt then decides the result. info is
    // written only on success.
    if (!ok && file.truncated()) {
        ImageFileData whole;
        ok = openJpegFile(whole, path, false) &&
             decodeJpeg(whole.data(), whole.size(), DecodeTarget{}, JpegOutput::AsDecoded, image, error);
    }
    if (ok)
        describeInfo(info, image);
    return ok;
}

void logLoadError(const std::string& path, const std::string& reason)
{
    logError(kLoadErrorTitle, reason.empty() ? path : path + ": " + reason);
}

} // namespace

bool decodeJpeg(const std::uint8_t* data, std::size_t size, DecodeTarget target, JpegOutput output,
                DecodedImage& image, std::string& error)
{
    image = DecodedImage{};
    if (data == nullptr || size == 0) {
        error = "The file is empty.";
        return false;
    }
    // Lives outside runJpegDecoder's frame, so the message is still there after the jump. The
    // strings stay in this frame too, where no jump can skip their destructors.
    JpegErrors errors{};
    DecodedImage decoded;
    if (const char* reason = runJpegDecoder(data, size, target, output, &errors, &decoded)) {
        error = *reason ? std::string(reason) : std::string(errors.message);
        return false;
    }
    image = decoded;
    if (target.pixels != nullptr) {
        if (output != JpegOutput::AsDecoded && image.bytesPerPixel == 4) {
            image.pixelType = 1;
        } else {
            image.pixelType = pixelTypeForComponents(image.bytesPerPixel);
        }
    }
    return true;
}

bool DecodeJpeg(ImageBuffer* record, const std::string& path, ImageInfo* info)
{
    if (info != nullptr)
        return readJpegInfo(path, *info);
    ImageScratchLock lock = lockImageScratch();
    DecodedImage image;
    std::string error;
    if (!decodeJpegFile(path, JpegOutput::AsDecoded, scratchImage(), image, error))
        return false;
    // Without a record the pixels are still decoded into the scratch area.
    if (record != nullptr)
        describeImage(*record, image);
    return true;
}

void LoadJpeg(ImageBuffer* record, const std::string& path, ImageInfo* info)
{
    if (info != nullptr) {
        if (!readJpegInfo(path, *info))
            logLoadError(path, "");
        return;
    }
    if (record == nullptr)
        return;
    ImageScratchLock lock = lockImageScratch();
    DecodedImage image;
    std::string error;
    if (!decodeJpegFile(path, JpegOutput::Bgra, scratchImage(), image, error)) {
        logLoadError(path, error);
        record->clearPicture();
        return;
    }
    describeImage(*record, image);
}

void LoadJpegWithAlpha(ImageBuffer* record, const std::string& colourPath, const std::string& alphaPath)
{
    if (record == nullptr)
        return;
    ImageScratchLock lock = lockImageScratch();
    DecodedImage colour;
    DecodedImage alpha;
    std::string error;
    // BgraAlways gives even a grey colour picture 4 bytes per pixel, which the merging loop below
    // relies on.
    if (!decodeJpegFile(colourPath, JpegOutput::BgraAlways, scratchImage(), colour, error)) {
        logLoadError(colourPath, error);
        record->clearPicture();
        return;
    }
    // The alpha picture goes to the second area as one grey byte per pixel, then into the colour.
    if (!decodeJpegFile(alphaPath, JpegOutput::Gray, scratchSecond(), alpha, error)) {
        logLoadError(alphaPath, error);
        record->clearPicture();
        return;
    }
    // The loop uses one index for both pictures, so equal pixel counts would not do: 2 x 8 and 4 x
    // 4 have to be told apart.
    if (alpha.width != colour.width || alpha.height != colour.height) {
        logLoadError(alphaPath, "The alpha picture's size differs from the colour picture's.");
        record->clearPicture();
        return;
    }
    std::uint8_t* pixels = scratchImage();
    const std::uint8_t* grey = scratchSecond();
    const std::size_t count = static_cast<std::size_t>(colour.width) * colour.height;
    // Both pictures were stored bottom row first, so index i is the same pixel in each. The grey
    // value of pixel 5 goes to byte 23.
    for (std::size_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = grey[i];
    colour.bytesPerPixel = 4;
    colour.pixelType = 1;
    colour.hasAlpha = true;
    describeImage(*record, colour);
}

} // namespace Render
