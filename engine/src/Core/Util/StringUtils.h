#pragma once
// Small helpers on 8-bit byte strings used all over the engine and the game: paths, splitting and
// trimming, wildcards, indentation and the number conversions of the data formats. UTF-8 helpers are
// in Core/Utf8.h, code-page conversions in Core/CodePage.h.
#include <cstdint>
#include <string>
#include <vector>

// When text begins with prefix, removes it and returns true; otherwise leaves text alone
// (scope prefixes such as "global:" and "temp:").
bool stripPrefix(std::string& text, const std::string& prefix);

// Backslashes become slashes and every run of slashes one slash (pack lookups).
std::string normalizePath(const std::string& path);

// Cuts before the last "." of the last path component; only "/" separates components.
std::string removeExtension(const std::string& path);

// "?" is any one character, "*" one or more characters; other characters match exactly (case
// counts). After a star only the first occurrence of the following literal is tried.
bool wildcardMatch(const std::string& pattern, const std::string& text);

// Without the leading and trailing runs of c.
std::string trimChar(const std::string& text, char c);

// Pieces between separators; with trim each piece loses its outer blanks. Empty pieces between
// separators are kept, a trailing separator adds none, an empty text gives none.
std::vector<std::string> splitString(const std::string& text, const std::string& separator, bool trim = false);
std::vector<std::string> splitString(const std::string& text, char separator, bool trim = false);

// The game's splitting: pieces between runs of any of the delimiter characters, appended to out.
// Leading delimiters are skipped and pieces are never empty, except that a text ending in exactly
// one delimiter gives a final empty piece ("a,b," gives a, b and ""; "a,b,," gives a and b).
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);

// indent before the first line (unless skipFirst) and after every line break that is not the
// last character.
std::string indentLines(const std::string& text, const std::string& indent, bool skipFirst = false);

// Decimal text of n, "-" for negatives; the whole int range.
std::string intToString(int n);

// The data formats' integer reading: an optional "-", then digits. A leading "0" reads as 0 (so
// "007" is 0). Characters are not checked; the result wraps like 32-bit arithmetic. "" gives 0.
int stringToInt(const std::string& text);

// Octal number with an optional "-"; a blank counts as 0; stops at a zero byte (tar header fields).
std::int64_t parseOctal(const std::string& text);

// Hexadecimal digits, either letter case; a character that is no hex digit counts as 0.
unsigned int parseHex(const std::string& text);
