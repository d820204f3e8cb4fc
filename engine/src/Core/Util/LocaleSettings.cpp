#include "Core/Util/LocaleSettings.h"

#include <cstdlib>

namespace Core {

namespace {

bool ignoreSpaces = false;
int codepage = 0;
bool languageFolderChosen = false;
std::string& chosenLanguageFolder()
{
    static std::string folder;
    return folder;
}

struct LanguageEntry
{
    int primaryId;        // Windows primary language identifier
    const char* isoCode;  // ISO 639-1 code, as in POSIX locale names
    const char* folder;
};

// The languages that have a folder of their own. Norwegian appears as "no", "nb" and "nn" in
// locale names.
const LanguageEntry kLanguages[] = {
    {1, "ar", "ar/"},  {2, "bg", "bg/"},  {4, "zh", "zh/"},  {5, "cs", "cs/"},  {6, "da", "da/"},
    {7, "de", "de/"},  {8, "el", "el/"},  {10, "es", "es/"}, {11, "fi", "fi/"}, {12, "fr", "fr/"},
    {13, "he", "he/"}, {14, "hu", "hu/"}, {16, "it", "it/"}, {17, "ja", "ja/"}, {18, "ko", "ko/"},
    {19, "nl", "nl/"}, {20, "no", "no/"}, {20, "nb", "no/"}, {20, "nn", "no/"}, {21, "pl", "pl/"},
    {22, "pt", "pt/"}, {24, "ro", "ro/"}, {25, "ru", "ru/"}, {26, "hr", "hr/"}, {27, "sk", "sk/"},
    {29, "sv", "sv/"}, {31, "tr", "tr/"}, {34, "uk", "uk/"}, {36, "sl", "sl/"},
};

// Windows ids of languages without a folder that a locale name may still name; the rest give 0.
const LanguageEntry kOtherLanguages[] = {
    {9, "en", ""}, {15, "is", ""}, {3, "ca", ""}, {37, "et", ""}, {38, "lv", ""}, {39, "lt", ""},
};

} // namespace

std::string LocaleSettings::language = "English";

void LocaleSettings::setIgnoreSpaces(bool ignore) { ignoreSpaces = ignore; }
bool LocaleSettings::getIgnoreSpaces() { return ignoreSpaces; }

void LocaleSettings::setCodepage(int newCodepage) { codepage = newCodepage; }
int LocaleSettings::getCodepage() { return codepage; }

bool LocaleSettings::hasLanguageFolder() { return languageFolderChosen; }

std::string LocaleSettings::getLanguageFolder()
{
    return languageFolderChosen ? chosenLanguageFolder() : std::string();
}

void LocaleSettings::setLanguageFolder(const std::string& folder)
{
    languageFolderChosen = true;
    if (!folder.empty()) {
        chosenLanguageFolder() = folder;
        return;
    }
    const std::string systemFolder = folderForPrimaryLanguage(userInterfaceLanguage());
    if (!systemFolder.empty())
        chosenLanguageFolder() = systemFolder;
}

std::string LocaleSettings::folderForPrimaryLanguage(int primaryLanguageId)
{
    for (const LanguageEntry& entry : kLanguages) {
        if (entry.primaryId == primaryLanguageId)
            return entry.folder;
    }
    return std::string();
}

int LocaleSettings::primaryLanguageOfLocaleName(const std::string& localeName)
{
    // "ru_RU.UTF-8@euro" -> "ru"; "C" and "POSIX" name no language.
    const std::string code = localeName.substr(0, localeName.find_first_of("_.@"));
    for (const LanguageEntry& entry : kLanguages) {
        if (code == entry.isoCode)
            return entry.primaryId;
    }
    for (const LanguageEntry& entry : kOtherLanguages) {
        if (code == entry.isoCode)
            return entry.primaryId;
    }
    return 0;
}

// The user-interface language on Linux: the message locale in the usual order of precedence,
// LC_ALL, then LC_MESSAGES, then LANG. Unset or empty variables are skipped.
int LocaleSettings::userInterfaceLanguage()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return primaryLanguageOfLocaleName(value);
    }
    return 0;
}

void LocaleSettings::reset()
{
    language = "English";
    ignoreSpaces = false;
    codepage = 0;
    languageFolderChosen = false;
    chosenLanguageFolder().clear();
}

} // namespace Core
