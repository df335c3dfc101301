#pragma once
// A linked GLSL program; compile and link errors go to the log and leave the program invalid.
#include "app/window/gl.h"

#include <string>

namespace app {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links the sources behind the GLSL header and `defines` (lines such as
    /// "#define LW_LOW 1\n"); false (with a log line naming `name`) on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               const std::string& defines = {});
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    bool valid() const { return id_ != 0; }
    /// Deletes the program; needs the GL context that built it.
    void Release();

private:
    GLuint id_ = 0;
};

}  // namespace app
