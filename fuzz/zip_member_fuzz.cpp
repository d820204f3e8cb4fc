// Zip archives (".ods" spreadsheets, frame archives): members read whole through minizip.
#include "FuzzSupport.h"
#include "Core/Files/ZipArchive.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    fuzz::writeFile("fuzz.zip", data, size);
    std::vector<unsigned char> buffer;
    Core::readZipMember("fuzz.zip", "content.xml", buffer, 1);
    // Opening the archive and both reads share one try: a runtime_error from the constructor skips
    // both reads, one from the first read skips the second, and the input still ends normally.
    try {
        Core::ZipArchive archive("fuzz.zip");
        std::vector<char> text;
        archive.readFile("a", text);
        archive.readFile("content.xml", text, 2);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
