/*
 * Builds a GLSL program from a vertex and a fragment source and owns its GL handle. Build compiles
 * both stages, links them and stores the handle only when all of it worked; the failure paths
 * delete what they created. Building and releasing need a current GL context.
 */
#include "app/window/gl_program.h"

#include "app/window/shaders.h"
#include "platform/log.h"

#include <string>
#include <vector>

namespace app {

namespace {

/// The info log of a shader or a program, read through the matching pair of GL getters.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint id, GetParameter getParameter, GetLog getLog) {
    GLint len = 0;
    getParameter(id, GL_INFO_LOG_LENGTH, &len);
    // The reported length includes the terminator. With no log, one zeroed char remains and the
    // result is an empty string.
    std::vector<char> text(len > 1 ? len : 1);
    getLog(id, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

GLuint Compile(const char* name, GLenum type, const char* source, const std::string& defines) {
    GLuint s = glCreateShader(type);
    // GL joins the three parts in this order, so the defines already hold when the source is
    // preprocessed.
    const char* parts[] = {shaders::kGlslHeader, defines.c_str(), source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        platform::Log::Error("renderer: {} {} shader: {}", name,
                             type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                             InfoLog(s, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs,
                      const std::string& defines) {
    // The old program goes first, so a failed build leaves the object invalid rather than holding
    // stale code.
    Release();
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs, defines);
    GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs, defines);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        platform::Log::Error("renderer: {} program: {}", name,
                             InfoLog(p, glGetProgramiv, glGetProgramInfoLog));
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

}  // namespace app
