/*
 * Converts texts between encodings with UTF-16 as the middle step. The public functions turn a
 * code-page number into an iconv name, cut the text at its first zero and pass it to convert(),
 * the one loop that drives iconv. That loop gathers the output in a byte string, which becomes
 * UTF-16 units or an 8-bit text. An unknown encoding comes out of each step as an empty text, so
 * chained conversions need no check of their own.
 */
#include "Core/Util/CodePage.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// The byte order is spelled out because plain "UTF-16" lets iconv put a byte-order mark in front,
// and because the bytes are copied unchanged into char16_t units of this machine.
const char* utf16Name()
{
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// Owns one iconv descriptor.
class Converter
{
public:
    Converter(const std::string& to, const std::string& from) : handle(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter()
    {
        if (valid())
            iconv_close(handle);
    }
    // Two owners of one descriptor would close it twice, so copying is ruled out.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as the value -1, not as null.
    bool valid() const { return handle != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle; }

private:
    iconv_t handle;
};

// Number of input bytes to skip over an invalid unit: one byte of an 8-bit or UTF-8 text, one
// UTF-16 unit (two bytes) otherwise.
struct Encoding
{
    std::string name;
    std::size_t unitSize;
    std::string replacement; // in the target encoding
};

// Converts everything, replacing what cannot be converted instead of failing. Returns false only
// when the conversion itself is unknown.
bool convert(const char* input, std::size_t inputSize, const Encoding& from, const Encoding& to, std::string& output)
{
    output.clear();
    Converter converter(to.name, from.name);
    if (!converter.valid())
        return false;

    char* in = const_cast<char*>(input);
    std::size_t inLeft = inputSize;
    char buffer[1024];
    // Each pass converts as much as fits the buffer; iconv itself moves in and inLeft past what it
    // consumed.
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        // Kept before the result is looked at: a call that fails midway has still converted all
        // that came before the bad place.
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result != static_cast<std::size_t>(-1))
            continue;
        // Only the buffer was full, so the next pass goes on from the same input with an empty
        // one.
        if (errno == E2BIG)
            continue;
        // What is left is a sequence cut off by the end: one replacement for all of it.
        output += to.replacement;
        if (errno == EINVAL)
            break;
        // Invalid or unmappable: replace it and step over one unit.
        const std::size_t skip = std::min(from.unitSize, inLeft);
        in += skip;
        // At least one byte goes each time, so the loop ends. In the UTF-8 bytes 'a' FF 'b', iconv
        // stops with two left, FF is replaced and skipped, and 'b' converts normally.
        inLeft -= skip;
        // Null arguments put the converter back in its initial state, so the bytes after the
        // skipped unit are read afresh.
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(converter.get(), nullptr, nullptr, &out, &outLeft);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    return true;
}

std::u16string bytesToUtf16(const std::string& bytes)
{
    // The halved size drops an odd last byte, and memcpy avoids reading char data through a
    // char16_t pointer.
    std::u16string result(bytes.size() / 2, u'\0');
    std::memcpy(result.data(), bytes.data(), result.size() * 2);
    return result;
}

std::string toZeroTerminated(const std::string& text)
{
    return std::string(text.c_str());
}

// Counts UTF-16 units, not bytes; fromUtf16 doubles it for iconv.
std::size_t zeroTerminatedLength(const std::u16string& text)
{
    const std::size_t zero = text.find(u'\0');
    return zero == std::u16string::npos ? text.size() : zero;
}

const std::string kUtf16Replacement = [] {
    const char16_t replacement = u'\uFFFD';
    return std::string(reinterpret_cast<const char*>(&replacement), 2);
}();

Encoding utf16Encoding()
{
    return {utf16Name(), 2, kUtf16Replacement};
}

std::u16string toUtf16(const std::string& text, const std::string& from)
{
    const std::string input = toZeroTerminated(text);
    std::string bytes;
    if (!convert(input.data(), input.size(), {from, 1, "?"}, utf16Encoding(), bytes))
        return std::u16string();
    return bytesToUtf16(bytes);
}

std::string fromUtf16(const std::u16string& text, const std::string& to, const std::string& replacement)
{
    std::string result;
    if (!convert(reinterpret_cast<const char*>(text.data()), zeroTerminatedLength(text) * 2, utf16Encoding(),
                 {to, 1, replacement}, result))
        return std::string();
    return result;
}

} // namespace

// Numbers with names of their own come first, then two ranges: 28595 gives "ISO-8859-5" (28595 -
// 28590) and 1251 gives "CP1251". Such a name may still be unknown to iconv, which shows only when
// convert() opens it.
std::string codepageName(int codepage)
{
    switch (codepage) {
    case 0: return "CP1252";
    case 65001: return "UTF-8";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    default: break;
    }
    if (codepage >= 28591 && codepage <= 28605)
        return "ISO-8859-" + std::to_string(codepage - 28590);
    if (codepage > 0 && codepage < 10000)
        return "CP" + std::to_string(codepage);
    return std::string();
}

std::u16string codepageToUtf16(const std::string& text, int codepage)
{
    const std::string name = codepageName(codepage);
    return name.empty() ? std::u16string() : toUtf16(text, name);
}

std::u16string utf8ToUtf16(const std::string& text)
{
    return toUtf16(text, "UTF-8");
}

std::string utf16ToUtf8(const std::u16string& text)
{
    return fromUtf16(text, "UTF-8", "\xEF\xBF\xBD");
}

std::string utf16ToCodepage(const std::u16string& text, int codepage)
{
    const std::string name = codepageName(codepage);
    return name.empty() ? std::string() : fromUtf16(text, name, "?");
}

std::string convertCodepageToUtf8(const std::string& text, int codepage)
{
    return utf16ToUtf8(codepageToUtf16(text, codepage));
}

std::string convertUtf8ToCodepage(const std::string& text, int codepage)
{
    return utf16ToCodepage(utf8ToUtf16(text), codepage);
}
