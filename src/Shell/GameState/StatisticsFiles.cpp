/*
 * Builds a player's tables from an XML definition, fills them from disk and writes them back.
 * LoadStatDefinitions passes the text to ReadDefinitions, which sets each table's header and path,
 * and only then calls LoadRows, which needs both. The user folder must be set before loading or
 * saving, because the paths are relative to it.
 */
#include "Shell/GameState/StatisticsFiles.h"

#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Shell/GameState/PlayerInfo.h"
#include "Xml/TinyXml.h"

namespace {

bool isSafeNameCharacter(char c)
{
    // Explicit ranges keep the test independent of the locale; a byte of a multi-byte UTF-8 letter
    // fails it.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// A file name of the data: no folder parts, no "..", no control characters.
bool isPlainFileName(const std::string& name)
{
    if (name.empty() || name == "." || name.find("..") != std::string::npos)
        return false;
    // Without the cast, bytes above 0x7F would be negative where char is signed and count as
    // control characters.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            return false;
    return true;
}

std::string attribute(const TiXmlElement* element, const char* name)
{
    // A missing attribute gives a null pointer, from which a std::string must not be built.
    const char* value = element->Attribute(name);
    return value ? value : "";
}

} // namespace

std::string StatisticsFiles::FolderName(const std::string& uniqueName)
{
    if (uniqueName.empty())
        return "0";
    for (char c : uniqueName)
        if (!isSafeNameCharacter(c))
            return "0";
    return uniqueName;
}

std::map<std::string, StatRecord> StatisticsFiles::ReadDefinitions(const std::string& xmlText,
                                                                   const std::string& uniqueName)
{
    std::map<std::string, StatRecord> tables;
    Xml::TiXmlDocument document;
    document.ParseText(xmlText);
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || !root) {
        logError("Statistics", "StatInfo.xml is not readable XML: " + document.ErrorText());
        return tables;
    }
    const std::string folder = "Log\\" + FolderName(uniqueName) + "\\";
    for (const TiXmlElement* e = root->FirstChildElement("StatInFile"); e; e = e->NextSiblingElement("StatInFile")) {
        const std::string file = attribute(e, "fileName") + attribute(e, "typeFile");
        if (!isPlainFileName(file)) {
            logError("Statistics", "StatInfo.xml: the file name \"" + file + "\" is refused; the table \""
                                       + attribute(e, "nameStat") + "\" is not kept");
            continue;
        }
        StatRecord record;
        record.header = attribute(e, "param") + "\n";
        // For the unique name "anna-1", "clicks" and ".txt" give "Log\anna-1\clicks.txt";
        // StatRecord turns the backslashes when it opens the file.
        record.path = folder + file;
        tables.emplace(attribute(e, "nameStat"), record); // the first of a name stays
    }
    return tables;
}

void StatisticsFiles::LoadStatDefinitions(PlayerInfo& player)
{
    // Cleared before the early returns, so a missing or unreadable definitions file leaves the
    // player without tables rather than with old ones.
    player.stats.clear();
    if (!Core::fileExists("StatInfo.xml"))
        return;
    std::size_t size = 0;
    const std::unique_ptr<char[]> bytes = Core::readWholeFile("StatInfo.xml", &size);
    if (!bytes)
        return;
    player.stats = ReadDefinitions(std::string(bytes.get(), size), player.variables.getString("uniqueName", "0"));
    for (auto& [name, table] : player.stats)
        table.LoadRows(userFolder);
}

void StatisticsFiles::SaveStats(const PlayerInfo& player)
{
    for (const auto& [name, table] : player.stats)
        if (!table.path.empty()) // tables made on demand have no file
            table.Save(userFolder);
}
