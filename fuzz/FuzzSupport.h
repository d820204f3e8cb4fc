#pragma once
// What every fuzz target shares: a private working folder (targets whose parser takes a path get
// the input as a file there), a render device without GL, and no message boxes. Each target
// calls setUp() at the start of every input; the first call does the work, later ones forget
// what the earlier inputs drew. The working
// folder changes then, and libFuzzer opens corpus files as it goes: give it absolute paths.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace fuzz {

void setUp();

// Writes bytes to name in the working folder, replacing the file.
void writeFile(const std::string& name, const std::uint8_t* data, std::size_t size);
void writeFile(const std::string& name, const std::string& text);

// The small picture that fuzzed levels name, "pics/p.png": 8 x 8, its left half clear (so that
// hit tests find both kinds of pixel). Written again only when it is missing.
void writeLevelPicture();

// The input cut at its first "\n--\n": two files in one input (a picture and its alpha, a
// description and its hit mask). Without the mark the second part is empty.
std::pair<std::string, std::string> splitInput(const std::uint8_t* data, std::size_t size);

} // namespace fuzz
