#include "Levels/ISpyLevelHistory.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Core/Util/Log.h"
#include "Shell/GameState/GameInfo.h"
#include "math/CheckedMath.h"

namespace {

constexpr int kDefaultLimit = 3;
constexpr int kRecentGroupAge = 5;
constexpr int kNeverPlayedGroupLevel = -100;
// Ages count levels played since the record was added; no player plays this many.
constexpr int kOldestAge = 1000000;

bool isSafeNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string lastGroupLevelKey(const std::string& groupName)
{
    return "LastGroupLevel_" + groupName;
}

} // namespace

std::string ISpyLevelHistory::EscapeName(const std::string& name)
{
    static const char* const digits = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : name)
    {
        if (isSafeNameChar(c))
        {
            escaped += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        escaped += '%';
        escaped += digits[byte >> 4];
        escaped += digits[byte & 15];
    }
    return escaped;
}

std::string ISpyLevelHistory::FileName(const std::string& userFolder, const std::string& uniqueName,
                                       const std::string& levelId)
{
    return userFolder + "levels/" + EscapeName(uniqueName) + "_" + EscapeName(levelId) + ".dat";
}

void ISpyLevelHistory::Clear()
{
    records.clear();
    fileName.clear();
}

void ISpyLevelHistory::Load(const std::string& name, int fileVersion)
{
    records.clear();
    fileName = name;
    version = fileVersion;
    BinaryReader reader;
    if (reader.LoadFile(name))
        Read(reader, fileVersion);
}

void ISpyLevelHistory::Read(BinaryReader& reader, int fileVersion)
{
    records.clear();
    version = fileVersion;
    if (reader.readInt32() != fileVersion || !reader.isOk())
        return;
    // A length past the end or a negative one fails the reader: reading stops there, and only
    // whole records are kept.
    std::string token = reader.readString();
    while (reader.isOk() && token != kEnd)
    {
        Record record;
        record.token = std::move(token);
        record.value = reader.readString();
        record.age = reader.readInt32();
        if (!reader.isOk())
            return;
        if (acceptAge(record))
            records.push_back(std::move(record));
        token = reader.readString();
    }
}

// The game writes ages from 0 upwards only. A negative one would read as "never ordered" and keep
// the record for ever: it is left out. One past any level count is kept (it ages out at the next
// save, where its ageing saturates) but said to be damaged.
bool ISpyLevelHistory::acceptAge(const Record& record) const
{
    // The tokens' angle brackets are kept out of the HTML log.
    const char* kind = record.token == kPurchase ? "the purchase" : (record.token == kGroup ? "the group" : "the record");
    const std::string where = "Level history " + fileName + ": " + kind + " \"" + record.value + "\"";
    if (record.age < 0)
    {
        logError("ISpyLevelHistory", where + " has a negative age (" + std::to_string(record.age)
                                         + "); the record is left out");
        return false;
    }
    if (record.age > kOldestAge)
        logError("ISpyLevelHistory", where + " has the age " + std::to_string(record.age) + ", more than "
                                         + std::to_string(kOldestAge) + " levels; it ages out when the level is left");
    return true;
}

std::vector<std::uint8_t> ISpyLevelHistory::Write()
{
    BinaryWriter writer;
    writer.writeInt32(version);
    const int purchaseLimit = gameInfo.getGlobalInt("ISpyLimit_Purch", kDefaultLimit);
    const int groupLimit = gameInfo.getGlobalInt("ISpyLimit_Group", kDefaultLimit);
    const int levelNumber = gameInfo.getLocalInt("AbsoluteLevelNumber", 0);
    for (const Record& record : records)
    {
        // The age comes from the saved file: one at the int limit stays there (and ages out).
        const int age = math::saturatingAdd(record.age, 1);
        int limit = -1;
        if (record.token == kPurchase)
            limit = purchaseLimit;
        else if (record.token == kGroup)
        {
            gameInfo.setLocalInt(lastGroupLevelKey(record.value), levelNumber);
            limit = groupLimit;
        }
        if (age >= limit)
            continue; // aged out, or a token this version does not know
        writer.writeString(record.token);
        writer.writeString(record.value);
        writer.writeInt32(age);
    }
    writer.writeString(kEnd);
    return writer.getBuffer();
}

bool ISpyLevelHistory::Save()
{
    if (records.empty() || fileName.empty())
        return false;
    BinaryWriter writer;
    writer.getBuffer() = Write();
    return writer.writeToFile(fileName);
}

void ISpyLevelHistory::append(const char* token, const std::string& value)
{
    records.push_back({token, value, 0});
}

int ISpyLevelHistory::firstAge(const char* token, const std::string& value) const
{
    for (const Record& record : records)
        if (record.token == token && record.value == value)
            return record.age;
    return -1;
}

int ISpyLevelHistory::getPurchaseAge(const std::string& objectId) const
{
    return firstAge(kPurchase, objectId);
}

int ISpyLevelHistory::getGroupAge(const std::string& groupName) const
{
    const int last = gameInfo.getLocalInt(lastGroupLevelKey(groupName), kNeverPlayedGroupLevel);
    const int now = gameInfo.getLocalInt("AbsoluteLevelNumber", 0);
    if (static_cast<long long>(now) - last < gameInfo.getGlobalInt("ISpyLimitAbs_Group", kDefaultLimit))
        return kRecentGroupAge;
    return firstAge(kGroup, groupName);
}
