/*
 * Converts text from data files and XML attributes to numbers and bools, and values back to text.
 * The numeric XML readers copy an attribute into a local string and pass it to ParseInt or
 * ParseFloat, which hand a fixed "C" locale to each conversion, so the process locale is neither
 * consulted nor switched. The parsers do not report failure: text without a number simply reads as
 * 0.
 */
#include "Core/Util/Parse.h"

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include <tinyxml.h>

namespace {

// A "C" locale object for the _l conversions, created once.
locale_t cLocale() {
    // The static is initialised once even when several threads arrive together, and it is kept for
    // the life of the process, so callers must not free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

} // namespace

int ParseInt(const char* text) {
    if (!text) return 0;
    char* end = nullptr;
    errno = 0;
    // Reading into 64 bits lets values outside the int range be seen and clamped: "3000000000"
    // gives INT_MAX. Longer numbers end there too, since strtoll itself saturates. "12px" gives
    // 12.
    const long long value = strtoll_l(text, &end, 10, cLocale());
    if (end == text) return 0;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float ParseFloat(const char* text) {
    if (!text) return 0.0f;
    char* end = nullptr;
    const float value = strtof_l(text, &end, cLocale());
    if (end == text) return 0.0f;
    return value;
}

int StringToInt(const std::string& text) { return ParseInt(text.c_str()); }

float StringToFloat(const std::string& text) { return ParseFloat(text.c_str()); }

bool ParseBool(const char* text) {
    if (!text) return false;
    return std::strcmp(text, "true") == 0 || std::strcmp(text, "1") == 0;
}

bool StringToBool(const std::string& text) { return ParseBool(text.c_str()); }

bool IsTrueString(const std::string& text) { return text == "true"; }

bool StrEqual(const char* a, const char* b) {
    if (!a || !b) return false;
    return std::strcmp(a, b) == 0;
}

bool ReadXmlStringAttribute(const TiXmlElement* element, const char* name, std::string& out) {
    if (!element || !name) return false;
    const char* value = element->Attribute(name);
    if (!value) return false;
    out = value;
    return true;
}

bool ReadXmlIntAttribute(const TiXmlElement* element, const char* name, int& out) {
    // The local string keeps out at the caller's default when the attribute is absent; one that is
    // present but empty sets it to 0.
    std::string text;
    if (!ReadXmlStringAttribute(element, name, text)) return false;
    out = ParseInt(text.c_str());
    return true;
}

bool ReadXmlFloatAttribute(const TiXmlElement* element, const char* name, float& out) {
    std::string text;
    if (!ReadXmlStringAttribute(element, name, text)) return false;
    out = ParseFloat(text.c_str());
    return true;
}

std::string IntToString(int value) {
    // std::to_string of an int never uses locale grouping or separators.
    return std::to_string(value);
}

std::string UIntToString(unsigned int value) { return std::to_string(value); }

std::string FloatToString(float value) {
    char text[32];
    // Large values lose digits: 1234567 becomes 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    // snprintf follows LC_NUMERIC; data files always carry a decimal point.
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

std::string CharToString(char c) { return std::string(1, c); }

std::string CStringToString(const char* text) { return text ? std::string(text) : std::string(); }

std::string PointerToString(const void* pointer) {
    // Two digits per byte plus the terminator, 17 characters with 8-byte pointers.
    char text[2 * sizeof(void*) + 1];
    std::snprintf(text, sizeof text, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                  reinterpret_cast<std::uintptr_t>(pointer));
    return text;
}

namespace utils {
std::string toString(bool value) { return value ? "1" : "0"; }
}
