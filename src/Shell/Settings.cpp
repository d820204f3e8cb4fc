/*
 * Turns the attributes of one XML settings file into the fields of GameSettings. A caller runs
 * open first, then readEarly, then readLate on the same GameSettings, because the late pass tests
 * the showBanner value that the early pass stored. An absent optional attribute leaves its field
 * at its default, while an absent required one makes the pass return false with the attribute's
 * name. Values that are present but unacceptable become entries in the warnings list and do not
 * stop the reading.
 */
#include "Shell/Settings.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/CodePage.h"
#include "Core/Util/Parse.h"

#include <cctype>
#include <cmath>

namespace {

// The attribute kinds of the settings file.
bool asFlag(const char* text) { return ParseBool(text); }

// A whole number in low..high; outside it (or not a number) a warning, and value keeps its default.
void readBound(const char* text, const char* name, int low, int high, int& value, std::vector<std::string>& warnings)
{
    // An absent attribute is no problem, so it gives no warning.
    if (!text)
        return;
    const int read = ParseInt(text);
    // Both ends are allowed: with low 1, a text of "1" is stored, while "0" goes to the warning.
    if (read >= low && read <= high) {
        value = read;
        return;
    }
    // At this point value still holds what it had on entry, so the message names the number that
    // stays in force.
    warnings.push_back(std::string(name) + " \"" + text + "\" is out of range (" + std::to_string(low) + ".."
                       + std::to_string(high) + "); " + std::to_string(value) + " is used");
}
// Stricter than asFlag: only the exact text "true" turns the flag on, so "TRUE" or "1" reads as
// off.
bool asWordFlag(const char* text) { return text && std::string(text) == "true"; }

} // namespace

// For "pt_BR" the loop stops at 2 letters, "_" is accepted as the separator and "BR" passes as the
// region. "../x" fails with no leading letter, "engl" with four, "en-" with an empty region, and
// "es-419" because digits are not letters.
bool isLanguageCode(const std::string& text)
{
    std::size_t letters = 0;
    // The cast is needed because std::islower is undefined for negative values, which a plain char
    // above 127 can have.
    while (letters < text.size() && std::islower(static_cast<unsigned char>(text[letters])))
        ++letters;
    if (letters < 2 || letters > 3)
        return false;
    if (letters == text.size())
        return true;
    if (text[letters] != '-' && text[letters] != '_')
        return false;
    // The earlier returns guarantee that text[letters] exists, so letters + 1 is at most the size
    // and substr cannot throw.
    const std::string region = text.substr(letters + 1);
    if (region.size() < 2 || region.size() > 4)
        return false;
    for (unsigned char c : region)
        if (!std::isalpha(c))
            return false;
    return true;
}

SettingsFile::Status SettingsFile::open(const std::string& folder)
{
    const std::unique_ptr<char[]> personalText = Core::readWholeFile(folder + "Settings_pers.xml", nullptr, 1);
    const std::unique_ptr<char[]> mainText = Core::readWholeFile(folder + "Settings.xml", nullptr, 1);
    if (!mainText)
        return Status::Missing;
    // Set before parsing, so that fileName() already names the chosen file, both for the parser
    // and for a caller reporting Malformed.
    personal = personalText != nullptr;
    const char* chosen = personal ? personalText.get() : mainText.get();
    if (!document.parse(chosen, fileName()))
        return Status::Malformed;
    root = document.root();
    return root ? Status::Ok : Status::Malformed;
}

// Gives null when the root has no such attribute, and also before a file has been opened. An
// attribute written with an empty value is still found, so it counts as present for the required
// ones.
const char* SettingsFile::attribute(const char* name) const
{
    const rapidxml::xml_attribute<char>* found = root ? root->first_attribute(name) : nullptr;
    return found ? found->value() : nullptr;
}

