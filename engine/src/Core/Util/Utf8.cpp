/*
 * Walks UTF-8 text character by character and builds counting, cutting, inserting and lower-casing
 * on that walk. nextCodePoint is the one decoder: the other functions call it mainly to move a
 * byte index and mostly ignore the value it returns. Below the end of the text it advances by at
 * least one byte, even on malformed input, so their loops finish, and a stray byte counts as one
 * character.
 */
#include "Core/Util/Utf8.h"

#include <map>

namespace utf8 {

namespace {

// Bytes of a character from its lead byte; 0 for a byte that cannot lead one.
std::size_t sequenceLength(unsigned char lead)
{
    // The lead byte's high bits give the length. Continuation bytes (0x80 to 0xBF) and bytes from
    // 0xF8 up match none of the tests and fall through to 0.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Byte offset of character index (the text's size when index is at or past the end).
std::size_t byteOffset(const std::string& text, std::size_t index)
{
    std::size_t byte = 0;
    // An index past the end stops at the text's size, never beyond it, because the decoder clamps
    // a cut-off character to the end.
    for (std::size_t i = 0; i < index && byte < text.size(); ++i)
        nextCodePoint(text, byte);
    return byte;
}

} // namespace

std::uint32_t nextCodePoint(const std::string& text, std::size_t& byteIndex)
{
    if (byteIndex >= text.size())
        return 0;
    const unsigned char lead = static_cast<unsigned char>(text[byteIndex]);
    const std::size_t count = sequenceLength(lead);
    if (count == 0) {
        ++byteIndex;
        return 0;
    }
    // Compared by subtraction, which cannot wrap because byteIndex is below the size here. This
    // test also keeps the loop below inside the text.
    if (count > text.size() - byteIndex) {
        byteIndex = text.size();
        return 0;
    }
    // Indexed by the sequence length, to strip the length bits from the lead byte; entry 0 is not
    // reached. Each continuation byte then adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 =
    // 0xE9, which is "é". A zero byte in the text also decodes to 0, so 0 alone does not prove an
    // error.
    static const unsigned char leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t codePoint = lead & leadMask[count];
    for (std::size_t i = 1; i < count; ++i)
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[byteIndex + i]) & 0x3F);
    byteIndex += count;
    return codePoint;
}

std::size_t length(const std::string& text)
{
    std::size_t characters = 0;
    for (std::size_t byte = 0; byte < text.size(); ++characters)
        nextCodePoint(text, byte);
    return characters;
}

std::string substr(const std::string& text, std::size_t index, std::size_t count)
{
    // Tested before the index, so zero characters from past the end give an empty string and not
    // the whole text.
    if (count == 0)
        return std::string();
    const std::size_t begin = byteOffset(text, index);
    if (begin >= text.size())
        return text;
    std::size_t end = begin;
    // Counting up to count avoids the sum index + count, so a huge count simply means up to the
    // end.
    for (std::size_t i = 0; i < count && end < text.size(); ++i)
        nextCodePoint(text, end);
    return text.substr(begin, end - begin);
}

std::string erase(const std::string& text, std::size_t index, std::size_t count)
{
    if (count == 0)
        return text;
    const std::size_t begin = byteOffset(text, index);
    // With index 1 and count 1, "aéb" becomes "ab": both bytes of "é" go, since begin and end are
    // character boundaries.
    if (begin >= text.size())
        return std::string();
    std::size_t end = begin;
    for (std::size_t i = 0; i < count && end < text.size(); ++i)
        nextCodePoint(text, end);
    return text.substr(0, begin) + text.substr(end);
}

std::string insert(const std::string& text, std::size_t index, const std::string& piece)
{
    // A byte offset no greater than the size, as std::string::insert requires; it throws for a
    // larger one.
    const std::size_t at = byteOffset(text, index);
    std::string result = text;
    result.insert(at, piece);
    return result;
}

} // namespace utf8

