/*
 * Describes to Lua the effect class and two functions that load effect files, both going through
 * loadEffects so that a failure throws.
 */
#include "Effects/EffectsBindings.h"

#include "Effects/EffectsLibrary.h"
#include "Effects/ParticleEffect.h"

#include <stdexcept>
#include <string>

namespace Effects {

namespace {

// A failed load is the script's error: it names the file.
bool loadEffects(const std::string& file, const std::string& group)
{
    if (!EffectsLibrary::Load(file, group))
        throw std::runtime_error("loading effect '" + file + "' failed");
    return true;
}

} // namespace

Lua::Scope effectClasses()
{
    return Lua::class_<ParticleEffect>("Effect");
}

Lua::Scope effectFunctions()
{
    // This form returns true to the script; LoadEffects returns nothing and uses the group
    // "Common". Neither reports failure by its result.
    return (Lua::def("LoadEffectsGroup", [](const std::string& file, const std::string& group) {
                return loadEffects(file, group);
            }),
            Lua::def("LoadEffects", [](const std::string& file) { loadEffects(file, "Common"); }));
}

} // namespace Effects