bool SettingsFile::readEarly(GameSettings& s, std::string& missing) const
{
    // Required attributes, in the order they have always been read.
    const auto required = [&](const char* name) {
        // Only the first absent name is kept. The reading goes on after it, so later attributes
        // that are present are still stored even though the pass will fail.
        const char* value = attribute(name);
        if (!value && missing.empty())
            missing = name;
        return value;
    };
    missing.clear();
    if (const char* v = required("path")) s.path = v;
    if (const char* v = required("locale")) s.locale = v;
    if (const char* v = required("textSpeed")) s.textSpeed = ParseFloat(v);
    if (const char* v = required("codepage")) s.codepage = ParseInt(v);
    if (const char* v = required("ignoreSpaces")) s.ignoreSpaces = asFlag(v);
    if (const char* v = required("numOfSplashes")) s.numOfSplashes = ParseInt(v);
    if (const char* v = required("useCompressedData")) s.useCompressedData = asFlag(v);
    if (const char* v = required("forceNativeResolution")) s.forceNativeResolution = asFlag(v);
    if (const char* v = required("loadStream")) s.loadStream = asFlag(v);
    if (!missing.empty())
        return false;

    // The fraction is dropped, not rounded: "84.9" gives 84.
    if (const char* v = attribute("mult_skip")) s.multSkip = std::trunc(ParseFloat(v));
    if (const char* v = attribute("load_atlas")) s.loadAtlas = asFlag(v);
    if (const char* v = attribute("tvReklama")) s.tvReklama = asFlag(v);
    if (const char* v = attribute("showBanner")) s.showBanner = asFlag(v);
    if (const char* v = attribute("premium")) s.premium = asFlag(v);
    // Needs s.codepage, so it must stay after the required attributes.
    if (const char* v = attribute("appName")) s.appName = convertUtf8ToCodepage(v, s.codepage);
    if (const char* v = attribute("bversion")) s.bversion = v;
    if (const char* v = attribute("muiPrefix")) {
        // The value becomes a folder that every content file is looked up in first: only a
        // language code may name it, never a path.
        const std::string prefix = v;
        if (!isLanguageCode(prefix))
            s.warnings.push_back("muiPrefix \"" + prefix + "\" is not a language code; no language folder is used");
        else if (prefix != "en")
            s.languageFolder = prefix + "/";
    }
    if (const char* v = attribute("kuvo_links")) s.kuvoLinks = asFlag(v);
    if (const char* v = attribute("kuvo_type")) s.kuvoType = v;
    if (const char* v = attribute("clearLog")) s.clearLog = asFlag(v);
    if (const char* v = attribute("saveGfxFileInfo")) s.saveGfxFileInfo = asFlag(v);
    if (const char* v = attribute("moreButton")) s.moreButton = asWordFlag(v);
    if (const char* v = attribute("show_end_mult")) s.showEndMult = asWordFlag(v);
    if (const char* v = attribute("devDataFolder")) s.devDataFolder = v;
    // No null test is needed around these two calls, since readBound accepts an absent attribute.
    readBound(attribute("scriptMillionInstructions"), "scriptMillionInstructions", 1, Lua::kMostMillionInstructions,
              s.scriptMillionInstructions, s.warnings);
    readBound(attribute("scriptMemoryMiB"), "scriptMemoryMiB", Lua::kLeastMemoryMiB, Lua::kMostMemoryMiB,
              s.scriptMemoryMiB, s.warnings);
    return true;
}

bool SettingsFile::readLate(GameSettings& s, std::string& missing) const
{
    missing.clear();
    const auto required = [&](const char* name) {
        const char* value = attribute(name);
        if (!value && missing.empty())
            missing = name;
        return value;
    };
    if (const char* v = required("SitePath")) s.sitePath = v;
    if (const char* v = required("GoToSite")) s.goToSite = asWordFlag(v);
    if (const char* v = required("screensaverLogo")) s.screensaverLogo = asWordFlag(v);
    // bannerPath is required only with the banner on; otherwise its absence is not even noticed.
    if (s.showBanner)
        if (const char* v = required("bannerPath")) s.bannerPath = v;
    return missing.empty();
}
