/*
 * Keeps one compiled program per key of draw state, built from generated source when the key is
 * first asked for. Start-up and drawing both reach the map through specialisedFor, which also
 * stores failures as null entries. create has to succeed before programFor is used, because the
 * general program it makes is the fallback for those entries.
 */
#include "Render/GL/ProgramCache.h"

#include "Core/Util/Log.h"
#include "Render/GL/ProgramSource.h"
#include "Render/RenderDeviceInterface.h"

#include <cstddef>

namespace Render {

namespace {

// What the engine draws with before and during its first frames: untextured colour, a sprite
// (texture × vertex colour), glyphs (vertex colour, alpha × texture alpha) and untextured colour
// after glyphs (texturing off keeps the glyph combiner), all under the default alpha test, each
// also for white vertices.
std::vector<DrawState> startUpStates()
{
    DrawState untextured;
    DrawState sprite;
    StageState& spriteStage = sprite.stages[0];
    spriteStage.texture = 1;   // any texture: the key only asks whether there is one
    spriteStage.textureKind = STAGE_TEXTURE_2D;
    spriteStage.transformOn = true;
    // Each state from here on is copied from the one before it, so the order matters: afterGlyphs
    // keeps the glyph's combiner and loses only the texture.
    DrawState glyph = sprite;
    applyBindMode(glyph.stages[0], BIND_GLYPH, 1);
    DrawState afterGlyphs = glyph;
    afterGlyphs.stages[0].texture = 0;
    afterGlyphs.stages[0].textureKind = STAGE_TEXTURE_NONE;
    std::vector<DrawState> states = {untextured, sprite, glyph, afterGlyphs};
    // The count is taken before the loop because states grows inside it; four states become eight.
    for (std::size_t i = 0, plain = states.size(); i < plain; ++i)
        states.push_back(withWhiteVertices(states[i]));
    return states;
}

} // namespace

bool ProgramCache::create()
{
    destroy();
    std::string error;
    if (!general.create(generalVertexSource(), generalFragmentSource(), error))
    {
        logError("Render device", "The device's shader program does not compile: " + error);
        return false;
    }
    // A refusal here does not fail create: that key simply draws with the general program.
    for (const DrawState& state : startUpStates())
        specialisedFor(programKeyOf(state));
    return true;
}

void ProgramCache::destroy()
{
    for (auto& entry : programs)
        if (entry.second)
            entry.second->destroy();
    programs.clear();
    general.destroy();
    refusalLogged = false;
}

FixedFunctionProgram* ProgramCache::programFor(const DrawState& state)
{
    if (choice == Choice::General)
        return &general;
    FixedFunctionProgram* program = specialisedFor(programKeyOf(state));
    return program ? program : &general;
}

FixedFunctionProgram* ProgramCache::specialisedFor(const ProgramKey& key)
{
    auto found = programs.find(key);
    // A null entry is returned as it stands, so a refused key is not compiled again at every draw.
    if (found != programs.end())
        return found->second.get();
    std::string vertex = vertexSourceOf(key);
    std::string fragment = fragmentSourceOf(key);
    // Only keys not yet in the map get here, so a changed choice leaves programs already made as
    // they are.
    if (choice == Choice::Refused)
        fragment += "this is not GLSL\n";
    auto made = std::make_unique<FixedFunctionProgram>();
    std::string error;
    if (!made->create(vertex, fragment, error))
    {
        if (!refusalLogged)
            logError("Render device", "The driver refused a generated shader program (" + describe(key) +
                                          "); drawing with the general program instead: " + error);
        refusalLogged = true;
        made.reset();
    }
    else
        logMessage("Render device: program " + std::to_string(specialisedCount() + 1) + " made for " + describe(key));
    // The plain pointer is taken before the move empties made. It is null for a refused key, and
    // otherwise stays good until destroy clears the map.
    FixedFunctionProgram* result = made.get();
    programs.emplace(key, std::move(made));
    return result;
}

int ProgramCache::specialisedCount() const
{
    int count = 0;
    for (const auto& entry : programs)
        count += entry.second ? 1 : 0;
    return count;
}

} // namespace Render

namespace Render {

int ProgramCache::uniformUploads() const
{
    int count = general.uniformUploads();
    for (const auto& entry : programs)
        count += entry.second ? entry.second->uniformUploads() : 0;
    return count;
}

} // namespace Render
