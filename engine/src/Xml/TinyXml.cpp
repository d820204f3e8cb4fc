/*
 * Gives TinyXML documents their text from packs or disk and writes them back to disk. Loading
 * fetches the whole text, unifies its line ends and passes it to the overridden Parse, where the
 * nesting is checked before the library sees a padded copy. A refusal for depth is kept as text
 * beside TinyXML's own error state, and the error reporting reads both. Saving goes through a
 * temporary file that takes the target's place only after every write step has succeeded.
 */
#include "Xml/TinyXml.h"

#include "Core/Files/DiskPath.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Core/Files/PackManager.h"
#include "Xml/Depth.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Xml {

namespace {

constexpr int kChunk = 2048;

// Line ends as the Windows text mode and TinyXML's own loader deliver them: "\n" only.
std::string unifyLineEnds(const std::string& text)
{
    std::string unified;
    unified.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            unified.push_back('\n');
            // A pair counts as one line end: "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            unified.push_back(text[i]);
        }
    }
    return unified;
}

// The disk file read line by line in chunks; false when it cannot be opened.
bool readDiskText(const std::string& name, std::string& text)
{
    std::FILE* file = Core::openLocalisedFile(name, "r");
    if (!file)
        return false;
    long length = 0;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        char chunk[kChunk];
        // A line longer than the chunk arrives in several pieces, which join up again in text.
        while (std::fgets(chunk, kChunk, file))
            text += chunk;
    }
    std::fclose(file);
    return true;
}

} // namespace

// There are three outcomes: true with text, false with missing set when the disk file cannot be
// opened, and false without it when the file opens but yields nothing. The caller shows a "not
// found" box only for the second.
bool TiXmlDocument::readText(const std::string& name, std::string& text, bool& missing)
{
    missing = false;
    Core::PackManager& packs = Core::PackManager::instance();
    if (packs.isReady()) {
        Core::PackedView view = packs.lookup(name);
        if (view && view.size > 0)
            text.assign(reinterpret_cast<const char*>(view.data), view.size);
        packs.closeFile(name);
    }
    // A packed entry that is absent or empty leaves text empty, so the disk gets its turn.
    if (text.empty() && !readDiskText(name, text)) {
        missing = true;
        return false;
    }
    return !text.empty();
}

bool TiXmlDocument::LoadFile(const char* name, TiXmlEncoding encoding)
{
    // Copied first because name may point into this document's own value, as it does when LoadFile
    // is called without a name, and SetValue overwrites that value.
    const std::string fileName = name ? name : "";
    Clear();
    ClearError();
    SetValue(fileName);

    std::string text;
    bool missing = false;
    if (!readText(fileName, text, missing)) {
        if (missing)
            showErrorBox("File not found", fileName);
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    ParseText(unifyLineEnds(text), encoding);
    if (Error()) {
        showErrorBox("XML", fileName + ": Error while parsing XML-file" + (TooDeep() ? ": " + tooDeepText : ""));
        return false;
    }
    return true;
}

const char* TiXmlDocument::Parse(const char* text, TiXmlParsingData* data, TiXmlEncoding encoding)
{
    // TooDeep() is judged by this string alone, so a reason left from an earlier parse must go
    // first.
    tooDeepText.clear();
    if (!text)
        return ::TiXmlDocument::Parse(text, data, encoding);
    // TinyXML steps over a multi-byte character by its lead byte alone, also over a zero byte: it
    // parses a copy that ends at the text's first zero and is padded with zeros wider than its
    // longest step (four bytes), so it always stops there.
    constexpr std::size_t kPadding = 8;
    const std::size_t length = std::strlen(text);
    std::string padded;
    padded.reserve(length + kPadding);
    padded.append(text, length).append(kPadding, '\0');
    // The length passed leaves out the padding, and since both buffers hold the same bytes up to
    // there, the offset found also fits the caller's text.
    const DepthScan scan = scanDepth(Reader::TinyXml, padded.c_str(), length, encoding);
    if (scan.tooDeep()) {
        // TinyXML keeps the first error it is given and ignores later ones, so an old one has to
        // be cleared for this one to register.
        ClearError();
        tooDeepText = Xml::tooDeepText(text, scan.tooDeepAt);
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, encoding);
        return nullptr;
    }
    const char* end = ::TiXmlDocument::Parse(padded.c_str(), data, encoding);
    // Moves the stopping point from the copy to the caller's text. A stop inside the padding is
    // cut back to the end: with length 10, offset 12 in the copy gives text + 10.
    return end ? text + std::min(static_cast<std::size_t>(end - padded.c_str()), length) : nullptr;
}

std::string TiXmlDocument::ErrorText() const
{
    if (TooDeep())
        return tooDeepText;
    std::string text = ErrorDesc();
    // An error set without a location has row 0 and gets no line number.
    if (ErrorRow() > 0)
        text += " at line " + std::to_string(ErrorRow());
    return text;
}

void TiXmlDocument::ParseText(const std::string& text, TiXmlEncoding encoding)
{
    Parse(text.c_str(), nullptr, encoding);
}

bool TiXmlDocument::LoadFile(TiXmlEncoding encoding)
{
    return LoadFile(ValueStr(), encoding);
}

bool TiXmlDocument::SaveFile(const char* name) const
{
    if (!name || !*name)
        return false;
    const std::string target = Core::resolveDiskPath(name);
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return false;
    bool written = ::TiXmlDocument::SaveFile(file);
    // The order matters: fsync only covers what fflush has already handed to the system. Each call
    // stands left of the &&, so it runs even after an earlier failure and the file is closed in
    // every case.
    written = std::fflush(file) == 0 && written;
    written = ::fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    // The temporary file lies in the target's folder, so the rename stays within one file system
    // and swaps the files in one step. On failure the old target is left as it was.
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool TiXmlDocument::SaveFile() const
{
    return SaveFile(ValueStr());
}

TiXmlDocument openDocument(const std::string& path)
{
    TiXmlDocument document(path);
    document.LoadFile(TIXML_ENCODING_UNKNOWN);
    return document;
}

} // namespace Xml
