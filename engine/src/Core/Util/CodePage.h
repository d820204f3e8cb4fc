#pragma once
// Conversions between 8-bit Windows code pages, UTF-16 and UTF-8 (iconv underneath). A code page
// is its Windows number (1251, 1252, 65001 ...); 0 is the ANSI code page, Windows-1252 here. Every
// input is read as a zero-terminated text: bytes after an embedded zero are ignored.
// Bytes that are not valid in the source encoding become U+FFFD; characters the target code page
// lacks become "?". A code page iconv does not know gives an empty result.
#include <string>

std::u16string codepageToUtf16(const std::string& text, int codepage);
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
std::string utf16ToCodepage(const std::u16string& text, int codepage);

std::string convertCodepageToUtf8(const std::string& text, int codepage);
std::string convertUtf8ToCodepage(const std::string& text, int codepage);

// The iconv name of a Windows code page ("" for none we know).
std::string codepageName(int codepage);
