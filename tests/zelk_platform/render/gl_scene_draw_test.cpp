// The scene draw on a stub GL that records the calls that set state: like batches send nothing
// but their draw, the kinds follow the texture operations, culling, scissors and blending follow
// each batch, the vertices' texture places go up in the layers buffer, and a range past the
// uploaded vertices is refused.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_gl.hpp"
#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_scene_draw.hpp"
#include "zelk/platform/render/gl_stats.hpp"
#include "zelk/platform/render/gl_thread.hpp"
#include "zelk/test/panic_text.hpp"

namespace zelk::render::gles {
namespace {

using gl::GLenum;
using gl::GLuint;

// The recorded calls live outside the fixture because the stub functions are lambdas without
// captures and cannot reach its members. The list therefore outlasts a test and has to be cleared
// around each one.
std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}
// One entry per glBufferData call, in the order of the calls. The tests tell the buffers apart by
// that order alone, since the stub does not keep the target.
std::vector<std::vector<std::uint8_t>>& uploads() {
    static std::vector<std::vector<std::uint8_t>> list;
    return list;
}
void note(std::string call) {
    calls().push_back(std::move(call));
}

// no_second_pass in the second pass's textured field makes this a batch of one pass. The other
// fields keep their defaults, so two plain batches differ only in their vertex range and need the
// same GL state.
batches::Batch plain_batch(std::uint32_t first, std::uint32_t count) {
    batches::Batch b;
    b.first_vertex = first;
    b.vertex_count = count;
    b.second.textured = batches::no_second_pass;
    return b;
}

class SceneDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        state_.gl = test::stub_gl_functions();
        auto& gl = state_.gl;
        // Compiling and linking have to report success, or set_up_gl_state fails while it builds
        // the scene programs.
        gl.glGetShaderiv = [](GLuint, GLenum, gl::GLint* status) { *status = 1; };
        gl.glGetProgramiv = [](GLuint, GLenum, gl::GLint* status) { *status = 1; };
        // Each program gets a name of its own, from 100 up, so a switch between two programs shows
        // in the recorded text. The counter goes on from test to test, so no test may expect a
        // fixed name.
        gl.glCreateProgram = [] {
            static GLuint next = 100;
            return next++;
        };
        // The set-up runs before the recording stubs go in, so its own calls are not noted. It
        // also makes the programs, vertex arrays and texture groups that draw needs.
        ASSERT_TRUE(gl::set_up_gl_state(state_));
        gl.glEnable = [](GLenum what) { note(fmt::format("enable {:#x}", what)); };
        gl.glDisable = [](GLenum what) { note(fmt::format("disable {:#x}", what)); };
        gl.glCullFace = [](GLenum face) { note(fmt::format("cull {:#x}", face)); };
        gl.glDepthFunc = [](GLenum f) { note(fmt::format("depth func {:#x}", f)); };
        gl.glDepthMask = [](gl::GLboolean on) { note(fmt::format("depth mask {}", on)); };
        gl.glBlendFunc = [](GLenum s, GLenum d) { note(fmt::format("blend {:#x} {:#x}", s, d)); };
        gl.glColorMask = [](gl::GLboolean r, gl::GLboolean, gl::GLboolean, gl::GLboolean) {
            note(fmt::format("colour mask {}", r));
        };
        gl.glUseProgram = [](GLuint p) { note(fmt::format("program {}", p)); };
        gl.glUniform2f = [](gl::GLint, float x, float y) { note(fmt::format("size {} {}", x, y)); };
        gl.glUniform4fv = [](gl::GLint, gl::GLsizei, const float*) { note("fog colour"); };
        gl.glUniform1f = [](gl::GLint, float v) { note(fmt::format("reference {}", v)); };
        gl.glScissor = [](gl::GLint x, gl::GLint y, gl::GLsizei w, gl::GLsizei h) {
            note(fmt::format("scissor {} {} {} {}", x, y, w, h));
        };
        gl.glDrawArrays = [](GLenum, gl::GLint first, gl::GLsizei count) {
            note(fmt::format("draw {} {}", first, count));
        };
        // Only array textures are noted; bindings to other targets pass without a trace.
        gl.glBindTexture = [](GLenum target, GLuint texture) {
            if (target == gl::TEXTURE_2D_ARRAY) note(fmt::format("array {}", texture));
        };
        // The bytes are copied during the call, because the caller's memory need not last until
        // the test reads them.
        gl.glBufferData = [](GLenum, gl::GLsizeiptr size, const void* data, GLenum) {
            const auto* bytes = static_cast<const std::uint8_t*>(data);
            uploads().emplace_back(bytes, bytes + size);
        };
        calls().clear();
        uploads().clear();
    }
    void TearDown() override {
        calls().clear();
        uploads().clear();
    }

    // The vertices are value-initialised: these tests depend on how many there are, not on what
    // they hold. A batch's range has to fit in that number unless the test wants the refusal.
    batches::BatchPlan plan_of(std::uint32_t vertices, std::vector<batches::Batch> list) {
        batches::BatchPlan plan;
        plan.vertices.resize(vertices);
        plan.batches = std::move(list);
        return plan;
    }
    // Counts by the start of the text, so \"draw \" finds every draw whatever its range, and
    // \"enable 0xbe2\" just the one capability.
    std::size_t count_of(std::string_view prefix) const {
        return static_cast<std::size_t>(std::count_if(calls().begin(), calls().end(),
                                                      [&](const std::string& c) { return c.starts_with(prefix); }));
    }
    // Keeps the calls that start with either text in their recorded order, so a test can compare
    // how two sorts of call alternate. For a single sort the same text is given twice.
    std::vector<std::string> only(std::string_view a, std::string_view b) const {
        std::vector<std::string> kept;
        for (const auto& c : calls())
            if (c.starts_with(a) || c.starts_with(b)) kept.push_back(c);
        return kept;
    }
    gl::GlState state_;
};

