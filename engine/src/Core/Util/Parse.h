#pragma once
// Conversions between numbers and text shared by the engine and the game. Parsing and printing
// always use the "C" locale, whatever locale the process runs in.
#include <string>

class TiXmlElement;

// Leading decimal integer of the text (blanks and a sign accepted); 0 when there is none.
// Values beyond the int range saturate.
int ParseInt(const char* text);
// Leading number of the text, as scanf "%f" reads it; 0 when there is none.
float ParseFloat(const char* text);
int StringToInt(const std::string& text);
float StringToFloat(const std::string& text);

// True exactly for the whole text "true" or "1" (case-sensitive); false for null.
bool ParseBool(const char* text);
bool StringToBool(const std::string& text);
// True exactly for "true".
bool IsTrueString(const std::string& text);
// Byte-for-byte equality; false when either is null.
bool StrEqual(const char* a, const char* b);

// Copies the attribute's value and returns true; false, leaving out untouched, when absent.
bool ReadXmlStringAttribute(const TiXmlElement* element, const char* name, std::string& out);
// Optional numeric attributes: false and out untouched when absent; else the text read as "%d"
// (or "%f") in the "C" locale, 0 when it does not parse, and true. Callers preset their defaults.
bool ReadXmlIntAttribute(const TiXmlElement* element, const char* name, int& out);
bool ReadXmlFloatAttribute(const TiXmlElement* element, const char* name, float& out);

std::string IntToString(int value);
std::string UIntToString(unsigned int value);
// Six significant digits in general notation (printf "%g"): the form in which saved games, typed
// variables, scene objects and particle files write their floats.
std::string FloatToString(float value);
std::string CharToString(char c);
// The same text as a string; empty for null.
std::string CStringToString(const char* text);
// Upper-case hexadecimal, two digits per byte of a pointer, no prefix.
std::string PointerToString(const void* pointer);

namespace utils {
// "1" or "0", the form bools take in saved data.
std::string toString(bool value);
}
