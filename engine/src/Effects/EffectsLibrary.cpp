/*
 * Loads effect files into one process-wide list of named templates, looks them up and writes them
 * back in binary form. Each public load takes loadMutex, records the group and then the file's
 * version as shared state, and reads the effects one by one; CreateParticleSystem reads the group
 * back when it builds their systems. A finished template joins the list under listMutex, which the
 * load takes only briefly, so lookups can run between two effects of the same file.
 */
#include "Effects/EffectsLibrary.h"

#include "Core/Files/BinaryReader.h"
#include "Core/Files/BinaryWriter.h"
#include "Core/Files/FileStream.h"
#include "Core/Files/FileUtils.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Effects/AbstractParticleSystem.h"
#include "Effects/ParticleEffect.h"
#include "Effects/ParticleSystemVer1.h"
#include "Effects/ParticleSystemVer2.h"
#include "Effects/ParticleSystemVer3.h"
#include "Xml/TinyXml.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// The versions a file header may carry. CreateParticleSystem can also build version 3, but a file
// marked 3 is refused before any system is created.
constexpr unsigned char kAcceptedVersions[] = {1, 2};

struct LibraryState
{
    std::mutex listMutex; // the templates
    std::vector<ParticleEffect*> effects;

    std::mutex loadMutex; // one file at a time

    std::mutex stateMutex; // the current group and version
    std::string group = "Common";
    unsigned char version = 0;

    ~LibraryState()
    {
        for (ParticleEffect* effect : effects)
            delete effect;
    }
};

LibraryState& state()
{
    // A function-local static is built on first use, in a thread-safe way, so the library is ready
    // even for callers that run during static initialisation.
    static LibraryState library;
    return library;
}

void setCurrentVersion(unsigned char version)
{
    std::lock_guard<std::mutex> lock(state().stateMutex);
    state().version = version;
}

// Appends unless the name is taken; false (nothing kept) when it is.
bool appendUnique(ParticleEffect* effect)
{
    LibraryState& library = state();
    // The search and the append share one lock, so two threads cannot both add the same name. On
    // false the caller still owns the effect and has to delete it.
    std::lock_guard<std::mutex> lock(library.listMutex);
    for (const ParticleEffect* held : library.effects)
        if (held->name == effect->name)
            return false;
    library.effects.push_back(effect);
    return true;
}

void logDuplicate(const std::string& file, const std::string& name)
{
    logError(file + ": effect \"" + name + "\" already exist!");
}

bool readXml(const std::string& file, const std::string& group)
{
    Xml::TiXmlDocument document;
    // LoadFile also fails on malformed XML, so a parse error ends here just as an absent file
    // does.
    if (!document.LoadFile(file) || !document.RootElement())
    {
        logError("Cannot find file \"" + file + "\"");
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    std::string versionText;
    ReadXmlStringAttribute(root, "version", versionText);
    // Only the low byte counts: 258 becomes 2 and is read as a version-2 file.
    const unsigned char version = static_cast<unsigned char>(ParseInt(versionText.c_str()) & 0xFF);
    setCurrentVersion(version);
    if (!EffectsLibrary::IsSupportedVersion(version))
    {
        logError("Unsupported effect version: " + file);
        return false;
    }
    for (const TiXmlElement* element = root->FirstChildElement("Effect"); element;
         element = element->NextSiblingElement("Effect"))
    {
        std::string name;
        if (!ReadXmlStringAttribute(element, "name", name))
            continue;
        // Looking the name up first spares building the systems of a duplicate; appendUnique below
        // still decides.
        if (EffectsLibrary::Find(name))
        {
            logDuplicate(file, name);
            continue;
        }
        auto* effect = new ParticleEffect(group);
        effect->LoadXml(element, version);
        if (!appendUnique(effect))
        {
            logDuplicate(file, name);
            delete effect;
        }
    }
    // Skipped elements, whether nameless or duplicate, do not make the load fail.
    return true;
}

// The bytes of a packed or disk file.
bool readBytes(const std::string& file, BinaryReader& reader)
{
    Core::PackedData data(true);
    if (!data.open(file) || !data.hasData() || data.size == 0)
        return false;
    // The reader gets a copy of the bytes, because data goes out of scope when this function
    // returns.
    reader.setData(std::vector<std::uint8_t>(data.data, data.data + data.size));
    return true;
}

bool readBinary(const std::string& file, const std::string& group)
{
    BinaryReader reader;
    if (!readBytes(file, reader))
    {
        logError("Cannot find file \"" + file + "\"");
        return false;
    }
    const unsigned char version = static_cast<unsigned char>(reader.readInt32() & 0xFF);
    // This has to come before the effect loop: ParticleEffect::LoadBinary takes no version
    // argument and asks the library for the current one.
    setCurrentVersion(version);
    // Testing isOk as well refuses a file too short for its header, whatever value the failed read
    // produced.
    if (!reader.isOk() || !EffectsLibrary::IsSupportedVersion(version))
    {
        logError("Unsupported effect version: " + file);
        return false;
    }
    const int count = reader.readInt32();
    // A count of zero or less reads no effects, and the load still succeeds.
    for (int i = 0; i < count; ++i)
    {
        auto* effect = new ParticleEffect(group);
        effect->name = reader.readString();
        // A short or damaged file stops here: the effects read before it stay, the rest cannot be
        // found, and the load counts as failed.
        if (!reader.isOk() || !effect->LoadBinary(reader))
        {
            delete effect;
            logError("Effects", "The effect file \"" + file + "\" ends early or is damaged (effect " +
                                    std::to_string(i + 1) + " of " + std::to_string(count) + ").");
            return false;
        }
        if (!appendUnique(effect))
        {
            // Its records have been read, so the following effects stay aligned.
            logDuplicate(file, effect->name);
            delete effect;
        }
    }
    return true;
}

} // namespace