TEST_F(SceneDraw, TheSecondOfTwoLikeBatchesSendsOnlyItsDraw) {
    GlStats& stats = gl_stats();
    // The counters belong to the process and are not reset between tests, so the values from
    // before the draw are kept and only the differences are compared.
    const std::uint64_t drawn = stats.draws, plain = stats.plain_draws, changes = stats.program_changes;
    std::vector<batches::Batch> list = {plain_batch(0, 3), plain_batch(3, 3)};
    draw(state_, plan_of(6, list), 640, 480, 100);
    EXPECT_EQ(stats.draws - drawn, 2u);
    EXPECT_EQ(stats.plain_draws - plain, 2u);
    EXPECT_EQ(stats.program_changes - changes, 1u);
    EXPECT_EQ(count_of("draw "), 2u);
    // At most once rather than exactly once: a setting that already has the wanted value may be
    // left out even for the first batch.
    for (std::string_view sent : {"program", "size", "reference", "fog colour", "depth func", "depth mask",
                                  "colour mask", "cull", "blend"})
        EXPECT_LE(count_of(sent), 1u) << sent;
    const auto draws = only("draw", "program");
    // One program change and two draws make at least three entries. The check also guards the
    // index size() - 2 below.
    ASSERT_GE(draws.size(), 3u);
    EXPECT_EQ(draws[draws.size() - 2], "draw 0 3");
    EXPECT_EQ(draws.back(), "draw 3 3");
    EXPECT_EQ(calls().back(), "draw 3 3");  // nothing between the two draws
    EXPECT_EQ(calls()[calls().size() - 2], "draw 0 3");
}

