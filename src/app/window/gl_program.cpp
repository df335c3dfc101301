#include "app/window/gl_program.h"

#include "platform/log.h"

#include <vector>

namespace app {

namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(len > 1 ? len : 1);
        glGetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
        platform::Log::Error("renderer: {} {} shader: {}", name,
                             type == GL_VERTEX_SHADER ? "vertex" : "fragment", text.data());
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

bool GlProgram::Build(const char* name, const char* vs, const char* fs) {
    Release();
    GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
    GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(len > 1 ? len : 1);
        glGetProgramInfoLog(p, static_cast<GLsizei>(text.size()), nullptr, text.data());
        platform::Log::Error("renderer: {} program: {}", name, text.data());
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    return true;
}

}  // namespace app
