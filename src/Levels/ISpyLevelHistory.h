#pragma once
// What the customers of one player ordered in the last levels played on one hidden-object level:
// found single objects ("<purch>", the objectId) and groups ("<group>", the group name), each with
// its age in levels (0: added in the level being played). The level start loads it to avoid
// repeating orders; finds append to it; the level end saves it, when every record ages by one and
// old ones go.
//
// File: int32 version, then records (string token, string value, int32 age) up to the string
// "<end>"; int32 little-endian, a string is an int32 length and that many bytes.
#include <cstdint>
#include <string>
#include <vector>

class BinaryReader;

class ISpyLevelHistory
{
public:
    static constexpr int kVersion = 5;
    static constexpr const char* kPurchase = "<purch>";
    static constexpr const char* kGroup = "<group>";
    static constexpr const char* kEnd = "<end>";

    struct Record
    {
        std::string token;
        std::string value;
        int age = 0;
    };

    // The history file of a player and a level: "levels/" under the user folder, the unique name,
    // "_", the level id, ".dat". Both names keep [A-Za-z0-9_-] and hex-escape the rest ("%2E"), so
    // neither a separator nor ".." can reach the path.
    static std::string FileName(const std::string& userFolder, const std::string& uniqueName,
                                const std::string& levelId);
    static std::string EscapeName(const std::string& name);

    // Replaces the records with the file's. A missing or unreadable file, or another version,
    // gives no records. A damaged file stops at the damage and keeps the records read before it;
    // a record with a negative age is left out (logged).
    void Load(const std::string& fileName, int version);
    // The same from bytes in memory (the file reader's body; fuzzed).
    void Read(BinaryReader& reader, int version);
    // Ages every record, drops the old ones and writes the file (temporary file, then renamed).
    // Nothing is written without records or without a file name; false then, or when the write
    // failed (logged).
    bool Save();
    // The bytes Save writes, with its side effects on "LastGroupLevel_" variables.
    std::vector<std::uint8_t> Write();
    // No records and no file name: a later Save does nothing (the edit and test load).
    void Clear();

    void addPurchase(const std::string& objectId) { append(kPurchase, objectId); }
    void addGroup(const std::string& groupName) { append(kGroup, groupName); }
    // The age of the first "<purch>" record of that objectId, -1 when there is none.
    int getPurchaseAge(const std::string& objectId) const;
    // 5 while the group was saved fewer than "ISpyLimitAbs_Group" levels ago (any level), else the
    // age of its first "<group>" record, -1 when there is none.
    int getGroupAge(const std::string& groupName) const;
    void resize(std::size_t n) { records.resize(n); }

    const std::vector<Record>& getRecords() const { return records; }
    const std::string& getFileName() const { return fileName; }
    int getVersion() const { return version; }

private:
    void append(const char* token, const std::string& value);
    // False (logged) for a record whose age the game never writes; logs an absurdly old one.
    bool acceptAge(const Record& record) const;
    int firstAge(const char* token, const std::string& value) const;

    std::vector<Record> records;
    int version = kVersion;
    std::string fileName;
};
