#pragma once
// UTF-8 text by character: text entry and layout count characters, not bytes. Decoding never reads
// past the end of the text, whatever the bytes are.
#include <cstddef>
#include <cstdint>
#include <string>

namespace utf8 {

// Decodes the character at byteIndex and moves byteIndex past it. The lead byte gives the length
// (1 to 4 bytes); continuation bytes are taken as they are. A byte that cannot lead a character
// gives 0 and one byte's step; a character cut off by the end of the text gives 0 and stops at the
// end. At or past the end: 0, byteIndex unchanged.
std::uint32_t nextCodePoint(const std::string& text, std::size_t& byteIndex);

std::size_t length(const std::string& text);

// Characters index .. index + count - 1, cut at the end; an index at or past the end gives the
// whole text.
std::string substr(const std::string& text, std::size_t index, std::size_t count);

// Without characters index .. index + count - 1; an index at or past the end gives "".
std::string erase(const std::string& text, std::size_t index, std::size_t count);

// piece inserted before character index; at or past the end it is appended.
std::string insert(const std::string& text, std::size_t index, const std::string& piece);

} // namespace utf8

// Lower case for the Latin, Cyrillic and Western/Central European capitals that pack file names
// use (a fixed table; İ becomes dotless ı). Other characters are kept.
std::string utf8ToLower(const std::string& text);
