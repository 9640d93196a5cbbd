/*
 * Runs set_up_gl_state against a stub GL whose answers each test can change before the call. The
 * fixture makes compiling and linking succeed and answers the queries for extensions, samples and
 * anisotropy. A start that succeeds logs the GL's version first and the scene programs last, and
 * leaves its limits both in the state and in renderer_limits(). Those limits are shared by the
 * whole process, so they are put back to 1 before each test. A program that fails ends the start
 * with an error before the sample limit is stored.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fake_gl.hpp"
#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/render/gl_thread.hpp"
#include "zelk/platform/render/renderer_limits.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk {
namespace {

using namespace gl;

// The start after the entry points are loaded, on a stub GL that answers the queries.
class GlStart : public ::testing::Test {
  protected:
    void SetUp() override {
        state_.gl = test::stub_gl_functions();
        state_.gl.glGetShaderiv = [](GLuint, GLenum, GLint* status) { *status = 1; };
        state_.gl.glGetProgramiv = [](GLuint, GLenum, GLint* status) { *status = 1; };
        // Two extensions, and 6 for every other integer asked for, the sample limit among them.
        state_.gl.glGetIntegerv = [](GLenum what, GLint* value) { *value = what == NUM_EXTENSIONS ? 2 : 6; };
        // The anisotropy extension comes second, so the search has to go past the first name to
        // find it.
        state_.gl.glGetStringi = [](GLenum, GLuint index) {
            return reinterpret_cast<const GLubyte*>(index == 0 ? "GL_KHR_debug"
                                                               : "GL_ARB_texture_filter_anisotropic");
        };
        state_.gl.glGetFloatv = [](GLenum, GLfloat* value) { *value = 12.0f; };
        // Starting from 1 makes a limit that the start wrote differ from one it left alone.
        render::renderer_limits().anisotropy = 1;
        render::renderer_limits().samples = 1;
    }
    GlState state_;
};

TEST_F(GlStart, LogsTheVersionBuildsTheProgramsAndReadsTheLimits) {
    test::ProgramLog log;
    ASSERT_TRUE(set_up_gl_state(state_));
    auto lines = log.lines();
    ASSERT_GE(lines.size(), 3u);
    // The stub gives no version text here, and the line says \"unknown\" in its place.
    EXPECT_EQ(lines[0], "render: the GL is unknown");
    EXPECT_TRUE(lines.back().starts_with("render: 9 scene programs made for the kinds of batch in "));
    EXPECT_TRUE(lines.back().ends_with(" ms"));
    EXPECT_EQ(state_.objects.scene_programs.size(), 9u);
    // The stub's 12 becomes a level of 8, and its 6 samples become 4.
    EXPECT_EQ(render::renderer_limits().anisotropy.load(), 8u);
    EXPECT_EQ(render::renderer_limits().samples.load(), 4u);
    EXPECT_EQ(state_.anisotropy_supported, 8u);
    EXPECT_EQ(state_.texture_groups.size(), 2u);
    // The scene vertex array has its eight attributes over three buffers.
    EXPECT_EQ(state_.extent.attributes.at(state_.objects.vertex_arrays[1]).size(), 8u);
    // The last attribute takes 8 bytes per vertex.
    EXPECT_EQ(state_.extent.attributes.at(state_.objects.vertex_arrays[1])[7].size, 8u);
}

TEST_F(GlStart, WithoutTheAnisotropyExtensionTheLevelIsOne) {
    // Both indexes now give the same other name, while glGetFloatv still answers 12. The level of
    // 1 thus comes from the missing extension, not from the query.
    state_.gl.glGetStringi = [](GLenum, GLuint) { return reinterpret_cast<const GLubyte*>("GL_KHR_debug"); };
    state_.gl.glGetString = [](GLenum) {
        return reinterpret_cast<const GLubyte*>("3.3 (Core Profile) stub");
    };
    test::ProgramLog log;
    ASSERT_TRUE(set_up_gl_state(state_));
    EXPECT_EQ(log.lines().at(0), "render: the GL is 3.3 (Core Profile) stub");
    EXPECT_EQ(render::renderer_limits().anisotropy.load(), 1u);
}

TEST_F(GlStart, AProgramThatDoesNotLinkEndsTheStart) {
    // Compiling still succeeds, so the failure comes at linking, and with the first start kind,
    // 0/0/0/modulate/none.
    state_.gl.glGetProgramiv = [](GLuint, GLenum, GLint* status) { *status = 0; };
    state_.gl.glGetProgramInfoLog = [](GLuint, GLsizei, GLsizei*, GLchar* text) {
        std::memcpy(text, "stub", 4);
    };
    auto started = set_up_gl_state(state_);
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().text,
              "the scene's shader for 0/0/0/modulate/none with cuts none failed: the program does not link: stub");
    // Still the value from SetUp: the start ended before it stored the sample limit.
    EXPECT_EQ(render::renderer_limits().samples.load(), 1u);
}

}  // namespace
}  // namespace zelk
