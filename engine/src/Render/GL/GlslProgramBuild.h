#pragma once
// Compiling and linking a GLSL program, shared by the device's own programs, its mesh programs and
// content programs. Each caller words its errors its own way; the driver's text follows the words.
#include <functional>
#include <string>

namespace Render {

struct GlslErrorWords
{
    const char* vertex = "";     // before the compiler's text for the vertex stage
    const char* fragment = "";   // ... for the fragment stage
    const char* link = "";       // ... for the linker's text
};

// The program's name, or 0 with the words and the driver's text in error. beforeLink runs on the
// unlinked program (to bind attribute locations); the shader objects never outlive the call.
unsigned buildGlslProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const GlslErrorWords& words, std::string& error,
                          const std::function<void(unsigned program)>& beforeLink = {});

} // namespace Render