TEST(SceneKinds, FollowTheTextureOperation) {
    struct Case {
        std::uint32_t operation, flags, compare;
        Mixing mixing;
        std::uint8_t texel_alpha, alpha_test;
    };
    // Operation 4 mixes as product, 7 as texel and 2 as modulate, but only with flag 1, textured;
    // without it operation 4 falls back to modulate. Flag 2, the texture's alpha, reaches
    // texel_alpha under operation 2 but not under 7. Comparison 5 is passed on as the alpha test,
    // while 0 and 8 both become 0.
    const Case cases[] = {
        {4, 1, 0, Mixing::product, 0, 0},
        {7, 3, 0, Mixing::texel, 0, 0},
        {2, 1, 5, Mixing::modulate, 0, 5},
        {2, 3, 8, Mixing::modulate, 1, 0},  // always: no alpha test
        {4, 0, 0, Mixing::modulate, 0, 0},  // not textured
    };
    for (const auto& c : cases) {
        batches::Batch b = plain_batch(0, 3);
        b.texture_blend = c.operation;
        b.flags = c.flags;
        b.alpha_compare = c.compare;
        const ShaderKind kind = kind_of(b);
        EXPECT_EQ(kind.first.mixing, c.mixing) << c.operation;
        EXPECT_EQ(kind.first.texel_alpha, c.texel_alpha) << c.operation;
        EXPECT_EQ(kind.first.alpha_test, c.alpha_test) << c.operation;
        EXPECT_EQ(kind.has_second, 0);
    }
    // Comparison 5 alone would give alpha test 5, as in the table; no_alpha_test overrides it.
    batches::Batch tested = plain_batch(0, 3);
    tested.alpha_compare = 5;
    tested.no_alpha_test = 1;
    EXPECT_EQ(kind_of(tested).first.alpha_test, 0);
}

TEST_F(SceneDraw, CullingScissorsAndBlendingFollowEachBatch) {
    // Four batches over the same three vertices, so only their settings differ. The last two share
    // cull 2, to show that an unchanged value is not sent again.
    std::vector<batches::Batch> list(4, plain_batch(0, 3));
    list[0].cull = 3;
    list[1].cull = 1;
    list[2].cull = 2;
    list[3].cull = 2;
    // A batch is cut to its rectangle only with clip_kind set; the three before it keep the
    // default. The corners are in picture units with y counted from the top.
    list[3].clip_kind = 1;
    list[3].clip_x0 = 10;
    list[3].clip_y0 = 20;
    list[3].clip_x1 = 110;
    list[3].clip_y1 = 220;
    list[3].source_blend = 0;
    list[3].destination_blend = 6;
    draw(state_, plan_of(3, list), 640, 480, 150);
    // Cull 3 culls the back faces (0x405), 1 turns culling off (0xb44 is GL_CULL_FACE) and 2 culls
    // the front faces (0x404). The fourth batch adds nothing. The call that turns culling on is
    // not among the texts filtered for.
    EXPECT_EQ(only("cull", "disable 0xb44"), (std::vector<std::string>{"cull 0x405", "disable 0xb44", "cull 0x404"}));
    EXPECT_EQ(count_of("scissor "), 1u);
    // GL counts y from the bottom, so the rectangle's lower edge is 480 - 220 = 260. At 150
    // percent 10, 260, 100 and 200 become 15, 390, 150 and 300.
    EXPECT_EQ(only("scissor", "scissor"), std::vector<std::string>{"scissor 15 390 150 300"});
    // Source factor 0 draws unblended whatever the destination factor.
    EXPECT_EQ(count_of("blend "), 0u);
    // 0xbe2 is GL_BLEND. Without blending the factors do not matter, so they are not sent either.
    EXPECT_EQ(count_of("enable 0xbe2"), 0u);
    EXPECT_GE(count_of("disable 0xbe2"), 1u);
    EXPECT_EQ(scaled_scissor({10, 20, 110, 220}, 480, 150), (std::array<std::int32_t, 4>{15, 390, 150, 300}));

    // Only the record is emptied; state_ still knows what the first draw left set. Blending is off
    // at this point, so the next draw has to turn it on.
    calls().clear();
    batches::Batch blended = plain_batch(0, 3);
    blended.source_blend = 5;
    blended.destination_blend = 6;
    draw(state_, plan_of(3, {blended}), 640, 480, 100);
    // Factors 5 and 6 become 0x302 and 0x303, GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA.
    EXPECT_EQ(only("blend", "enable 0xbe2"), (std::vector<std::string>{"enable 0xbe2", "blend 0x302 0x303"}));
}

