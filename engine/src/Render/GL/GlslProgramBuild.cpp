/*
 * Compiles the two stages one after the other, links them and hands back the program's name, or 0
 * with the caller's words and the driver's log in error. On a failing path the GL objects made so
 * far are deleted, so the caller has nothing to free.
 */
#include "Render/GL/GlslProgramBuild.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace Render {

namespace {

unsigned compileStage(GLenum kind, const std::string& source, const char* words, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char log[4096] = {};
    // A longer log is cut to 4094 characters and its terminator.
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    error = std::string(words) + log;
    glDeleteShader(shader);
    return 0;
}

} // namespace

unsigned buildGlslProgram(const std::string& vertexSource, const std::string& fragmentSource,
                          const GlslErrorWords& words, std::string& error,
                          const std::function<void(unsigned program)>& beforeLink)
{
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, vertexSource, words.vertex, error);
    // Skipped when the vertex stage failed, so error keeps that stage's log.
    const GLuint fragment = vertex ? compileStage(GL_FRAGMENT_SHADER, fragmentSource, words.fragment, error) : 0;
    if (!vertex || !fragment)
    {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings count only from the next link, so this runs before it.
    if (beforeLink)
        beforeLink(program);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok)
        return program;
    char log[4096] = {};
    glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    error = std::string(words.link) + log;
    glDeleteProgram(program);
    return 0;
}

} // namespace Render
