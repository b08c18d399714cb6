#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

#include "platform/gles/GlApi.h"

namespace engine {

// A linked shader program. Shader bodies carry no #version line: the header of the context's API is
// put in front (with default precisions on ES). Attributes use explicit layout locations.
class GlProgram {
public:
    // Compiles and links; throws std::runtime_error with the driver's log when it fails.
    GlProgram(GlApi api, std::string_view name, std::string_view vertexBody, std::string_view fragmentBody);
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // The full source handed to the driver for a shader body.
    static std::string source(GlApi api, GLenum stage, std::string_view body);

    GLuint id() const { return program_; }
    void use() const { glUseProgram(program_); }
    // The uniform's location; -1 when the program has none of that name (the driver may drop unused ones).
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace engine
