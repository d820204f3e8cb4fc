#pragma once
// The process-wide collection of named effect templates, in load order. Effect files (XML, or a
// binary ".pbi" twin beside them that takes precedence) are loaded by scripts and screens; an
// effects container copies a template by name each time an object shows that effect. The first
// effect loaded under a name wins; templates live until the process ends.
//
// Effect file, XML: a root of any name with "version" (1 or 2), "Effect" children with "name",
// each with "ParticleSystem" children in the record of the file's version.
// Effect file, binary (little-endian): int32 version, int32 effect count, then per effect its
// name (int32 length + bytes), int32 system count and the systems' records.
//
// Threads: the resource-loader thread may load while the main thread looks effects up, so the
// list has a lock of its own; loads are serialised by a second one (the current group and version
// belong to the load in progress). A lookup never waits for a load to finish.
#include <string>

class AbstractParticleSystem;
class BinaryWriter;
class ParticleEffect;

class EffectsLibrary
{
public:
    // The binary twin ("pbi" in place of the name's last three characters) when it exists, else the
    // XML file. The XML file is not consulted when the twin exists, even when the twin is broken.
    static bool Load(const std::string& file, const std::string& group);
    static bool LoadXmlFile(const std::string& file, const std::string& group);
    static bool LoadBinaryFile(const std::string& file, const std::string& group);

    // Exact, case-sensitive name; null when absent.
    static ParticleEffect* Find(const std::string& name);
    // Find, logging "Effect "name" not found!" when absent.
    static ParticleEffect* GetEffect(const std::string& name);
    static bool IsSupportedVersion(unsigned char version);

    // Writes the binary form of every template, in load order, as a file of the given version (the
    // content tool's path). False, logged, when a system of another version is held (only version-2
    // records have a binary writer) or the file cannot be written.
    static bool SaveBinaryFile(const std::string& file, unsigned char version);
    static bool SaveBinary(BinaryWriter& writer, unsigned char version);

    // Deletes every template (process exit, and tests).
    static void Clear();
    static std::size_t size();

    // The state of the file being read: its resource group and the low byte of its version.
    static std::string currentGroup();
    static void setCurrentGroup(const std::string& group);
    static unsigned char currentVersion();
};

// The particle system of an effect-file version (1, 2 or 3), empty, in the current group; null for
// any other version.
AbstractParticleSystem* CreateParticleSystem(unsigned char version);

// The binary twin of an effect file: the name without its last three characters, then "pbi".
std::string BinaryTwinName(const std::string& file);
