// The scene programs' define text, the cut byte and the message forms, and the program cache on
// a stub GL: one program per (cuts, kind), the log line of a program made while drawing and the
// message of one that fails.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake_gl.hpp"
#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_scene_programs.hpp"
#include "zelk/platform/render/gl_sources.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::render {
namespace {

// Written out in full rather than built from the enums, so a changed number or order in the
// generated text fails the comparison. The shader compares against these names, and the numbers
// have to match those that the kinds carry.
constexpr std::string_view constants =
    "#define ALPHA_NEVER 1\n#define ALPHA_LESS 2\n#define ALPHA_EQUAL 3\n#define ALPHA_LESS_OR_EQUAL 4\n"
    "#define ALPHA_GREATER 5\n#define ALPHA_NOT_EQUAL 6\n#define ALPHA_GREATER_OR_EQUAL 7\n"
    "#define MIXING_MODULATE 0\n#define MIXING_TEXEL 1\n#define MIXING_PRODUCT 4\n"
    "#define FLAG_TEXTURED 1\n#define FLAG_TEXTURE_HAS_ALPHA 2\n#define FLAG_FOG 4\n#define FLAG_SECOND 8\n";

// A PassKind lists textured, texel alpha, fog, mixing and alpha test, in the order in which
// kind_text prints them. The two zeros after it say that no second pass adds and that there is
// none.
ShaderKind one_pass(PassKind first) {
    return {first, 0, 0, {}, no_first_blend};
}
// adds chooses how the second pass joins the first: it brings in SECOND_ADDS, and the message says
// \"adds\" instead of \"over\".
ShaderKind two_pass(PassKind first, PassKind second, bool adds) {
    return {first, static_cast<std::uint8_t>(adds ? 1 : 0), 1, second, no_first_blend};
}

TEST(SceneDefines, FollowTheKindLineByLine) {
    struct Case {
        ShaderKind kind;
        std::string after_constants;
    };
    // FLAGS is the sum of 1 for textured, 2 for the texture's alpha, 4 for fog and 8 for a second
    // pass: the last row's first pass has only the 8, and its second has 1 + 2 = 3. NO_DISCARD
    // depends on the first pass alone, so it appears when that has no alpha test even if the
    // second has one.
    const Case cases[] = {
        {start_kinds[0], "#define ALPHA_FUNCTION 0\n#define MIXING 0\n#define FLAGS 0\n#define NO_DISCARD\n"},
        {start_kinds[1], "#define ALPHA_FUNCTION 5\n#define MIXING 0\n#define FLAGS 0\n"},
        {start_kinds[7], "#define ALPHA_FUNCTION 5\n#define MIXING 0\n#define FLAGS 3\n#define FIRST_TEXTURE\n"},
        // A textured, fogged first pass under a second: FLAGS 13, the second's flags without the 8.
        {start_kinds[8],
         "#define ALPHA_FUNCTION 0\n#define MIXING 4\n#define FLAGS 13\n#define NO_DISCARD\n#define FIRST_TEXTURE\n"
         "#define FIRST_FOG\n#define SECOND\n#define SECOND_TEXTURE\n#define SECOND_FOG\n"
         "#define ALPHA_FUNCTION2 5\n#define MIXING2 4\n#define FLAGS2 5\n"},
        {two_pass({0, 0, 0, Mixing::modulate, 0}, {1, 1, 0, Mixing::texel, 7}, true),
         "#define ALPHA_FUNCTION 0\n#define MIXING 0\n#define FLAGS 8\n#define NO_DISCARD\n#define SECOND\n"
         "#define SECOND_TEXTURE\n#define SECOND_ADDS\n#define ALPHA_FUNCTION2 7\n#define MIXING2 1\n"
         "#define FLAGS2 3\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kind_text(c.kind));
        EXPECT_EQ(scene_defines(c.kind), std::string(constants) + c.after_constants);
    }
}

TEST(SceneDefines, CutsFollowTheKindInTheCutOrder) {
    // The lowest 15 bits, 0x7FFF. Only six of these cuts change the scene's shader, and
    // scene_cut_byte packs them into bits 0 to 5.
    std::uint32_t every_cut = (1u << 15) - 1;
    auto source = gl::compose_scene_source(gl_sources::scene_fragment, scene_defines(start_kinds[0]),
                                           scene_cut_byte(every_cut));
    ASSERT_TRUE(source);
    // The text begins with NO_DISCARD, the last line for start_kinds[0], so finding it proves that
    // the cuts come straight after the kind's defines, with nothing between.
    const std::string cuts =
        "#define NO_DISCARD\n#define CUT_FOG\n#define CUT_ALPHA\n#define CUT_TEX\n#define CUT_TEXHOT\n"
        "#define CUT_SECOND\n#define CUT_FLAT\n";
    EXPECT_TRUE(source->starts_with("#version 300 es\n#define ALPHA_NEVER 1\n"));
    EXPECT_NE(source->find(cuts), std::string::npos);
    EXPECT_EQ(scene_cut_byte(every_cut), 0x3F);
    EXPECT_EQ(scene_cut_byte(1u << 6), 0);  // blend is no shader cut
}

TEST(SceneDefines, KindsAndCutsAsTheMessagesWriteThem) {
    // The passes are written as textured/alpha/fog/mixing/test. An empty PassKind reads
    // 0/0/0/modulate/none.
    EXPECT_EQ(kind_text(start_kinds[8]), "1/0/1/product/none over 1/0/1/product/greater");
    EXPECT_EQ(kind_text(two_pass({}, {1, 1, 0, Mixing::texel, 2}, true)), "0/0/0/modulate/none adds 1/1/0/texel/less");
    EXPECT_EQ(scene_cuts_text(0), "none");
    // This takes the packed byte, not the word of all cuts: 0x21 is bits 0 and 5, the first and
    // the last of the six.
    EXPECT_EQ(scene_cuts_text(0x21), "fog, flat");
}

// The cache and the messages on a stub GL that compiles everything unless told otherwise.
class SceneProgramCache : public ::testing::Test {
  protected:
    void SetUp() override {
        state_.gl = test::stub_gl_functions();
        // The lambda is called through a plain function pointer, so it can read only the static
        // flag, and it does so at each call: a test can make compiling fail after the set-up.
        state_.gl.glGetShaderiv = [](gl::GLuint, gl::GLenum, gl::GLint* status) { *status = compiles ? 1 : 0; };
        state_.gl.glGetProgramiv = [](gl::GLuint, gl::GLenum, gl::GLint* status) { *status = 1; };
        // Counting up before returning keeps the name from being 0, which GL uses for no program.
        state_.gl.glCreateProgram = [] { return ++programs; };
        state_.gl.glGetShaderInfoLog = [](gl::GLuint, gl::GLsizei, gl::GLsizei*, gl::GLchar* text) {
            std::memcpy(text, "0:7: no such thing", 18);
        };
        compiles = true;
    }
    // Static, so the value outlasts a test; SetUp puts it back to true after a test that made
    // compiling fail.
    static inline bool compiles = true;
    static inline gl::GLuint programs = 0;
    gl::GlState state_;
};

TEST_F(SceneProgramCache, OneProgramPerCutsAndKindAndOnlyPlainOnesMadeWhileDrawingAreLogged) {
    test::ProgramLog log;
    ASSERT_TRUE(gl::make_start_programs(state_));
    // One program per start kind, at indexes 0 to 8 in the order of start_kinds. The later index
    // checks build on this.
    ASSERT_EQ(state_.objects.scene_programs.size(), 9u);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("render: 9 scene programs made for the kinds of batch in ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" ms"));
    log.clear();

    // Asked again: the cached index, nothing made.
    EXPECT_EQ(*gl::build_scene_programs(state_, 0, start_kinds[4]), 4u);
    // The fog cut makes another program, silently; so does a cut that is no shader cut.
    auto fogless = gl::build_scene_programs(state_, 1u << 0, start_kinds[4]);
    ASSERT_TRUE(fogless);
    // The fog cut gives the same kind a different key, so a program is added at the next free
    // index, 9. Asking again below returns 9 without making another.
    EXPECT_EQ(*fogless, 9u);
    EXPECT_EQ(*gl::build_scene_programs(state_, 1u << 0, start_kinds[4]), 9u);
    // Bit 12 is not among the six shader cuts, so the program is stored under cut byte 0. The kind
    // is new and gets index 10, yet nothing is logged, because the word of cuts is not 0.
    EXPECT_EQ(*gl::build_scene_programs(state_, 1u << 12, one_pass({1, 0, 0, Mixing::texel, 0})), 10u);
    EXPECT_TRUE(log.lines().empty());

    auto later = gl::build_scene_programs(state_, 0, one_pass({1, 0, 0, Mixing::texel, 0}));
    ASSERT_TRUE(later);
    EXPECT_EQ(*later, 10u);  // the scene cut is none of the six: the same program
    EXPECT_TRUE(log.lines().empty());
    // A new kind with no cuts at all is the one case here that writes a line. Alpha test 6 is
    // written as not_equal.
    ASSERT_TRUE(gl::build_scene_programs(state_, 0, one_pass({1, 1, 1, Mixing::modulate, 6})));
    lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("render: a scene program made while drawing, in ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(" ms, for 1/1/1/modulate/not_equal")) << lines[0];
    // Nine from the start, one with the fog cut, one made under bit 12 and one logged: 12.
    EXPECT_EQ(state_.objects.scene_programs.size(), 12u);
}

TEST_F(SceneProgramCache, AProgramThatDoesNotCompileNamesItsKindAndCuts) {
    compiles = false;
    // Bits 1 and 3 are the cuts alpha and texhot. The start programs are not made in this test, so
    // both containers are empty before the call.
    auto made = gl::build_scene_programs(state_, (1u << 1) | (1u << 3), start_kinds[5]);
    ASSERT_FALSE(made);
    EXPECT_EQ(made.error().text,
              "the scene's shader for 1/0/0/product/greater with cuts alpha, texhot failed: 0:7: no such thing");
    // A failed program leaves no entry in the list or the cache, so no index can lead to a program
    // that was not built.
    EXPECT_TRUE(state_.objects.scene_programs.empty());
    EXPECT_TRUE(state_.objects.scene_program_cache.empty());
}

}  // namespace
}  // namespace zelk::render
