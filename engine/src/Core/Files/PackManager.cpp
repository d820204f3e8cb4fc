/*
 * Maps tar packs into memory, indexes their members and hands out pointers into the mapping.
 * Building a manager from a folder adds each pack found there; each pack walks its headers once
 * and sorts its entries, which the later binary searches depend on. A lookup turns the path into a
 * lower-case, forward-slash form and asks the packs in the order they were added. For images,
 * findFile must first succeed on the decoding thread, because the libjpeg and libpng hooks take
 * their bytes from that thread's remembered file.
 */
#include "Core/Files/PackManager.h"

#include "Core/Files/DiskPath.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Core/Util/StringUtils.h"
#include "Core/Util/Utf8.h"

#include <boost/interprocess/file_mapping.hpp>
#include <boost/interprocess/mapped_region.hpp>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <type_traits>

namespace Core {

namespace {

constexpr std::uint64_t kBlock = 512;
constexpr std::size_t kNameLength = 100;
constexpr std::size_t kSizeOffset = 124;
constexpr std::size_t kSizeDigits = 11; // byte 135 ends the field whatever it holds

std::unique_ptr<PackManager>& instanceSlot()
{
    static std::unique_ptr<PackManager> slot;
    return slot;
}

// Managers replaced by tests: kept until exit, so that views into their packs stay valid.
std::vector<std::unique_ptr<PackManager>>& retiredManagers()
{
    static std::vector<std::unique_ptr<PackManager>> retired;
    return retired;
}

std::once_flag& instanceOnce()
{
    static std::once_flag once;
    return once;
}

// The remembered file of findFile(), one per thread, for the decoder hooks.
struct CurrentFile
{
    PackedView view;
    const unsigned char* readPosition = nullptr;
};
thread_local CurrentFile current;

// The size field: octal digits up to a zero byte or 11 characters, a blank counting as 0.
// False for any other character (a damaged or foreign header).
bool readOctalSize(const unsigned char* field, std::uint64_t& size)
{
    // Each digit multiplies the value by eight: "17" gives 1, then 1 * 8 + 7 = 15. Eleven digits
    // stay below 8 GiB, so the 64-bit result cannot overflow.
    size = 0;
    for (std::size_t i = 0; i < kSizeDigits && field[i] != 0; ++i) {
        const unsigned char c = field[i];
        if (c == ' ')
            size *= 8;
        else if (c >= '0' && c <= '7')
            size = size * 8 + (c - '0');
        else
            return false;
    }
    return true;
}

std::string asciiLower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

// ---- PackIndex ----

PackIndex::PackIndex() = default;
// Defined here, where mapped_region is a complete type: the header only declares it, and
// unique_ptr must be able to delete it.
PackIndex::~PackIndex() = default;

std::unique_ptr<PackIndex> PackIndex::open(const std::string& path)
{
    using namespace boost::interprocess;
    auto index = std::make_unique<PackIndex>();
    index->path = path;
    try {
        file_mapping file(resolveDiskPath(path).c_str(), read_only);
        // A private view: nothing done to it could ever reach the pack file.
        index->mapping = std::make_unique<mapped_region>(file, copy_on_write);
    } catch (const std::exception& error) {
        logError("ERROR", std::string(error.what()) + " (" + path + ")");
        return nullptr;
    }
    // readHeaders() walks memory through base and fileSize, so both must be set first. The region
    // stays mapped after the local file_mapping is gone.
    index->base = static_cast<const unsigned char*>(index->mapping->get_address());
    index->fileSize = index->mapping->get_size();
    index->readHeaders();
    return index;
}

void PackIndex::readHeaders()
{
    std::uint64_t header = 0;
    while (header + kBlock <= fileSize) {
        const unsigned char* fields = base + header;
        // A name that fills all 100 bytes has no terminating zero, hence the bounded length. An
        // empty name marks the zero block that ends an archive.
        const std::size_t nameLength = strnlen(reinterpret_cast<const char*>(fields), kNameLength);
        if (nameLength == 0)
            break;
        std::uint64_t size = 0;
        if (!readOctalSize(fields + kSizeOffset, size)) {
            logError("ERROR", "Damaged header in pack " + path + " at offset " + std::to_string(header));
            // Without a size the next header cannot be located, so the walk stops; members read so
            // far stay indexed.
            break;
        }
        const std::uint64_t dataOffset = header + kBlock;
        std::string name = utf8ToLower(std::string(reinterpret_cast<const char*>(fields), nameLength));
        if (name.rfind("./", 0) == 0)
            name.erase(0, 2);
        // The loop condition guarantees dataOffset <= fileSize, so the subtraction cannot wrap.
        // Only members that pass these tests are indexed, and view() relies on that for its
        // bounds. Names ending in a slash are folders and are left out.
        if (size > fileSize - dataOffset)
            logError("ERROR", "Pack " + path + ": member " + name + " runs past the end of the file");
        else if (dataOffset + size > UINT32_MAX) // offsets and sizes are kept in 32 bits
            logError("ERROR", "Pack " + path + ": member " + name + " lies beyond 4 GiB");
        else if (!name.empty() && name.back() != '/')
            entries.push_back({name, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(dataOffset)});
        // Data is padded to whole blocks: a header at 0 with size 700 has its data at 512, taking
        // (700 + 511) / 512 = 2 blocks, so the next header is at 1536.
        header = dataOffset + (size + kBlock - 1) / kBlock * kBlock;
    }
    std::sort(entries.begin(), entries.end(),
              [](const PackEntry& a, const PackEntry& b) { return a.name < b.name; });
}

// lower_bound gives the first entry not less than the name, so equality still has to be checked.
// The name must already be in lookedUpForm(). The result points into entries, which does not
// change after open().
const PackEntry* PackIndex::find(const std::string& lookedUpName) const
{
    auto found = std::lower_bound(entries.begin(), entries.end(), lookedUpName,
                                  [](const PackEntry& entry, const std::string& name) { return entry.name < name; });
    return found != entries.end() && found->name == lookedUpName ? &*found : nullptr;
}

PackedView PackIndex::view(const PackEntry& entry) const
{
    return {base + entry.offset, entry.size};
}

// ---- PackManager ----

PackManager& PackManager::instance()
{
    std::call_once(instanceOnce(), [] {
        if (!instanceSlot())
            instanceSlot() = std::make_unique<PackManager>(".");
    });
    return *instanceSlot();
}

void PackManager::replaceInstance(std::unique_ptr<PackManager> manager)
{
    // Uses up the once flag, so a later instance() does not scan the working folder and returns
    // the given manager. That manager must not be null, since instance() dereferences the slot.
    std::call_once(instanceOnce(), [] {});
    if (instanceSlot())
        retiredManagers().push_back(std::move(instanceSlot()));
    instanceSlot() = std::move(manager);
}

PackManager::PackManager(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(resolveDiskPath(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // "*.tar" as Windows matches it: any letter case, at least one character before the dot.
        if (name.size() > 4 && asciiLower(name.substr(name.size() - 4)) == ".tar" && it->is_regular_file(error))
            names.push_back(name);
    }
    // Name order, so that every machine sees the same precedence between packs.
    std::sort(names.begin(), names.end());
    const std::string prefix = folder == "." ? "" : folder + "/";
    for (const std::string& name : names)
        addPack(prefix + name);
}

bool PackManager::addPack(const std::string& path)
{
    std::string chosen = path;
    const std::string folder = languageFolder();
    const bool relative = !path.empty() && path[0] != '/';
    // Tests the disk only: this can run inside the call_once of instance(), where a helper that
    // asks instance() again would re-enter the same flag.
    if (relative && !folder.empty() && fileExistsOnDisk(folder + path))
        chosen = folder + path;
    std::unique_ptr<PackIndex> index = PackIndex::open(chosen);
    if (!index)
        return false;
    packs.push_back(std::move(index));
    ready = true;
    return true;
}

std::string PackManager::lookedUpForm(const std::string& path)
{
    const bool ascii = std::all_of(path.begin(), path.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii)
        return normalizePath(utf8ToLower(path));
    // Lookups run for every content file: plain ASCII paths (nearly all) take one pass that gives
    // the same result as lower-casing and normalising.
    std::string key;
    key.reserve(path.size());
    // For example "Anim\Walk//A.PNG" becomes "anim/walk/a.png". The backslash is converted before
    // the repeat test, so mixed separators also shrink to one.
    for (char c : path) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c == '/' && !key.empty() && key.back() == '/')
            continue;
        key.push_back(c);
    }
    return key;
}

// Pack order outranks language: a plain copy in an earlier pack is returned before a language copy
// in a later one.
PackedView PackManager::lookupKey(const std::string& key, const std::string& languageKey) const
{
    for (const auto& pack : packs) {
        if (!languageKey.empty()) {
            if (const PackEntry* entry = pack->find(languageKey))
                return pack->view(*entry);
        }
        if (const PackEntry* entry = pack->find(key))
            return pack->view(*entry);
    }
    return {};
}

PackedView PackManager::lookup(const std::string& path) const
{
    if (packs.empty())
        return {};
    const std::string folder = languageFolder();
    return lookupKey(lookedUpForm(path), folder.empty() ? std::string() : lookedUpForm(folder + path));
}

bool PackManager::hasFile(const std::string& path) const
{
    // With no language key, a file present only in the language folder gives false here although
    // lookup() finds it.
    return static_cast<bool>(lookupKey(lookedUpForm(path), std::string()));
}

bool PackManager::findFile(const std::string& path)
{
    PackedView view = lookup(path);
    // A miss leaves the earlier current file in place, so the hooks would still read that one
    // after a false result.
    if (!view)
        return false;
    current.readPosition = view.data;
    current.view = std::move(view);
    return true;
}

std::vector<std::string> PackManager::listFiles(const std::string& pattern) const
{
    // The pattern gets the same form as the entry names, so its letter case does not matter. A
    // name held by two packs is listed twice.
    const std::string key = lookedUpForm(pattern);
    std::vector<std::string> names;
    for (const auto& pack : packs) {
        for (const PackEntry& entry : pack->getEntries()) {
            if (wildcardMatch(key, entry.name))
                names.push_back(entry.name);
        }
    }
    return names;
}

const unsigned char* PackManager::currentData()
{
    return current.view.data;
}

std::uint32_t PackManager::currentSize()
{
    return current.view.size;
}

// ---- Decoder hooks ----

void packedJpegInitSource(jpeg_decompress_struct* decoder)
{
    if (!PackManager::instance().isReady() || !decoder->src)
        return;
    // Set from the view, not from readPosition, so each set-up starts at the member's first byte.
    decoder->src->next_input_byte = current.view.data;
    decoder->src->bytes_in_buffer = current.view.size;
}

// The header declares the refill hook with int so that it needs no libjpeg header.
static_assert(std::is_same_v<boolean, int>, "libjpeg's boolean is expected to be int");

int packedJpegFillInput(jpeg_decompress_struct* decoder)
{
    // The whole member was handed over at once, so a refill means the image is cut short: end it,
    // as libjpeg's own file source does, rather than handing the same bytes over again.
    static const JOCTET endOfImage[2] = {0xFF, JPEG_EOI};
    // A warning, not an error, so decoding goes on with the marker. The marker array is static
    // because the decoder keeps a pointer to it after this returns.
    WARNMS(decoder, JWRN_JPEG_EOF);
    decoder->src->next_input_byte = endOfImage;
    decoder->src->bytes_in_buffer = sizeof endOfImage;
    return TRUE;
}

void packedPngRead(png_struct_def* decoder, unsigned char* buffer, std::size_t count)
{
    // png_error does not return, so each failed test in this function ends the read.
    if (!PackManager::instance().isReady() || !current.view.data)
        png_error(decoder, "Error in packed textures");
    const unsigned char* end = current.view.data + current.view.size;
    // Being at the start means this is the first read: 8 bytes are checked and skipped, so a first
    // request for 8 bytes copies bytes 8 to 15 and leaves the position at 16.
    if (current.readPosition == current.view.data) {
        constexpr std::size_t kSignature = 8;
        if (current.view.size < kSignature || png_sig_cmp(current.view.data, 0, kSignature) != 0)
            png_error(decoder, "invalid png signature");
        current.readPosition += kSignature;
    }
    if (count > static_cast<std::size_t>(end - current.readPosition))
        png_error(decoder, "Read past the end of a packed image");
    std::memcpy(buffer, current.readPosition, count);
    current.readPosition += count;
}

} // namespace Core
