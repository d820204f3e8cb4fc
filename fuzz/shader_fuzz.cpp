// Shader programs: a GLSL source scanned for the uniforms the device gives registers to, and a
// "Shaders" description element (its "VSParam" and "PSParam" tables) read into a program.
#include "FuzzSupport.h"
#include "Render/ShaderProgramGLSL.h"
#include "Xml/Depth.h"

#include <rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Render::assignShaderRegisters(text);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> document;
    try
    {
        Xml::throwIfTooDeepForRapidXml(buffer.data()); // as the engine's description reader does
        document.parse<0>(buffer.data());
    }
    catch (const rapidxml::parse_error&)
    {
        return 0;
    }
    Render::ShaderProgramGLSL program(document.first_node());
    // Without a device the sources are only scanned, as on a loader thread.
    program.CompileSources(text, text);
    program.GetPixelRegister("diffuseTexture");
    return 0;
}