std::string BinaryTwinName(const std::string& file)
{
    // The dot is kept, as it lies before the last three characters: "fire.xml" gives "fire.pbi". A
    // name shorter than three characters gives just "pbi".
    return file.substr(0, file.size() >= 3 ? file.size() - 3 : 0) + "pbi";
}

bool EffectsLibrary::Load(const std::string& file, const std::string& group)
{
    std::lock_guard<std::mutex> lock(state().loadMutex);
    // Set only once the load lock is held; otherwise a load waiting its turn would change the
    // group under the one in progress. The mutex is not recursive, so nothing called during a load
    // may start another.
    setCurrentGroup(group);
    const std::string twin = BinaryTwinName(file);
    if (Core::fileExists(twin))
        return readBinary(twin, group);
    return readXml(file, group);
}

bool EffectsLibrary::LoadXmlFile(const std::string& file, const std::string& group)
{
    std::lock_guard<std::mutex> lock(state().loadMutex);
    setCurrentGroup(group);
    return readXml(file, group);
}

bool EffectsLibrary::LoadBinaryFile(const std::string& file, const std::string& group)
{
    std::lock_guard<std::mutex> lock(state().loadMutex);
    setCurrentGroup(group);
    return readBinary(file, group);
}

ParticleEffect* EffectsLibrary::Find(const std::string& name)
{
    LibraryState& library = state();
    // The lock covers the search alone. The result stays valid while the list grows, because the
    // list holds pointers and the templates themselves do not move; Clear leaves it dangling.
    std::lock_guard<std::mutex> lock(library.listMutex);
    for (ParticleEffect* effect : library.effects)
        if (effect->name == name)
            return effect;
    return nullptr;
}

ParticleEffect* EffectsLibrary::GetEffect(const std::string& name)
{
    ParticleEffect* effect = Find(name);
    if (!effect)
        logError("Effect \"" + name + "\" not found!");
    return effect;
}

bool EffectsLibrary::IsSupportedVersion(unsigned char version)
{
    return std::find(std::begin(kAcceptedVersions), std::end(kAcceptedVersions), version) !=
           std::end(kAcceptedVersions);
}

bool EffectsLibrary::SaveBinary(BinaryWriter& writer, unsigned char version)
{
    LibraryState& library = state();
    std::lock_guard<std::mutex> lock(library.listMutex);
    // Every system is checked before the first byte is written, so a refusal leaves the writer
    // untouched. Without any systems there is nothing to refuse, and the given version goes into
    // the header as it is.
    for (const ParticleEffect* effect : library.effects)
        for (const AbstractParticleSystem* system : effect->getSystems())
            if (system->version != version || version != 2)
            {
                logError("Effects", "The effect \"" + effect->name + "\" holds a version-" +
                                        std::to_string(system->version) + " system; only version-2 effects are written.");
                return false;
            }
    // The order mirrors readBinary and ParticleEffect::LoadBinary, so a change here needs the same
    // change there. The list stays locked throughout, which keeps the count true to the effects
    // that follow.
    writer.writeInt32(version);
    writer.writeInt32(static_cast<int>(library.effects.size()));
    for (ParticleEffect* effect : library.effects)
    {
        writer.writeString(effect->name);
        writer.writeInt32(static_cast<int>(effect->getSystems().size()));
        for (AbstractParticleSystem* system : effect->getSystems())
            system->SaveBinary(writer);
    }
    return true;
}

bool EffectsLibrary::SaveBinaryFile(const std::string& file, unsigned char version)
{
    BinaryWriter writer;
    return SaveBinary(writer, version) && writer.writeToFile(file);
}

void EffectsLibrary::Clear()
{
    LibraryState& library = state();
    std::lock_guard<std::mutex> lock(library.listMutex);
    for (ParticleEffect* effect : library.effects)
        delete effect;
    library.effects.clear();
}

std::size_t EffectsLibrary::size()
{
    LibraryState& library = state();
    std::lock_guard<std::mutex> lock(library.listMutex);
    return library.effects.size();
}

std::string EffectsLibrary::currentGroup()
{
    std::lock_guard<std::mutex> lock(state().stateMutex);
    // The copy is made before the lock is released, so a later change of group cannot affect the
    // caller's string.
    return state().group;
}

void EffectsLibrary::setCurrentGroup(const std::string& group)
{
    std::lock_guard<std::mutex> lock(state().stateMutex);
    state().group = group;
}

unsigned char EffectsLibrary::currentVersion()
{
    std::lock_guard<std::mutex> lock(state().stateMutex);
    return state().version;
}

// The caller owns the result. Its group comes from the library's shared state, so that must be set
// before the call.
AbstractParticleSystem* CreateParticleSystem(unsigned char version)
{
    AbstractParticleSystem* system = nullptr;
    switch (version)
    {
    case 1:
        system = new ParticleSystemVer1;
        break;
    case 2:
        system = new ParticleSystemVer2;
        break;
    case 3:
        system = new ParticleSystemVer3;
        break;
    default:
        return nullptr;
    }
    system->group = EffectsLibrary::currentGroup();
    return system;
}
