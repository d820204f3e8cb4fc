#pragma once
// Tar packs in the game's working folder, indexed once and read in place through a file mapping.
// A packed file is found by its path in any letter case, with "\" or "/" separators, the language
// folder's copy first. Lookups never copy data: they give a view into the pack's mapping.
//
// Threads: the index is built before anything else runs and only read afterwards, so lookup() and
// hasFile() may run on any thread at once. findFile() remembers its result as the "current" file
// for the image decoders' hooks; that remembered view is kept per thread, so the loader thread's
// lookup and decode never see the main thread's.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace boost::interprocess {
class mapped_region;
}
struct jpeg_decompress_struct;
struct png_struct_def;

namespace Core {

struct PackEntry
{
    std::string name;     // lower-case path inside the pack, without a leading "./"
    std::uint32_t size = 0;
    std::uint32_t offset = 0; // of the data in the pack file
};

// A packed file's bytes, valid until the process ends (mappings are never released before exit).
struct PackedView
{
    const unsigned char* data = nullptr;
    std::uint32_t size = 0;

    explicit operator bool() const { return data != nullptr; }
};

// The sorted entries of one pack plus its mapping.
class PackIndex
{
public:
    PackIndex();
    ~PackIndex();

    // Maps and indexes the pack; null (and an "ERROR" log line) when it cannot be opened or mapped.
    static std::unique_ptr<PackIndex> open(const std::string& path);

    const PackEntry* find(const std::string& lookedUpName) const;
    PackedView view(const PackEntry& entry) const;
    const std::vector<PackEntry>& getEntries() const { return entries; }
    const std::string& getPath() const { return path; }

private:
    void readHeaders();

    std::string path;
    std::unique_ptr<boost::interprocess::mapped_region> mapping;
    const unsigned char* base = nullptr;
    std::uint64_t fileSize = 0;
    std::vector<PackEntry> entries;
};

class PackManager
{
public:
    // The process's one pack manager; the first call indexes every "*.tar" of the working folder.
    static PackManager& instance();
    // Tests only: puts another manager in place of the process's one. No other thread may be using
    // the file layer meanwhile. The old manager is kept until exit, so its views stay valid.
    static void replaceInstance(std::unique_ptr<PackManager> manager);

    PackManager() = default;
    // Indexes every "*.tar" file of folder, in name order.
    explicit PackManager(const std::string& folder);

    // Adds one pack (its language-folder copy when there is one); false when it cannot be read.
    bool addPack(const std::string& path);

    bool isReady() const { return ready; }
    // Any pack holds path (no language folder).
    bool hasFile(const std::string& path) const;
    // The packed file for path, language folder first; an empty view when absent. Keeps no state.
    PackedView lookup(const std::string& path) const;
    // lookup() that also remembers the result as this thread's current file; false when absent.
    bool findFile(const std::string& path);
    bool closeFile(const std::string& path) { return true; }
    // Every entry name matching the wildcard pattern (looked-up form), pack by pack.
    std::vector<std::string> listFiles(const std::string& pattern) const;

    // This thread's file of the last successful findFile().
    static const unsigned char* currentData();
    static std::uint32_t currentSize();

    // Lower case, "\" to "/", runs of "/" to one.
    static std::string lookedUpForm(const std::string& path);

    const std::vector<std::unique_ptr<PackIndex>>& getPacks() const { return packs; }

private:
    PackedView lookupKey(const std::string& key, const std::string& languageKey) const;

    bool ready = false;
    std::vector<std::unique_ptr<PackIndex>> packs;
};

// Image decoder hooks reading this thread's current packed file (see findFile).
// libjpeg source set-up: the whole member becomes the decoder's one input buffer.
void packedJpegInitSource(jpeg_decompress_struct* decoder);
// libjpeg refill: the member is exhausted, so a damaged image gets an end-of-image marker.
int packedJpegFillInput(jpeg_decompress_struct* decoder);
// libpng read function; checks and skips the 8 signature bytes at the member's start (the loader
// tells libpng they were consumed). Reading past the member raises libpng's error.
void packedPngRead(png_struct_def* decoder, unsigned char* buffer, std::size_t count);

} // namespace Core
