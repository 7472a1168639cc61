/*
 * Builds a GL program from two sources; a failed compilation is noticed when linking fails, and
 * the logs of both steps are then thrown together.
 */
#include "platform/backends/gl_objects.h"

#include <array>
#include <stdexcept>

namespace gl {
namespace {

using Log = std::array<char, 1024>;

/// Gives the compiler's log.
std::string Attach(GLuint program, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    Log log{};
    glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    glAttachShader(program, shader);
    // Only marks it: GL keeps an attached shader until the program goes.
    glDeleteShader(shader);
    return log.data();
}

}  // namespace

Program::Program(const std::string& vertexSource, const std::string& fragmentSource) : m_name(glCreateProgram()) {
    const std::string compilerLog =
        Attach(m_name, GL_VERTEX_SHADER, vertexSource) + Attach(m_name, GL_FRAGMENT_SHADER, fragmentSource);
    glLinkProgram(m_name);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_name, GL_LINK_STATUS, &linked);
    if (linked) return;

    Log log{};
    glGetProgramInfoLog(m_name, log.size(), nullptr, log.data());
    // The destructor does not run for a constructor that throws.
    glDeleteProgram(m_name);
    throw std::runtime_error("The graphics driver refuses a shader: " + compilerLog + log.data());
}

}  // namespace gl
