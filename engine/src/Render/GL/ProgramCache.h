#pragma once
// The device's fixed-function programs by draw state. A state's key selects its specialised
// program; a key seen for the first time gets its program generated and compiled then. The states
// the engine draws with from its first frame are compiled when the cache is made. When a driver
// refuses a generated program, the refusal is logged once with the driver's text and that key
// draws with the general program from then on, so nothing disappears from the screen.
#include "Render/GL/FixedFunctionProgram.h"
#include "Render/GL/ProgramKey.h"

#include <map>
#include <memory>

namespace Render {

class ProgramCache
{
public:
    enum class Choice
    {
        Specialised,   // the normal case
        General,       // every state draws with the general program
        Refused,       // generated sources are spoiled, as a driver that refuses them (tests)
    };

    // The general program and the start-up states; false when not even the general program could
    // be made (the reason is logged).
    bool create();
    void destroy();
    bool isValid() const { return general.isValid(); }

    // The program that draws state; never null once create succeeded.
    FixedFunctionProgram* programFor(const DrawState& state);

    void setChoice(Choice value) { choice = value; }
    // Specialised programs made so far (refused keys not counted).
    int specialisedCount() const;
    // Uniform values sent by all programs so far.
    int uniformUploads() const;

private:
    FixedFunctionProgram* specialisedFor(const ProgramKey& key);

    FixedFunctionProgram general;
    // A null entry: the driver refused that key's program.
    std::map<ProgramKey, std::unique_ptr<FixedFunctionProgram>> programs;
    Choice choice = Choice::Specialised;
    bool refusalLogged = false;
};

} // namespace Render