TEST_F(SceneDraw, VerticesNameTheirTexturesPlaceAndAnUnknownOneReadsLayerZero) {
    batches::BatchPlan plan = plan_of(6, {plain_batch(0, 6)});
    plan.batches[0].flags = batches::flag_textured;
    plan.batches[0].texture_blend = 4;
    draw_calls::TextureItem never, placed;
    never.texture_id = 7;
    never.width = never.height = 128;
    placed.texture_id = 8;
    placed.width = placed.height = 256;
    plan.textures = {never, placed};
    // One word per vertex: the low half is the index in plan.textures of the first texture, the
    // high half that of the second, and 0xFFFF means none. 0xFFFF0001 has placed as its first
    // texture, 0x0001FFFF has it as its second.
    plan.texture_ids = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0001u, 0xFFFF0001u, 0x0001FFFFu};
    // Texture 8 is given a place by hand: the 256 x 256 group, layer 3. Texture 7 gets no entry,
    // which makes it the unknown one.
    state_.key_places[{8, 0}] = {256, 256, 3};
    draw(state_, plan, 640, 480, 100);
    // A draw fills three buffers, and their order matters here: the 32-byte vertices, then 16
    // bytes per vertex, then the layers with 8.
    ASSERT_EQ(uploads().size(), 3u);
    const std::vector<std::uint8_t>& layers = uploads()[2];
    ASSERT_EQ(layers.size(), 6u * 8);
    // Each vertex has four 16-bit numbers, low byte first: unit and layer of the first texture,
    // then unit and layer of the second. Number 2 of vertex 5 is at bytes 5 * 8 + 4 = 44 and 45.
    auto record = [&](std::size_t v, std::size_t i) { return layers[v * 8 + i * 2] | layers[v * 8 + i * 2 + 1] << 8; };
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(record(0, i), 0) << i;  // never uploaded: layer 0 of unit 0
    EXPECT_EQ(record(3, 0), 1);  // the 256 x 256 group
    EXPECT_EQ(record(3, 1), 3);
    EXPECT_EQ(record(5, 2), 1);  // as the second texture
    EXPECT_EQ(record(5, 3), 3);
    EXPECT_EQ(uploads()[0].size(), 6u * 32);
    EXPECT_EQ(uploads()[1].size(), 6u * 16);
    // The 128 x 128 texture binds the standard pair: 128 x 128 first.
    const auto arrays = only("array", "array");
    ASSERT_GE(arrays.size(), 2u);
    // The order of binding has to agree with the unit numbers in the layers buffer: 128 x 128 is
    // unit 0 and 256 x 256 unit 1, the number read for vertex 3 above.
    EXPECT_EQ(arrays[0], fmt::format("array {}", state_.texture_groups.at({128, 128}).texture));
    EXPECT_EQ(arrays[1], fmt::format("array {}", state_.texture_groups.at({256, 256}).texture));
}

TEST_F(SceneDraw, ARangePastTheVerticesIsRefused) {
    // The second batch would read vertices 2 to 4 of a plan that has 0 to 2, since 2 + 3 = 5 is
    // more than 3.
    const std::string text =
        test::panic_text([&] { draw(state_, plan_of(3, {plain_batch(0, 3), plain_batch(2, 3)}), 640, 480, 100); });
    EXPECT_TRUE(text.starts_with(gl::past_what_it_holds)) << text;
    // The range is checked batch by batch, just before each draw, so the first batch has already
    // been drawn when the second is refused.
    EXPECT_EQ(count_of("draw "), 1u);
}

}  // namespace
}  // namespace zelk::render::gles
