// Writes a streaming animation's frame archive from numbered pictures: every PNG frame is trimmed
// to the box of its visible pixels and stored as a JPEG pair (colour, grey alpha) with an
// "index.xml" that places each trimmed picture in the full frame.
//
//   animmaker [--zip] [--fps-factor F] [--quality Q] OUTPUT FRAME.png...
//
// Frames are taken in the order given. Without --zip the archive is the folder OUTPUT_anim/, with
// it the zip file OUTPUT.anim. The full frame size is the first picture's.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <minizip/zip.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "ToolUsage.h"

namespace {

// A decoded frame, four bytes per pixel with no padding between rows: pixel (x, y) starts at (y *
// width + x) * 4. Both visibleBox and jpegOf index it that way.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba; // top row first
};

// Uses libpng's simplified interface in two steps: the begin call reads the header, the finish
// call decodes into the buffer sized in between. The size is already set when decoding fails, so
// the picture counts only if the result is true.
bool readPng(const std::string& file, Picture& picture)
{
    png_image image;
    // libpng requires the structure zeroed and its version set before the begin call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        return false;
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. It must be set before
    // PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// The box of pixels with a non-zero alpha: x, y (from the top), width, height; 1 × 1 when empty.
void visibleBox(const Picture& p, int& x0, int& y0, int& w, int& h)
{
    // The limits start inside out, so the first visible pixel sets all four, and maxX stays -1
    // when there is none.
    int minX = p.width, minY = p.height, maxX = -1, maxY = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.rgba[(std::size_t(y) * p.width + x) * 4 + 3] != 0)
            {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    // A JPEG cannot have a zero side, so a fully transparent frame keeps one pixel and its place
    // in the numbering.
    if (maxX < 0)
    {
        x0 = y0 = 0;
        w = h = 1;
        return;
    }
    x0 = minX;
    y0 = minY;
    // Both limits are inclusive: visible columns 10 to 14 give a width of 5.
    w = maxX - minX + 1;
    h = maxY - minY + 1;
}

// One channel set of the box as a JPEG: colour (3 components) or alpha (1).
std::string jpegOf(const Picture& p, int x0, int y0, int w, int h, bool alpha, int quality)
{
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    // The error handler has to be in place before the encoder is created, because creation can
    // already report errors.
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates the buffer and enlarges it as needed; the pointer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = JDIMENSION(w);
    encoder.image_height = JDIMENSION(h);
    encoder.input_components = alpha ? 1 : 3;
    encoder.in_color_space = alpha ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space set above, and they reset the quality, so the
    // quality follows them.
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, quality, TRUE);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<unsigned char> row(std::size_t(w) * (alpha ? 1 : 3));
    for (int y = y0; y < y0 + h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            // y counts in the full frame, x within the box: in a picture 100 wide with x0 = 10, y
            // = 2 and x = 3 give (200 + 13) * 4 = 852.
            const unsigned char* px = &p.rgba[(std::size_t(y) * p.width + x0 + x) * 4];
            if (alpha)
                row[std::size_t(x)] = px[3];
            else
                std::memcpy(&row[std::size_t(x) * 3], px, 3);
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&encoder, &line, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

// One file of the archive, held in memory so that both writers take the same list.
struct Member
{
    std::string name;
    std::string bytes;
};

bool writeFolder(const std::string& output, const std::vector<Member>& members)
{
    const std::filesystem::path folder = output + "_anim";
    std::filesystem::create_directories(folder);
    for (const Member& m : members)
    {
        std::ofstream out(folder / m.name, std::ios::binary);
        out.write(m.bytes.data(), std::streamsize(m.bytes.size()));
        if (!out)
            return false;
    }
    return true;
}

// After the first failure the && chain skips the remaining members, but the loop still runs out so
// that the archive gets closed.
bool writeZip(const std::string& output, const std::vector<Member>& members)
{
    zipFile zip = zipOpen((output + ".anim").c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const Member& m : members)
    {
        // JPEG data does not shrink: store it; deflate the index.
        const int method = m.name == "index.xml" ? Z_DEFLATED : 0;
        ok = ok && zipOpenNewFileInZip(zip, m.name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr, method, 6) == ZIP_OK &&
             zipWriteInFileInZip(zip, m.bytes.data(), unsigned(m.bytes.size())) == ZIP_OK && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first so that it runs even when a member failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

const char* const kUsage = "usage: animmaker [--zip] [--fps-factor F] [--quality Q] OUTPUT FRAME.png...\n";

// Status 2 marks a wrong command line; a file that cannot be read or written gives 1.
int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (answeredHelp(argc, argv, kUsage))
        return 0;
    bool zip = false;
    // Kept as text and copied unchanged into the index.
    std::string fpsFactor = "1";
    int quality = 90;
    int at = 1;
    // Options must come before OUTPUT: the first argument without "--" ends the loop. An option
    // missing its value falls through to the usage message.
    for (; at < argc && std::strncmp(argv[at], "--", 2) == 0; ++at)
    {
        if (std::strcmp(argv[at], "--zip") == 0)
            zip = true;
        else if (std::strcmp(argv[at], "--fps-factor") == 0 && at + 1 < argc)
            fpsFactor = argv[++at];
        else if (std::strcmp(argv[at], "--quality") == 0 && at + 1 < argc)
            quality = std::clamp(std::atoi(argv[++at]), 1, 100);
        else
            return usage();
    }
    if (argc - at < 2)
        return usage();
    const std::string output = argv[at++];

    std::vector<Member> members;
    std::string index;
    int frameWidth = 0, frameHeight = 0, count = 0;
    for (; at < argc; ++at, ++count)
    {
        Picture picture;
        // Nothing is written until every frame is encoded, so an unreadable picture ends the run
        // without output.
        if (!readPng(argv[at], picture))
        {
            std::fprintf(stderr, "animmaker: cannot read %s\n", argv[at]);
            return 1;
        }
        if (count == 0)
        {
            frameWidth = picture.width;
            frameHeight = picture.height;
        }
        int x = 0, y = 0, w = 0, h = 0;
        visibleBox(picture, x, y, w, h);
        // Numbering starts at 0: the third picture becomes 2c.jpg and 2a.jpg.
        const std::string name = std::to_string(count);
        members.push_back({name + "c.jpg", jpegOf(picture, x, y, w, h, false, quality)});
        members.push_back({name + "a.jpg", jpegOf(picture, x, y, w, h, true, quality)});
        index += "  <frame name=\"" + name + "\" innerX=\"" + std::to_string(x) + "\" innerY=\"" + std::to_string(y) +
                 "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>\n";
    }
    // The opening tag is put in front only now, when the frame count is known.
    index = "<Frames count=\"" + std::to_string(count) + "\" frameWidth=\"" + std::to_string(frameWidth) +
            "\" frameHeight=\"" + std::to_string(frameHeight) + "\" fpsFactor=\"" + fpsFactor + "\">\n" + index +
            "</Frames>\n";
    members.insert(members.begin(), {"index.xml", index});
    if (!(zip ? writeZip(output, members) : writeFolder(output, members)))
    {
        std::fprintf(stderr, "animmaker: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
