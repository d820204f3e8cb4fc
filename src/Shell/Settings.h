#pragma once
// The installation's settings: "Settings.xml" in the start folder, or the personal copy
// "Settings_pers.xml" read in its place when present ("Settings.xml" must exist either way). Every
// setting is an attribute of the root element. Nothing ever writes these files.
#include "Lua/ScriptLimits.h"
#include "Xml/ReadOnlyDocument.h"

#include <string>
#include <vector>

struct GameSettings
{
    // Read before the saved-game template is handled.
    std::string path;
    std::string locale;
    float textSpeed = 0.0f;
    int codepage = 0;
    bool ignoreSpaces = false;
    int numOfSplashes = 0;
    bool useCompressedData = false;      // kept; nothing acts on it
    bool forceNativeResolution = false;
    bool loadStream = false;
    float multSkip = 84.0f;              // whole seconds: the fraction is cut off when read
    bool loadAtlas = false;
    bool tvReklama = false;
    bool showBanner = false;
    bool premium = false;
    std::string appName = "Quillmere Dunmarrow"; // converted to the code page
    std::string bversion = "quorvel";
    std::string languageFolder;          // from "muiPrefix": "de/" and the like, "" for none
    bool kuvoLinks = true;
    std::string kuvoType;
    bool clearLog = true;
    bool saveGfxFileInfo = true;
    bool moreButton = true;
    bool showEndMult = true;
    // Where the developer tools (DevMode) write data and where DevMode reads it first; "" for none.
    std::string devDataFolder;
    // The bounds of a script run: millions of Lua instructions, and MiB the scripts may hold. A
    // value out of range is a warning and the default is kept.
    int scriptMillionInstructions = Lua::kDefaultMillionInstructions;
    int scriptMemoryMiB = Lua::kDefaultMemoryMiB;

    // Read after the log is open and the saved game loaded.
    std::string sitePath;
    bool goToSite = false;
    bool screensaverLogo = false;
    std::string bannerPath;              // only read when showBanner is on

    // Problems found before the log was open, to be logged once it is.
    std::vector<std::string> warnings;
};

class SettingsFile
{
public:
    enum class Status { Ok, Missing, Malformed };

    // Reads "Settings_pers.xml" and "Settings.xml" from the folder and parses the chosen one.
    // Missing: "Settings.xml" is missing or empty. Malformed: the chosen file is not XML.
    Status open(const std::string& folder);
    bool usesPersonalCopy() const { return personal; }
    // The chosen file's name, for messages.
    std::string fileName() const { return personal ? "Settings_pers.xml" : "Settings.xml"; }
    // Why a Malformed file is not read (the XML error, or nesting deeper than the readers take).
    const std::string& problem() const { return document.errorText(); }

    // The attributes read early and late, converted by kind. False, with the attribute's name in
    // missing, when a required attribute is absent; what was read before it is kept.
    bool readEarly(GameSettings& settings, std::string& missing) const;
    bool readLate(GameSettings& settings, std::string& missing) const;

private:
    const char* attribute(const char* name) const;

    Xml::ReadOnlyDocument document;
    rapidxml::xml_node<char>* root = nullptr;
    bool personal = false;
};

// True for a short language code that may name a folder: two or three lower-case letters,
// optionally followed by "-" or "_" and a two- to four-letter region or script ("pt_BR").
bool isLanguageCode(const std::string& text);
