/*
 * Turns a pair of GLSL sources into a linked program and holds its id. Build runs both sources
 * through Compile, links the two shaders and keeps either a working program or id 0, with the
 * driver's log passed back in the caller's string. Use and Uniform read that id, so Build has to
 * succeed before they are of use.
 */
#include "platform/render/GlShader.h"

#include <vector>

#include "platform/render/GlApi.h"

namespace platform {

namespace {

// Returns 0 on failure, with the stage's name put before the log. The log buffer has at least one
// zeroed char, so an empty log still reads as a terminated string.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlShader::~GlShader() { Release(); }

bool GlShader::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    // Frees the program of an earlier Build first, so a failed rebuild leaves id 0, not the old
    // program.
    Release();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("shader link: ") + log.data();
    Release();
    return false;
}

void GlShader::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

void GlShader::Use() const { glUseProgram(program_); }

// GL ignores uniform writes to location -1, the answer both for a missing program and for an
// unknown or unused name.
int GlShader::Uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

}  // namespace platform
