/*
 * Turns shader text into linked GL programs and looks up their uniforms. link_program compiles
 * both stages through compile_shader, which first passes the text through desktop_source; a failed
 * compile or link comes back as an Error holding GL's info log, and the GL objects made on the way
 * are deleted. make_flip_program builds on link_program and stores the uniform locations that the
 * fullscreen draw sets. compose_scene_source works on text alone, so its result still has to be
 * compiled.
 */
#include <fmt/format.h>

#include <vector>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/ffi/sdl_text.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::gl {
namespace {

constexpr std::string_view es_version = "#version 300 es";
constexpr std::string_view core_version = "#version 330 core";
constexpr GLsizei log_limit = 600;

// The info log read into a 600-byte zeroed buffer, up to its first NUL.
template <typename Reader>
std::string info_log(Reader read, GLuint name) {
    std::vector<GLchar> buffer(log_limit, 0);
    GLsizei written = 0;
    read(name, log_limit, &written, buffer.data());
    // The view spans the whole buffer, so the cut at the first NUL does not depend on the written
    // count; with no NUL found, substr keeps all 600 bytes.
    std::string_view text(buffer.data(), buffer.size());
    return sdl::lossy_utf8(text.substr(0, text.find('\0')));
}

}  // namespace

// The version line is swapped on an exact prefix match, so a source that opens with a blank or a
// comment passes through unchanged.
std::string desktop_source(std::string_view source, bool desktop) {
    if (desktop && source.starts_with(es_version)) {
        return std::string(core_version) + std::string(source.substr(es_version.size()));
    }
    return std::string(source);
}

Result<GLuint> compile_shader(GlState& state, GLenum stage, std::string_view source) {
    std::string text = desktop_source(source, state.desktop);
    // glShaderSource gets no lengths below and reads up to the first NUL, so an embedded one would
    // cut the shader short.
    if (text.find('\0') != std::string::npos) return Error::bad_input("a shader holds a NUL");
    auto& gl = state.gl;
    GLuint shader = gl.glCreateShader(stage);
    const GLchar* pieces[] = {text.c_str()};
    gl.glShaderSource(shader, 1, pieces, nullptr);
    gl.glCompileShader(shader);
    GLint status = 0;
    gl.glGetShaderiv(shader, COMPILE_STATUS, &status);
    if (status == 0) {
        // The log has to be read before the shader is deleted, as its name is invalid afterwards.
        std::string log = info_log(gl.glGetShaderInfoLog, shader);
        gl.glDeleteShader(shader);
        return Error::bad_input(std::move(log));
    }
    return shader;
}

Result<GLuint> link_program(GlState& state, std::string_view vertex, std::string_view fragment) {
    // A failure here leaves nothing to clean up, because compile_shader has already deleted its
    // own shader.
    GLuint vertex_shader = ZELK_TRY(compile_shader(state, VERTEX_SHADER, vertex));
    auto fragment_shader = compile_shader(state, FRAGMENT_SHADER, fragment);
    auto& gl = state.gl;
    if (!fragment_shader) {
        gl.glDeleteShader(vertex_shader);
        return std::move(fragment_shader).error();
    }
    GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vertex_shader);
    gl.glAttachShader(program, *fragment_shader);
    gl.glLinkProgram(program);
    // GL keeps an attached shader alive until its program goes, so these calls just mark both for
    // deletion, whether or not the link worked.
    gl.glDeleteShader(vertex_shader);
    gl.glDeleteShader(*fragment_shader);
    GLint status = 0;
    gl.glGetProgramiv(program, LINK_STATUS, &status);
    if (status == 0) {
        std::string log = info_log(gl.glGetProgramInfoLog, program);
        gl.glDeleteProgram(program);
        return Error::bad_input("the program does not link: " + log);
    }
    return program;
}

// A name the program does not use gives -1, which glUniform calls ignore.
GLint uniform_location(GlState& state, GLuint program, std::string_view name) {
    if (name.find('\0') != std::string_view::npos) panic("no NUL in a uniform's name");
    std::string c_name(name);
    return state.gl.glGetUniformLocation(program, c_name.c_str());
}

Result<FlipProgram> make_flip_program(GlState& state, std::string_view vertex, std::string_view fragment) {
    FlipProgram made;
    made.program = ZELK_TRY(link_program(state, vertex, fragment));
    made.flip = uniform_location(state, made.program, "flip");
    made.fit = uniform_location(state, made.program, "fit");
    made.bars = uniform_location(state, made.program, "bars");
    made.wash = uniform_location(state, made.program, "wash");
    made.has_wash = uniform_location(state, made.program, "has_wash");
    return made;
}

std::array<GLint, 2> scene_uniform_pair(GlState& state, GLuint program, std::string_view suffix) {
    return {uniform_location(state, program, fmt::format("fog_colour{}", suffix)),
            uniform_location(state, program, fmt::format("alpha_reference{}", suffix))};
}

// Puts the defines right after the first line, since GLSL wants #version ahead of them.
Result<std::string> compose_scene_source(std::string_view source, std::string_view defines, std::uint32_t cuts) {
    std::size_t line_end = source.find('\n');
    std::string_view first = source.substr(0, line_end);
    // A source without a newline is all first line, and nothing follows the defines.
    std::string_view rest = line_end == std::string_view::npos ? std::string_view() : source.substr(line_end + 1);
    std::string text(first);
    text += '\n';
    // Defines are added as they stand, so they must end in a newline or the next text joins their
    // last line.
    text += defines;
    // Entries of cut_table from shader_define_cuts onward give no define, so the order of that
    // table matters.
    for (std::size_t i = 0; i < render::shader_define_cuts; ++i) {
        const auto& entry = render::cut_table[i];
        if (!render::cut_on(cuts, entry.cut)) continue;
        std::string name(entry.name);
        // Upper-cases ASCII letters alone, whatever the locale: an entry named "fog" would give
        // CUT_FOG.
        for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        text += fmt::format("#define CUT_{}\n", name);
    }
    text += rest;
    if (text.find('\0') != std::string::npos) return Error::bad_input("a shader holds a NUL");
    return text;
}

}  // namespace zelk::gl
