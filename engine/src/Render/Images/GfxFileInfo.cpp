/*
 * Keeps one process-wide map from picture path to measured size and alpha flag, and moves it to
 * and from an XML file. Loading empties the map, parses the text and passes each accepted element
 * to storeImageInfo, the same entry point that freshly measured pictures use. Saving works from a
 * copy taken by imageInfoCacheEntries. The mutex is held for one map operation at a time, never
 * across file access, so other threads can read or add records while a load or save is under way.
 */
#include "Render/Images/GfxFileInfo.h"

#include "Core/Files/DiskPath.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/InputLimits.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Xml/Depth.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace Render {

namespace {

// Measuring happens on the loader thread and on whichever thread asks for a particle texture.
struct ImageInfoCache
{
    std::mutex lock;
    std::map<std::string, ImageInfo> records;
};

// The static inside the function is built on the first call, and the language makes that
// construction thread-safe.
ImageInfoCache& cache()
{
    static ImageInfoCache instance;
    return instance;
}

const char* attributeValue(const rapidxml::xml_node<>* node, const char* name)
{
    const rapidxml::xml_attribute<>* attribute = node->first_attribute(name);
    return attribute ? attribute->value() : nullptr;
}

// RapidXML parses in place: it writes into text, and names and values point into that buffer. The
// text must therefore be writable, zero-terminated and alive as long as document; storeImageInfo
// gets std::string copies.
void readRecords(char* text)
{
    rapidxml::xml_document<> document;
    // RapidXML recurses into nested elements, so the depth has to be checked before parse starts.
    Xml::throwIfTooDeepForRapidXml(text);
    document.parse<0>(text);
    const rapidxml::xml_node<>* root = document.first_node();
    if (root == nullptr)
        return;
    for (const rapidxml::xml_node<>* node = root->first_node(); node; node = node->next_sibling()) {
        if (node->type() != rapidxml::node_element)
            continue;
        const char* name = attributeValue(node, "fileName");
        const char* width = attributeValue(node, "width");
        const char* height = attributeValue(node, "height");
        if (name == nullptr || width == nullptr || height == nullptr)
            continue; // the three are required; a record without them is not trusted
        ImageInfo info;
        info.name = name;
        info.width = ParseInt(width);
        info.height = ParseInt(height);
        const std::string what = std::string("Size cache: ") + name + " ";
        if (!Core::checkRange(what + "width", info.width, 0, Core::kLargestPictureSide) ||
            !Core::checkRange(what + "height", info.height, 0, Core::kLargestPictureSide))
            continue; // measured again from the file when it is used
        // alphaChannel is not among the required attributes, so a null pointer can reach ParseBool
        // here.
        info.alpha = ParseBool(attributeValue(node, "alphaChannel"));
        storeImageInfo(info);
    }
}

// Writes a sibling file with ".tmp" added and renames it over the target. Both names lie in the
// same folder, so the rename needs no copying between file systems.
bool writeText(const std::string& file, const std::string& text)
{
    const std::string target = Core::resolveDiskPath(file);
    const std::string temporary = target + ".tmp";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
        return false;
    // The three results are collected before they are tested, so the file is closed even after a
    // failed write. Buffered bytes may fail only on flush or close, for example on a full disk.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool flushed = std::fflush(out) == 0;
    const bool closed = std::fclose(out) == 0;
    // With an error_code argument remove and rename report failure without throwing; a temporary
    // file that can't be deleted doesn't change the result.
    std::error_code ignored;
    if (!(written && flushed && closed)) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, target, renameError);
    if (renameError) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

} // namespace

bool findImageInfo(const std::string& path, ImageInfo& info)
{
    ImageInfoCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    const auto found = c.records.find(path);
    if (found == c.records.end())
        return false;
    // Copied while the lock is held, so the caller keeps no reference into the map. On a miss info
    // is left untouched.
    info = found->second;
    return true;
}

void storeImageInfo(const ImageInfo& info)
{
    ImageInfoCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    // emplace does nothing when the key exists. If two threads measure the same picture, or the
    // file lists a name twice, the first record stands.
    c.records.emplace(info.name, info);
}

void clearImageInfoCache()
{
    ImageInfoCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.records.clear();
}

std::vector<ImageInfo> imageInfoCacheEntries()
{
    ImageInfoCache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    std::vector<ImageInfo> entries;
    entries.reserve(c.records.size());
    for (const auto& record : c.records)
        entries.push_back(record.second);
    return entries;
}

void LoadGfxFileInfo(const std::string& file)
{
    clearImageInfoCache();
    std::unique_ptr<char[]> text = Core::readWholeFile(file, nullptr, 1);
    if (!text)
        return;
    try {
        // The whole text is parsed before the first record is stored, so a syntax error adds
        // nothing to the cache.
        readRecords(text.get());
    } catch (const rapidxml::parse_error& error) {
        logError(file + ": " + error.what());
    }
}

bool SaveGfxFileInfo(const std::string& file)
{
    TiXmlDocument document;
    // LinkEndChild hands the element to its parent, which deletes it; that is why nothing
    // allocated here is freed by hand.
    auto* root = new TiXmlElement("root");
    document.LinkEndChild(root);
    for (const ImageInfo& info : imageInfoCacheEntries()) {
        auto* element = new TiXmlElement("File");
        element->SetAttribute("fileName", info.name.c_str());
        element->SetAttribute("width", info.width);
        element->SetAttribute("height", info.height);
        element->SetAttribute("alphaChannel", info.alpha ? "true" : "false");
        root->LinkEndChild(element);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    if (!writeText(file, printer.Str())) {
        logError("Can't write " + file);
        return false;
    }
    return true;
}

} // namespace Render
