/*
 * Finds or builds the shader program for a kind of batch. scene_defines turns a ShaderKind into
 * #define lines, both shader sources are composed with the same lines, and the linked program is
 * recorded with its uniform locations. The cache maps the cut byte and the kind to an index in
 * scene_programs, so nothing may be removed from that list or reordered while the cache lives.
 * make_start_programs fills the cache in advance and then sets `drawing`, after which a new build
 * with no cuts is logged as made in mid-draw.
 */
#include "zelk/platform/render/gl_scene_programs.hpp"

#include <fmt/format.h>

#include <chrono>
#include <string_view>

#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/gl_sources.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::render {
namespace {

constexpr PassKind scene_pass(std::uint8_t textured, std::uint8_t texel_alpha, std::uint8_t fog, Mixing mixing,
                        std::uint8_t alpha_test) {
    return {textured, texel_alpha, fog, mixing, alpha_test};
}
constexpr std::uint8_t alpha_greater = 5;
constexpr ShaderKind single_pass_kind(PassKind first) {
    return {first, 0, 0, {}, no_first_blend};
}

// pass.mixing is written out as a number and the shader compares it with the MIXING_ names here,
// so the values of Mixing must agree with 0, 1 and 4, and the FLAG_ values with the sums in
// pass_flags and scene_defines.
constexpr std::string_view scene_constant_defines =
    "#define ALPHA_NEVER 1\n"
    "#define ALPHA_LESS 2\n"
    "#define ALPHA_EQUAL 3\n"
    "#define ALPHA_LESS_OR_EQUAL 4\n"
    "#define ALPHA_GREATER 5\n"
    "#define ALPHA_NOT_EQUAL 6\n"
    "#define ALPHA_GREATER_OR_EQUAL 7\n"
    "#define MIXING_MODULATE 0\n"
    "#define MIXING_TEXEL 1\n"
    "#define MIXING_PRODUCT 4\n"
    "#define FLAG_TEXTURED 1\n"
    "#define FLAG_TEXTURE_HAS_ALPHA 2\n"
    "#define FLAG_FOG 4\n"
    "#define FLAG_SECOND 8\n";

unsigned pass_flags(const PassKind& pass) {
    return (pass.textured ? 1u : 0u) + (pass.texel_alpha ? 2u : 0u) + (pass.fog ? 4u : 0u);
}

// "#define ALPHA_FUNCTION{suffix} ..", "#define MIXING{suffix} ..", "#define FLAGS{suffix} ..".
void pass_lines(std::string& text, std::string_view suffix, const PassKind& pass, unsigned flags) {
    text += fmt::format("#define ALPHA_FUNCTION{0} {1}\n#define MIXING{0} {2}\n#define FLAGS{0} {3}\n", suffix,
                        pass.alpha_test, static_cast<unsigned>(pass.mixing), flags);
}

std::string_view mixing_name(Mixing mixing) {
    switch (mixing) {
        case Mixing::texel: return "texel";
        case Mixing::product: return "product";
        case Mixing::modulate: break;
    }
    return "modulate";
}

constexpr std::array<std::string_view, 8> alpha_test_names = {
    "none", "never", "less", "equal", "less_or_equal", "greater", "not_equal", "greater_or_equal"};

std::string pass_text(const PassKind& pass) {
    std::string alpha = pass.alpha_test < alpha_test_names.size() ? std::string(alpha_test_names[pass.alpha_test])
                                                                 : fmt::format("{}", pass.alpha_test);
    return fmt::format("{}/{}/{}/{}/{}", pass.textured, pass.texel_alpha, pass.fog, mixing_name(pass.mixing), alpha);
}

}  // namespace

// A kind listed here spares a build during drawing only if it equals, field for field, what
// kind_of makes for a batch.
const std::array<ShaderKind, 9> start_kinds = {{
    single_pass_kind(scene_pass(0, 0, 0, Mixing::modulate, 0)),
    single_pass_kind(scene_pass(0, 0, 0, Mixing::modulate, alpha_greater)),
    single_pass_kind(scene_pass(0, 0, 1, Mixing::modulate, 0)),
    single_pass_kind(scene_pass(1, 0, 0, Mixing::product, 0)),
    single_pass_kind(scene_pass(1, 0, 1, Mixing::product, 0)),
    single_pass_kind(scene_pass(1, 0, 0, Mixing::product, alpha_greater)),
    single_pass_kind(scene_pass(1, 0, 1, Mixing::product, alpha_greater)),
    single_pass_kind(scene_pass(1, 1, 0, Mixing::modulate, alpha_greater)),
    {scene_pass(1, 0, 1, Mixing::product, 0), 0, 1, scene_pass(1, 0, 1, Mixing::product, alpha_greater), no_first_blend},
}};

// Keeps the low bits, the cuts that change the shader text; the other cuts would only split the
// cache into copies of the same program. A byte holds them while shader_define_cuts is at most 8.
std::uint8_t scene_cut_byte(std::uint32_t cuts) {
    return static_cast<std::uint8_t>(cuts & ((1u << shader_define_cuts) - 1));
}

