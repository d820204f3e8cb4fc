#pragma once
// Whole members of a zip archive on disk (".ods" spreadsheets, ".anim" frame archives), through
// minizip. Failures throw std::runtime_error with a fixed message; callers catch. Packs and
// language folders play no part here.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Core {

class ZipArchive
{
public:
    ZipArchive();
    // Throws "cannot open file " + path.
    explicit ZipArchive(const std::string& path);
    virtual ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Closes any open archive first. Throws "cannot open file " + path.
    void open(const std::string& path);
    void close();
    bool isOpen() const;

    // The whole member (name matched without letter case) into buffer, followed by extra zero
    // bytes. Throws on failure; the archive stays open for other members.
    void readFile(const std::string& name, std::vector<unsigned char>& buffer, std::size_t extra = 0);
    void readFile(const std::string& name, std::vector<char>& buffer, std::size_t extra = 0);

private:
    template <class Byte>
    void readMember(const std::string& name, std::vector<Byte>& buffer, std::size_t extra);

    struct Handle;
    std::unique_ptr<Handle> handle; // null while no archive is open
};

// For callers that go on without the member: reads it, or logs why not and returns false.
bool readZipMember(const std::string& archivePath, const std::string& name, std::vector<unsigned char>& buffer,
                   std::size_t extra = 0);

} // namespace Core
