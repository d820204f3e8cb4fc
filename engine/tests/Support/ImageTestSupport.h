#pragma once
// Picture files made by the image tests themselves: PNG and JPEG through libpng and libjpeg, TGA and
// DDS written byte by byte. Pixel arrays are top row first, as the files store them.
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace imagetest {

using Bytes = std::vector<std::uint8_t>;

inline std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A PNG of the given libpng colour type and 8-bit depth; pixels hold channels per pixel, top row
// first. palette / transparency apply to PNG_COLOR_TYPE_PALETTE.
inline Bytes makePng(int width, int height, int colourType, const Bytes& pixels, const std::vector<png_color>& palette = {},
                     const Bytes& transparency = {}, bool interlaced = false)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Bytes out;
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("png write failed");
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()), nullptr);
    png_write_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels.data() + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Rewrites the IHDR size of a PNG (with a fresh chunk checksum).
inline Bytes withPngSize(Bytes png, std::uint32_t width, std::uint32_t height)
{
    auto put32 = [&png](std::size_t at, std::uint32_t v) {
        png[at] = v >> 24; png[at + 1] = v >> 16; png[at + 2] = v >> 8; png[at + 3] = v;
    };
    put32(16, width);
    put32(20, height);
    put32(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

// A JPEG of 1 or 3 components at the given quality; pixels top row first.
inline Bytes makeJpeg(int width, int height, int components, const Bytes& pixels, int quality = 100)
{
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = width;
    encoder.image_height = height;
    encoder.input_components = components;
    encoder.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + encoder.next_scanline * width * components);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The picture a plain libjpeg decode gives (top row first), as the reference of our decoder.
inline Bytes referenceJpegDecode(const Bytes& file, J_COLOR_SPACE space)
{
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    decoder.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, file.data(), file.size());
    jpeg_read_header(&decoder, TRUE);
    decoder.out_color_space = space;
    jpeg_start_decompress(&decoder);
    const std::size_t row = decoder.output_width * decoder.output_components;
    Bytes out(row * decoder.output_height);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW p = out.data() + decoder.output_scanline * row;
        jpeg_read_scanlines(&decoder, &p, 1);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return out;
}

// Overwrites the size in a JPEG's start-of-frame marker.
inline Bytes withJpegSize(Bytes jpeg, std::uint16_t width, std::uint16_t height)
{
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = height >> 8; jpeg[i + 6] = height & 0xFF;
            jpeg[i + 7] = width >> 8; jpeg[i + 8] = width & 0xFF;
            return jpeg;
        }
    }
    throw std::runtime_error("no SOF marker");
}

inline void put16(Bytes& b, std::size_t at, unsigned v) { b[at] = v & 0xFF; b[at + 1] = (v >> 8) & 0xFF; }
inline void put32le(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (8 * i)) & 0xFF;
}

// An 18-byte TGA header followed by body.
inline Bytes makeTga(int type, int width, int height, int bits, const Bytes& body, int descriptor = 0,
                     int mapType = 0, int mapLength = 0, int mapBits = 0, int idLength = 0)
{
    Bytes b(18, 0);
    b[0] = idLength;
    b[1] = mapType;
    b[2] = type;
    put16(b, 5, mapLength);
    b[7] = mapBits;
    put16(b, 12, width);
    put16(b, 14, height);
    b[16] = bits;
    b[17] = descriptor;
    b.insert(b.end(), idLength, 'i');
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A DDS header (signature included) followed by body.
inline Bytes makeDds(std::uint32_t width, std::uint32_t height, const char* fourCC, std::uint32_t linearSize,
                     std::uint32_t mipCount, const Bytes& body, std::uint32_t alphaMask = 0)
{
    Bytes b(128, 0);
    std::memcpy(b.data(), "DDS ", 4);
    put32le(b, 4, 124);
    put32le(b, 12, height);
    put32le(b, 16, width);
    put32le(b, 20, linearSize);
    put32le(b, 28, mipCount);
    put32le(b, 76, 32);
    if (fourCC) {
        put32le(b, 80, 0x4);
        std::memcpy(b.data() + 84, fourCC, 4);
    }
    put32le(b, 104, alphaMask);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A plain DDS of 32-bit pixels stored blue, green, red, alpha.
inline Bytes makePlainDds(std::uint32_t width, std::uint32_t height, const Bytes& body)
{
    Bytes b = makeDds(width, height, nullptr, width * 4, 1, body, 0xFF000000);
    put32le(b, 80, 0x40 | 0x1);
    put32le(b, 88, 32);
    put32le(b, 92, 0x00FF0000);
    put32le(b, 96, 0x0000FF00);
    put32le(b, 100, 0x000000FF);
    return b;
}

inline Bytes counting(std::size_t n, std::uint8_t start = 0)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(start + i);
    return b;
}

} // namespace imagetest