namespace {

// Built once, on first use (thread-safe local static).
const std::map<std::string, std::string>& lowerCaseTable()
{
    // Keys are the bytes of one whole character, so lookups need no decoded value. No replacement
    // is longer than its capital, but "ẞ" shrinks from three bytes to two, so byte offsets may
    // differ between a text and its lower-case form.
    static const std::map<std::string, std::string> table = {
        {"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}, {"E", "e"}, {"F", "f"}, {"G", "g"}, {"H", "h"}, {"I", "i"}, {"J", "j"},
        {"K", "k"}, {"L", "l"}, {"M", "m"}, {"N", "n"}, {"O", "o"}, {"P", "p"}, {"Q", "q"}, {"R", "r"}, {"S", "s"}, {"T", "t"},
        {"U", "u"}, {"V", "v"}, {"W", "w"}, {"X", "x"}, {"Y", "y"}, {"Z", "z"}, {"А", "а"}, {"Б", "б"}, {"В", "в"}, {"Г", "г"},
        {"Д", "д"}, {"Е", "е"}, {"Ё", "ё"}, {"Ж", "ж"}, {"З", "з"}, {"И", "и"}, {"Й", "й"}, {"К", "к"}, {"Л", "л"}, {"М", "м"},
        {"Н", "н"}, {"О", "о"}, {"П", "п"}, {"Р", "р"}, {"С", "с"}, {"Т", "т"}, {"У", "у"}, {"Ф", "ф"}, {"Х", "х"}, {"Ц", "ц"},
        {"Ч", "ч"}, {"Ш", "ш"}, {"Щ", "щ"}, {"Ь", "ь"}, {"Ы", "ы"}, {"Ъ", "ъ"}, {"Э", "э"}, {"Ю", "ю"}, {"Я", "я"}, {"Ђ", "ђ"},
        {"Ј", "ј"}, {"Љ", "љ"}, {"Њ", "њ"}, {"Ћ", "ћ"}, {"Џ", "џ"}, {"Ґ", "ґ"}, {"Є", "є"}, {"І", "і"}, {"Ї", "ї"}, {"À", "à"},
        {"Á", "á"}, {"Â", "â"}, {"Ã", "ã"}, {"Ä", "ä"}, {"Å", "å"}, {"Æ", "æ"}, {"Ç", "ç"}, {"È", "è"}, {"É", "é"}, {"Ê", "ê"},
        {"Ë", "ë"}, {"Ì", "ì"}, {"Í", "í"}, {"Î", "î"}, {"Ï", "ï"}, {"Ð", "ð"}, {"Ò", "ò"}, {"Ó", "ó"}, {"Ô", "ô"}, {"Õ", "õ"},
        {"Ö", "ö"}, {"Ø", "ø"}, {"Ù", "ù"}, {"Ú", "ú"}, {"Û", "û"}, {"Ü", "ü"}, {"Ý", "ý"}, {"Ÿ", "ÿ"}, {"Þ", "þ"}, {"ẞ", "ß"},
        {"Ā", "ā"}, {"Ă", "ă"}, {"Ą", "ą"}, {"Ć", "ć"}, {"Č", "č"}, {"Ď", "ď"}, {"Đ", "đ"}, {"Ē", "ē"}, {"Ė", "ė"}, {"Ę", "ę"},
        {"Ě", "ě"}, {"Ğ", "ğ"}, {"Ģ", "ģ"}, {"Ī", "ī"}, {"Į", "į"}, {"İ", "ı"}, {"Ķ", "ķ"}, {"Ĺ", "ĺ"}, {"Ļ", "ļ"}, {"Ľ", "ľ"},
        {"Ł", "ł"}, {"Ń", "ń"}, {"Ņ", "ņ"}, {"Ň", "ň"}, {"Ō", "ō"}, {"Ő", "ő"}, {"Œ", "œ"}, {"Ŕ", "ŕ"}, {"Ŗ", "ŗ"}, {"Ř", "ř"},
        {"Ś", "ś"}, {"Ş", "ş"}, {"Š", "š"}, {"Ţ", "ţ"}, {"Ť", "ť"}, {"Ū", "ū"}, {"Ů", "ů"}, {"Ű", "ű"}, {"Ų", "ų"}, {"Ź", "ź"},
        {"Ż", "ż"}, {"Ž", "ž"},
    };
    return table;
}

} // namespace

std::string utf8ToLower(const std::string& text)
{
    const auto& table = lowerCaseTable();
    std::string result;
    result.reserve(text.size());
    for (std::size_t byte = 0; byte < text.size();) {
        const std::size_t start = byte;
        utf8::nextCodePoint(text, byte);
        // Copied from the source bytes rather than rebuilt from the code point, so malformed or
        // cut-off sequences come out unchanged.
        const std::string character = text.substr(start, byte - start);
        const auto found = table.find(character);
        result += found != table.end() ? found->second : character;
    }
    return result;
}
