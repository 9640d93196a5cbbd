// The scene programs on Mesa's OpenGL under Xvfb: the start makes the nine kinds, every kind
// compiles under each shader cut, and a triangle drawn with a program over the whole window
// gives the colour the kind computes (vertex colour, fog, alpha test, a second pass).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "gl_window.hpp"
#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_scene_programs.hpp"

namespace zelk::render {
namespace {

// One vertex of each of the three scene streams.
struct SceneVertex {
    float x, y, z, rhw;
    std::array<std::uint8_t, 4> colour;  // blue first
    std::array<std::uint8_t, 4> specular;
    float u, v;
};
struct SecondStage {
    std::array<std::uint8_t, 4> colour, specular;
    float u, v;
};
// The vectors are uploaded as raw bytes, so padding or a changed field would shift every attribute
// after it. Four floats, two colours of 4 bytes and two floats make 32; the second stage is 4 + 4
// + 8 = 16.
static_assert(sizeof(SceneVertex) == 32 && sizeof(SecondStage) == 16);

// Uses the GL state the base fixture starts anew for each test, so programs built in one test do
// not count in another.
class SceneProgramsTest : public test::GlWindowTest<64, 48> {
  protected:
    // A triangle over the whole window with one colour set, drawn by the program for the kind
    // onto a window cleared to (0, 0, 1, 1): the pixel in the middle, red first.
    std::array<std::uint8_t, 4> draw(const ShaderKind& kind, SceneVertex corner, SecondStage second,
                                     std::array<float, 4> fog, float reference) {
        auto& gl = state->gl;
        auto index = gl::build_scene_programs(*state, 0, kind);
        EXPECT_TRUE(index) << index.error().text;
        // The failed expectation is already recorded; returning here keeps the missing index from
        // being dereferenced.
        if (!index) return {};
        const gl::SceneProgram& program = state->objects.scene_programs[*index];
        // glUniform calls act on the program in use, so this comes before them.
        gl.glUseProgram(program.program);
        gl.glUniform2f(program.size, window_width, window_height);
        gl.glUniform4fv(program.fog_colour, 1, fog.data());
        gl.glUniform1f(program.alpha_reference, reference);
        // Both passes get the same fog colour and reference. A uniform the linked program lacks
        // has location -1, which GL silently ignores, so no kind needs a branch here.
        gl.glUniform4fv(program.fog_colour2, 1, fog.data());
        gl.glUniform1f(program.alpha_reference2, reference);

        std::vector<SceneVertex> vertices(3, corner);
        // The corners become (-1, -1), (200, -1) and (-1, 200). The long edge runs along x + y =
        // 199, while the window's far corner reaches only 64 + 48 = 112, so every pixel is
        // covered. All three corners share one colour, so interpolation cannot change it.
        vertices[0].x = vertices[0].y = vertices[1].y = vertices[2].x = -1;
        vertices[1].x = vertices[2].y = 200;
        std::vector<SecondStage> seconds(3, second);
        // Four 16-bit layer numbers for each of the three vertices, all zero.
        std::vector<std::uint16_t> layers(12, 0);
        // The draw reads its attributes through this vertex array, so the data goes into the
        // state's own scene buffers, not into new ones.
        gl::bind_vertex_array(*state, state->objects.vertex_arrays[1]);
        auto fill = [&](std::size_t buffer, const void* bytes, std::size_t size) {
            gl::bind_array_buffer(*state, state->objects.scene_buffers[buffer]);
            gl::buffer_data(*state, {static_cast<const std::uint8_t*>(bytes), size}, gl::STREAM_DRAW);
        };
        fill(0, vertices.data(), vertices.size() * sizeof(SceneVertex));
        fill(1, seconds.data(), seconds.size() * sizeof(SecondStage));
        fill(2, layers.data(), layers.size() * 2);

        gl.glBindFramebuffer(gl::FRAMEBUFFER, 0);
        gl.glViewport(0, 0, window_width, window_height);
        // Blue marks a pixel the triangle did not write, which is how a failed alpha test shows up
        // in the result.
        gl.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        gl.glClear(gl::COLOR_BUFFER_BIT);
        gl.glDrawArrays(gl::TRIANGLES, 0, 3);
        std::array<std::uint8_t, 4> pixel{};
        // The pixel is read before any swap, since a swap leaves the back buffer's contents
        // undefined.
        gl.glReadPixels(window_width / 2, window_height / 2, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, pixel.data());
        return pixel;
    }
};

TEST_F(SceneProgramsTest, TheStartMakesTheNineKindsAndLogsTheTime) {
    EXPECT_EQ(state->objects.scene_programs.size(), 9u);
    for (const auto& program : state->objects.scene_programs) EXPECT_NE(program.program, 0u);
    bool logged = false;
    // The measured time differs from run to run, so only the line's start and end are compared.
    for (const auto& line : log->lines())
        logged = logged || (line.starts_with("render: 9 scene programs made for the kinds of batch in ") &&
                            line.ends_with(" ms"));
    EXPECT_TRUE(logged);
}

TEST_F(SceneProgramsTest, EveryKindCompilesUnderEachCut) {
    std::vector<ShaderKind> kinds(start_kinds.begin(), start_kinds.end());
    // Two kinds with a second pass are added to the start's own list, so the cuts are also tried
    // on these combinations.
    kinds.push_back({{1, 1, 1, Mixing::modulate, 3}, 1, 1, {1, 1, 1, Mixing::texel, 7}, no_first_blend});
    kinds.push_back({{0, 0, 1, Mixing::modulate, 0}, 0, 1, {0, 0, 0, Mixing::modulate, 0}, no_first_blend});
    for (const auto& kind : kinds) {
        // Each of bits 0 to 5 is set alone; combined cuts are not tried.
        for (std::uint32_t cut = 0; cut < 6; ++cut) {
            auto made = gl::build_scene_programs(*state, 1u << cut, kind);
            EXPECT_TRUE(made) << kind_text(kind) << " cut " << cut << ": " << made.error().text;
        }
    }
    // Every pair of kind and cut must add a program of its own: nine start kinds and the two added
    // give 9 + 11 * 6 = 75.
    EXPECT_EQ(state->objects.scene_programs.size(), 9u + kinds.size() * 6);
}

TEST_F(SceneProgramsTest, AProgramDrawsWhatItsKindComputes) {
    const ShaderKind second_over = {{0, 0, 0, Mixing::modulate, 0}, 0, 1, {0, 0, 0, Mixing::modulate, 5},
                                    no_first_blend};
    const ShaderKind second_adds = {{0, 0, 0, Mixing::modulate, 0}, 1, 1, {0, 0, 0, Mixing::modulate, 0},
                                    no_first_blend};
    struct Case {
        const char* what;
        ShaderKind kind;
        std::array<std::uint8_t, 4> colour, specular, second_colour;
        std::array<int, 4> expected;
    };
    // Colours are written blue first; fog is red, the alpha reference one half; the window's
    // alpha is not compared (its framebuffer may keep none).
    const Case cases[] = {
        {"the vertex colour", start_kinds[0], {0x10, 0x20, 0x30, 0xFF}, {}, {}, {0x30, 0x20, 0x10, 0xFF}},
        {"an alpha test that passes", start_kinds[1], {0x10, 0x20, 0x30, 0xC0}, {}, {}, {0x30, 0x20, 0x10, 0xC0}},
        {"an alpha test that fails", start_kinds[1], {0x10, 0x20, 0x30, 0x40}, {}, {}, {0x00, 0x00, 0xFF, 0xFF}},
        {"half fogged", start_kinds[2], {0x00, 0x00, 0x00, 0xFF}, {0, 0, 0, 0x80}, {}, {0x7F, 0x00, 0x00, 0xFF}},
        {"fully fogged", start_kinds[2], {0x40, 0x40, 0x40, 0xFF}, {0, 0, 0, 0x00}, {}, {0xFF, 0x00, 0x00, 0xFF}},
        {"a second pass failing its test", second_over, {0x10, 0x20, 0x30, 0xFF}, {}, {0xFF, 0xFF, 0xFF, 0x40},
         {0x30, 0x20, 0x10, 0xFF}},
        {"a second pass blended over", second_over, {0x00, 0x00, 0x00, 0xFF}, {}, {0x00, 0xFF, 0x00, 0xFF},
         {0x00, 0xFF, 0x00, 0xFF}},
        {"a second pass added", second_adds, {0x00, 0x00, 0x40, 0xFF}, {}, {0x00, 0x00, 0x40, 0x80},
         {0x60, 0x00, 0x00, 0xFF}},
    };
    // The fourth specular byte is the share of the colour that fog leaves: 0x80 keeps about half,
    // so black under red fog gives 255 - 128 = 127, or 0x7F, and 0x00 gives pure fog. In the added
    // pass the second colour is scaled by its alpha first: 0x40 * 0x80 / 0xFF is about 0x20, and
    // 0x40 + 0x20 = 0x60.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneVertex corner{0, 0, 0.5f, 1.0f, c.colour, c.specular, 0, 0};
        SecondStage second{c.second_colour, {}, 0, 0};
        // With the reference at one half, alpha 0xC0 (about 0.75) passes and 0x40 (about 0.25)
        // fails. A failing second pass leaves the first pass's colour, not the clear colour.
        auto pixel = draw(c.kind, corner, second, {1.0f, 0.0f, 0.0f, 1.0f}, 0.5f);
        // One step of tolerance absorbs rounding in the blend and in the 8-bit target.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(pixel[i], c.expected[i], 1) << "channel " << i;
    }
}

}  // namespace
}  // namespace zelk::render
