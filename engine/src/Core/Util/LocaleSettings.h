#pragma once
// The language settings every part of the engine consults: the text language, the code page of
// 8-bit texts, whether text is laid out without spaces, and the language folder ("ru/" and the
// like) under which localised copies of content files are looked up first. Filled once at start-up
// on the main thread, read afterwards.
#include <string>

namespace Core {

class LocaleSettings
{
public:
    static std::string language; // "English" by default

    static void setIgnoreSpaces(bool ignore);
    static bool getIgnoreSpaces();

    // Windows code-page number; 0 is the ANSI code page.
    static void setCodepage(int codepage);
    static int getCodepage();

    static bool hasLanguageFolder();
    // The folder when one was chosen, else "".
    static std::string getLanguageFolder();
    // Chooses the folder; an empty text takes the folder of the user's interface language (no
    // folder for English and for languages without one). Marks a folder as chosen either way.
    static void setLanguageFolder(const std::string& folder);

    // The folder for a Windows primary language id, "" when none (English and the rest).
    static std::string folderForPrimaryLanguage(int primaryLanguageId);
    // The user's interface language as a Windows primary language id, 0 when unknown.
    static int userInterfaceLanguage();
    // The same for a POSIX locale name such as "ru_RU.UTF-8" or "de".
    static int primaryLanguageOfLocaleName(const std::string& localeName);

    // Back to the defaults (tests).
    static void reset();
};

} // namespace Core
