/*
 * Builds a linked shader program from two shader bodies, putting the version header for the
 * context's API before each. The constructor compiles both stages, links them and throws with the
 * driver's log on failure, so an object that exists holds a linked program.
 */
#include "platform/gles/GlProgram.h"

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return {};
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    // The driver ends the log with a zero that its length counts; building from the pointer drops
    // it.
    return std::string(text.data());
}

GLuint compile(GlApi api, GLenum stage, std::string_view name, std::string_view body) {
    const std::string text = GlProgram::source(api, stage, body);
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log must be fetched before the shader is deleted.
        const std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

std::string GlProgram::source(GlApi api, GLenum stage, std::string_view body) {
    // GLSL wants the version first, so a body must not bring its own.
    std::string text = api == GlApi::Es30 ? "#version 300 es\n" : "#version 330 core\n";
    // Every ES 3.0 device has high precision in both stages; world positions and fill angles need it.
    (void)stage;
    if (api == GlApi::Es30)
        text += "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
    text += body;
    return text;
}

GlProgram::GlProgram(GlApi api, std::string_view name, std::string_view vertexBody,
                     std::string_view fragmentBody) {
    const GLuint vertex = compile(api, GL_VERTEX_SHADER, name, vertexBody);
    GLuint fragment = 0;
    try {
        fragment = compile(api, GL_FRAGMENT_SHADER, name, fragmentBody);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the finished vertex shader is
        // deleted here, as is the program when linking fails.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = infoLog(program_, true);
        glDeleteProgram(program_);
        throw std::runtime_error(std::string(name) + " program does not link: " + log);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

}  // namespace engine