std::string scene_defines(const ShaderKind& kind) {
    std::string text(scene_constant_defines);
    pass_lines(text, "", kind.first, pass_flags(kind.first) + (kind.has_second ? 8u : 0u));
    // NO_DISCARD takes the first pass's test out of the text, which leaves a fragment shader with
    // no discard in it at all.
    if (kind.first.alpha_test == 0) text += "#define NO_DISCARD\n";
    // These names decide which outputs the vertex shader declares and which inputs the fragment
    // shader reads, so both stages need the same lines.
    if (kind.first.textured) text += "#define FIRST_TEXTURE\n";
    if (kind.first.fog) text += "#define FIRST_FOG\n";
    if (kind.has_second) {
        text += "#define SECOND\n";
        if (kind.second.textured) text += "#define SECOND_TEXTURE\n";
        // With source colour 0.5, source alpha 0.5 and 0.4 beneath, adding gives 0.25 + 0.4 =
        // 0.65; without this line the result is 0.25 + 0.2 = 0.45.
        if (kind.second_adds) text += "#define SECOND_ADDS\n";
        if (kind.second.fog) text += "#define SECOND_FOG\n";
        pass_lines(text, "2", kind.second, pass_flags(kind.second));
    }
    return text;
}

std::string kind_text(const ShaderKind& kind) {
    std::string text = pass_text(kind.first);
    if (kind.has_second) text += (kind.second_adds ? " adds " : " over ") + pass_text(kind.second);
    return text;
}

std::string scene_cuts_text(std::uint8_t cut_byte) {
    std::string text;
    for (std::size_t i = 0; i < shader_define_cuts; ++i) {
        if (!((cut_byte >> i) & 1u)) continue;
        if (!text.empty()) text += ", ";
        text += cut_table[i].name;
    }
    return text.empty() ? "none" : text;
}

}  // namespace zelk::render

namespace zelk::gl {

Result<std::size_t> build_scene_programs(GlState& state, std::uint32_t cuts, const render::ShaderKind& kind) {
    const std::uint8_t cut_byte = render::scene_cut_byte(cuts);
    auto& objects = state.objects;
    if (auto found = objects.scene_program_cache.find({cut_byte, kind}); found != objects.scene_program_cache.end())
        return found->second;

    const auto started = std::chrono::steady_clock::now();
    const std::string defines = render::scene_defines(kind);
    // A failure returns before anything is stored, so the next call for the same kind tries again.
    std::string vertex = ZELK_TRY(compose_scene_source(render::gl_sources::scene_vertex, defines, cut_byte));
    std::string fragment = ZELK_TRY(compose_scene_source(render::gl_sources::scene_fragment, defines, cut_byte));
    auto linked = link_program(state, vertex, fragment);
    if (!linked)
        return Error::bad_input(fmt::format("{}{} with cuts {} failed: {}", scene_shader_failed, render::kind_text(kind),
                                            render::scene_cuts_text(cut_byte), linked.error().text));

    SceneProgram record;
    record.program = *linked;
    record.size = uniform_location(state, record.program, "size");
    const auto first_pair = scene_uniform_pair(state, record.program, "");
    const auto second_pair = scene_uniform_pair(state, record.program, "2");
    record.fog_colour = first_pair[0];
    record.alpha_reference = first_pair[1];
    record.fog_colour2 = second_pair[0];
    record.alpha_reference2 = second_pair[1];
    // glUniform1i sets samplers on the program in use, and the values stay with it, so once is
    // enough. The new program is left in use; callers must select the one they want. Units 0 to 3
    // match those that draw binds: the first pass's pair on 0 and 1, the second's on 2 and 3.
    state.gl.glUseProgram(record.program);
    GLint unit = 0;
    for (std::string_view sampler : {"picture_a", "picture_b", "picture2_a", "picture2_b"})
        state.gl.glUniform1i(uniform_location(state, record.program, sampler), unit++);

    objects.scene_programs.push_back(record);
    const std::size_t index = objects.scene_programs.size() - 1;
    objects.scene_program_cache.emplace(std::pair{cut_byte, kind}, index);
    // The whole cut mask is tested here, not the byte, so a build under any cut goes unlogged.
    if (objects.drawing && cuts == 0) {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        logfile::write_program_line(fmt::format("render: a scene program made while drawing, in {:.1f} ms, for {}",
                                                ms, render::kind_text(kind)));
    }
    return index;
}

Status make_start_programs(GlState& state) {
    const auto started = std::chrono::steady_clock::now();
    for (const auto& kind : render::start_kinds) ZELK_TRY(build_scene_programs(state, 0, kind));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    logfile::write_program_line(fmt::format("render: {} scene programs made for the kinds of batch in {:.3f} ms",
                                            render::start_kinds.size(), ms));
    // Set only after every build has succeeded, so the start programs are not logged as made while
    // drawing.
    state.objects.drawing = true;
    return ok();
}

}  // namespace zelk::gl
