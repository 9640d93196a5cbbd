/*
 * Runs the GL wrappers against a table of stubs, so no context is needed and what is checked is
 * the calls made, the state recorded and the text of each refusal. GlState holds both the table
 * and a record of the current unit, textures, buffers and vertex arrays. Binding and creating
 * update that record, and uploads, read-backs and draws are judged against it. The order of calls
 * within a test therefore matters, as a size or limit belongs to whatever was bound before. Bad
 * shader text comes back as an error, while a call past the recorded limits panics.
 */
#include <gtest/gtest.h>

#include "panic_text.hpp"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fake_gl.hpp"
#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk {
namespace {

using namespace gl;

using test::panic_text;

// The wrappers put this prefix before the reason when they panic. gpu_extent::draw_extent returns
// the bare reason, so its tests compare without it.
std::string refusal(std::string_view reason) {
    return std::string(past_what_it_holds) + std::string(reason);
}

TEST(GlLoad, LooksEveryEntryUpInOrderAndNamesTheFirstMissing) {
    static int anchor = 0;
    std::vector<std::string> asked;
    // Makes a loader that notes each name asked for and answers null for one of them. The log is
    // shared by reference, so it has to be cleared between loads.
    auto lookup_without = [&](std::string_view missing) {
        return [&asked, missing](const char* name) -> void* {
            asked.emplace_back(name);
            return missing == name ? nullptr : &anchor;
        };
    };
    auto table = load_gl_functions(lookup_without("glRenderbufferStorageMultisample"));
    ASSERT_FALSE(table);
    EXPECT_EQ(table.error().text, "the GL has no glRenderbufferStorageMultisample");
    // The load stops at the first null: the name withheld is the 73rd, so 73 were asked.
    // Withholding glGetFloatv stops it one earlier, at 72.
    ASSERT_EQ(asked.size(), 73u);
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(asked[i], gl_function_names[i]);

    asked.clear();
    auto early = load_gl_functions(lookup_without("glGetFloatv"));
    EXPECT_EQ(early.error().text, "the GL has no glGetFloatv");
    EXPECT_EQ(asked.size(), 72u);

    auto full = load_gl_functions(lookup_without(""));
    ASSERT_TRUE(full);
    // Every entry holds the address of an int, which is fine to compare but must not be called.
    EXPECT_EQ(reinterpret_cast<void*>(full->glRenderbufferStorageMultisample), &anchor);
}

class FakeGl : public ::testing::Test {
  protected:
    // The table is fresh for each test, so replaced entries do not carry over. The source list is
    // static and would, hence the clear.
    void SetUp() override {
        state_.gl = test::stub_gl_functions();
        sources().clear();
    }
    // GL entries are plain function pointers, so the lambdas put in their place cannot capture.
    // They reach the list through this static function instead.
    static std::vector<std::string>& sources() {
        static std::vector<std::string> kept;
        return kept;
    }
    GlState state_;
};

TEST_F(FakeGl, CompilesDesktopSourcesAndReportsLogs) {
    state_.gl.glShaderSource = [](GLuint, GLsizei, const GLchar* const* text, const GLint*) {
        sources().emplace_back(text[0]);
    };
    // The plain stub does not write through the pointer, so a test that wants a compile to succeed
    // has to store the 1 itself.
    state_.gl.glGetShaderiv = [](GLuint, GLenum, GLint* status) { *status = 1; };
    ASSERT_TRUE(compile_shader(state_, VERTEX_SHADER, "#version 300 es\nvoid main() {}\n"));
    ASSERT_TRUE(compile_shader(state_, VERTEX_SHADER, "#version 310 es\nx"));
    ASSERT_EQ(sources().size(), 2u);
    // Only the 300 es version line is exchanged for the desktop one; 310 es goes through as
    // written, and so does 300 es when the flag to desktop_source is false.
    EXPECT_EQ(sources()[0], "#version 330 core\nvoid main() {}\n");
    EXPECT_EQ(sources()[1], "#version 310 es\nx");
    EXPECT_EQ(desktop_source("#version 300 es\nx", false), "#version 300 es\nx");

    // The explicit length keeps the NUL inside the view, where a plain literal would end at it. GL
    // would read such a text only up to the NUL, so it is refused.
    EXPECT_EQ(compile_shader(state_, VERTEX_SHADER, std::string_view("a\0b", 3)).error().text,
              "a shader holds a NUL");

    state_.gl.glGetShaderiv = [](GLuint, GLenum, GLint* status) { *status = 0; };
    state_.gl.glGetShaderInfoLog = [](GLuint, GLsizei limit, GLsizei*, GLchar* log) {
        ASSERT_EQ(limit, 600);
        // Sixteen characters and the closing NUL. The byte ff is not UTF-8, so the error text
        // carries the replacement character, EF BF BD, in its place.
        std::memcpy(log, "0:1: bad \xFF token", 17);
    };
    EXPECT_EQ(compile_shader(state_, FRAGMENT_SHADER, "x").error().text, "0:1: bad \xEF\xBF\xBD token");

    // Both stages now compile, but the program's status entry is still a stub that reports
    // nothing, so the link counts as failed and its log is read.
    state_.gl.glGetShaderiv = [](GLuint, GLenum, GLint* status) { *status = 1; };
    state_.gl.glGetProgramInfoLog = [](GLuint, GLsizei, GLsizei*, GLchar* log) {
        // Seven characters without a closing NUL, and no length is reported either, so the
        // caller's buffer has to start out zeroed for the text to end here.
        std::memcpy(log, "no main", 7);
    };
    EXPECT_EQ(link_program(state_, "v", "f").error().text, "the program does not link: no main");

    EXPECT_EQ(panic_text([&] { (void)uniform_location(state_, 1, std::string_view("fl\0ip", 5)); }),
              "no NUL in a uniform's name");
}

TEST(GlSceneSource, PutsTheKindAndCutDefinesAfterTheFirstLine) {
    std::uint32_t cuts = (1u << 0) | (1u << 5) | (1u << 7);  // fog, flat and depth (no define)
    auto text = compose_scene_source("#version 300 es\nvoid main() {}\n", "#define FIRST 1\n", cuts);
    ASSERT_TRUE(text);
    // GLSL wants the version line first, so the defines follow its line break: the kind's text,
    // then the cuts from the lowest bit up.
    EXPECT_EQ(*text, "#version 300 es\n#define FIRST 1\n#define CUT_FOG\n#define CUT_FLAT\nvoid main() {}\n");
    EXPECT_EQ(compose_scene_source("a\nb", std::string_view("\0", 1), 0).error().text,
              "a shader holds a NUL");
}

// Anisotropy above 1 turns a linear minifying filter into LINEAR_MIPMAP_LINEAR. Index 1 has no
// mipmaps of its own, so max_lod 0 then holds it to the base level, while index 5 does and keeps
// 1000. The nearest filters of 0 and 6 stay nearest.
TEST(GlSamplers, FollowTheFilterTable) {
    struct Case {
        unsigned index;
        std::uint32_t anisotropy;
        GLenum min, mag, wrap;
        float max_lod;
    };
    const Case cases[] = {
        {0, 1, NEAREST, NEAREST, REPEAT, 1000.0f},
        {0, 8, NEAREST, NEAREST, REPEAT, 0.0f},
        {1, 1, LINEAR, LINEAR, REPEAT, 1000.0f},
        {3, 1, LINEAR, LINEAR, CLAMP_TO_EDGE, 1000.0f},
        {5, 1, LINEAR_MIPMAP_NEAREST, LINEAR, REPEAT, 1000.0f},
        {5, 4, LINEAR_MIPMAP_LINEAR, LINEAR, REPEAT, 1000.0f},
        {1, 4, LINEAR_MIPMAP_LINEAR, LINEAR, REPEAT, 0.0f},
        {6, 4, NEAREST, NEAREST, CLAMP_TO_EDGE, 1000.0f},
    };
    for (const auto& c : cases) {
        SamplerSettings s = sampler_settings(c.index, c.anisotropy, false);
        EXPECT_EQ(s.min_filter, c.min) << c.index << " " << c.anisotropy;
        EXPECT_EQ(s.mag_filter, c.mag) << c.index;
        EXPECT_EQ(s.wrap, c.wrap) << c.index;
        EXPECT_EQ(s.max_lod, c.max_lod) << c.index << " " << c.anisotropy;
        EXPECT_FALSE(s.max_anisotropy);
    }
    // With the third argument true the level is passed on, 8 for index 1, but index 2 stays at 1
    // whatever was asked. With false no value is set at all.
    EXPECT_EQ(sampler_settings(1, 8, true).max_anisotropy, 8.0f);
    EXPECT_EQ(sampler_settings(2, 8, true).max_anisotropy, 1.0f);
}

TEST_F(FakeGl, SubImagesStayInsideTheBoundTexture) {
    // 256 bytes, or 64 pixels: more than any call here needs, so the refusals for length come from
    // the views cut short.
    std::vector<std::uint8_t> pixels(64 * 4);
    EXPECT_EQ(panic_text([&] { texture_sub_image(state_, 0, 0, 1, 1, pixels); }),
              refusal("no sized 2D texture is bound to take a picture"));
    // The size is recorded under the texture bound to the current unit, so both calls must come
    // before the create. An 8 x 4 picture needs 128 bytes, and 127 is refused.
    active_texture(state_, 3);
    bind_texture_2d(state_, 7);
    EXPECT_EQ(panic_text(
                  [&] { create_texture_2d(state_, 8, 4, std::span<const std::uint8_t>(pixels).first(127)); }),
              refusal(short_picture));
    create_texture_2d(state_, 8, 4, std::nullopt);
    EXPECT_EQ(state_.extent.texture_sizes.at(7), (std::pair<std::int64_t, std::int64_t>{8, 4}));

    texture_sub_image(state_, 8, 4, 0, 0, {});  // nothing at the far corner
    texture_sub_image(state_, 0, 0, 8, 4, pixels);
    // An edge may be touched but not crossed: 8 + 0 fits a width of 8, 8 + 1 does not.
    EXPECT_EQ(panic_text([&] { texture_sub_image(state_, 8, 3, 1, 1, pixels); }),
              refusal("a 1 x 1 region at (8, 3) is not inside a 8 x 4 texture"));
    EXPECT_EQ(panic_text([&] { texture_sub_image(state_, 7, 4, 1, 1, pixels); }),
              refusal("a 1 x 1 region at (7, 4) is not inside a 8 x 4 texture"));
    EXPECT_EQ(panic_text([&] { texture_sub_image(state_, -1, 0, 1, 1, pixels); }),
              refusal("a 1 x 1 region at (-1, 0) is not inside a 8 x 4 texture"));
    // 4 x 4 at four bytes is 64, one more than given. The region itself fits, so only the length
    // can be at fault.
    EXPECT_EQ(panic_text([&] { texture_sub_image(state_, 0, 0, 4, 4, std::span(pixels).first(63)); }),
              refusal(short_picture));
    EXPECT_EQ(panic_text([&] { read_pixels(state_, 2, 2, std::span(pixels).first(15)); }),
              refusal(short_picture));
    read_pixels(state_, 2, 2, std::span(pixels).first(16));
}

TEST_F(FakeGl, AttributesAndTheDrawExtent) {
    EXPECT_EQ(panic_text([&] { vertex_attribute(state_, 0, 4, FLOAT, false, 16, 0); }),
              refusal("vertex attribute 0: no array buffer is bound"));
    bind_vertex_array(state_, 2);
    bind_array_buffer(state_, 5);
    // 15 is the last attribute the record has a place for; 16 is refused instead of being written
    // past the end.
    vertex_attribute(state_, 15, 1, FLOAT, false, 4, 0);
    EXPECT_EQ(panic_text([&] { vertex_attribute(state_, 16, 1, FLOAT, false, 4, 0); }),
              refusal("vertex attribute 16: past the attributes the record follows"));

    // Attribute 0: four unsigned bytes at 8 of a 12-byte stride.
    vertex_attribute(state_, 0, 4, UNSIGNED_BYTE, true, 12, 8);
    // The first vertex of attribute 0 ends at byte 12, so 11 bytes hold none. Attribute 15 reads
    // the same buffer and would allow two, but the smallest count decides.
    record_buffer_size(state_, 5, 8 + 4 - 1);
    VertexExtent& extent = state_.extent;
    EXPECT_EQ(gpu_extent::draw_extent(extent, 0, 1).error().text,
              "a draw of 1 vertices from 0 when the buffers hold 0");
    record_buffer_size(state_, 5, 8 + 4);  // exactly one vertex
    EXPECT_TRUE(gpu_extent::draw_extent(extent, 0, 1));
    EXPECT_FALSE(gpu_extent::draw_extent(extent, 1, 1));
    // 120 bytes hold ten vertices, as the last one ends at 12 * 9 + 12. Four and six just reach
    // that, four and seven do not.
    record_buffer_size(state_, 5, 12 * 9 + 8 + 4);  // ten
    EXPECT_TRUE(gpu_extent::draw_extent(extent, 4, 6));
    EXPECT_EQ(gpu_extent::draw_extent(extent, 4, 7).error().text,
              "a draw of 7 vertices from 4 when the buffers hold 10");
    EXPECT_EQ(gpu_extent::draw_extent(extent, -1, 1).error().text, "a draw with a negative first or count");

    // A vertex array with no attributes sets no limit; the full-screen draw passes.
    bind_vertex_array(state_, 9);
    EXPECT_TRUE(gpu_extent::draw_extent(extent, 0, 1000000));
    draw_fullscreen_program(state_, FlipProgram{}, true, Fit{{0, 0, 1, 1}, true});
    bind_vertex_array(state_, 2);
    // Back to a single vertex, so the three of the full-screen draw are too many now that the
    // bound array has attributes.
    record_buffer_size(state_, 5, 12);
    EXPECT_EQ(panic_text([&] { draw_fullscreen_program(state_, FlipProgram{}, false, std::nullopt); }),
              refusal("a draw of 3 vertices from 0 when the buffers hold 1"));
}

TEST_F(FakeGl, ANestedBorrowOfTheExtentPanics) {
    // The hold marks the record as in use until the scope ends. A wrapper that takes the record
    // itself must not be called while one is alive.
    ExtentHold outer(state_);
    EXPECT_EQ(panic_text([&] { bind_vertex_array(state_, 1); }), "already borrowed");
}

TEST_F(FakeGl, ArrayTexturesAndTheirUnits) {
    EXPECT_EQ(last_mip_level(1, 1), 0u);
    // The larger side counts, rounded down to a power of two: 256 gives 8, and so does 300.
    EXPECT_EQ(last_mip_level(256, 16), 8u);
    EXPECT_EQ(last_mip_level(300, 2), 8u);
    static std::vector<std::pair<GLenum, GLuint>> binds;
    binds.clear();
    // Choosing a unit opens a pair with a filler value and the next bind fills it in, so each pair
    // shows which texture went to which unit.
    state_.gl.glActiveTexture = [](GLenum unit) { binds.emplace_back(unit, ~0u); };
    state_.gl.glBindTexture = [](GLenum, GLuint texture) {
        if (binds.empty()) binds.emplace_back(0, texture);
        binds.back().second = texture;
    };
    state_.mipmapping = true;
    TextureGroup one = create_array_texture(state_, 1, 1, 4);
    EXPECT_TRUE(one.mipmapped);
    EXPECT_EQ(one.capacity, 4u);
    state_.texture_groups[{128, 128}].texture = 11;
    state_.texture_groups[{256, 256}].texture = 12;
    state_.texture_groups[{64, 32}].texture = 13;
    // Creating the array texture may have bound things as well, and only the binds below are to be
    // compared.
    binds.clear();
    // Either standard size binds both groups, 128 on the given unit and 256 on the next. Any other
    // size uses the first unit and puts 0 on the second, and an unknown size puts 0 on both, so no
    // earlier texture stays bound.
    bind_array_textures(state_, 2, 256, 256);
    bind_array_textures(state_, 2, 64, 32);
    bind_array_textures(state_, 2, 16, 16);
    using Bind = std::pair<GLenum, GLuint>;
    EXPECT_EQ(binds, (std::vector<Bind>{{TEXTURE0 + 2, 11},
                                        {TEXTURE0 + 3, 12},
                                        {TEXTURE0 + 2, 13},
                                        {TEXTURE0 + 3, 0},
                                        {TEXTURE0 + 2, 0},
                                        {TEXTURE0 + 3, 0}}));
    EXPECT_EQ(state_.extent.current_unit, 3u);

    binds.clear();
    bind_wash_texture(state_);
    // Without a wash not even the unit is changed.
    EXPECT_TRUE(binds.empty());
    state_.has_wash = true;
    state_.wash_texture = 21;
    bind_wash_texture(state_);
    EXPECT_EQ(state_.extent.unit_textures[1], 21u);
    // The wash goes to unit 1, and unit 0 is made current again for the binds that follow.
    EXPECT_EQ(state_.extent.current_unit, 0u);
}

}  // namespace
}  // namespace zelk
