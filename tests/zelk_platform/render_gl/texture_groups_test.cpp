// The GL thread's texture groups on Mesa's OpenGL under Xvfb, driven on the test's thread with a
// context of its own: groups grow by doubling with their layers copied on the card, layers go
// back to their free lists and are taken again, mip levels follow the switch, short pictures are
// refused and the wash texture is made once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "gl_window.hpp"
#include "zelk/platform/ffi/gl_ops.hpp"
#include "zelk/platform/ffi/sdl_gl.hpp"
#include "zelk/platform/render/gl_stats.hpp"
#include "zelk/platform/render/gl_texture_groups.hpp"
#include "zelk/platform/render/gl_thread.hpp"

namespace zelk::render::gles {
namespace {

using gl::GLenum;
using gl::GLint;
using gl::GLuint;

constexpr GLenum texture_width = 0x1000, texture_height = 0x1001;

class TextureGroupsTest : public test::GlWindowTest<64, 48> {
  protected:
    void (*get_parameter)(GLenum, GLenum, GLint*) = nullptr;
    void (*get_level_parameter)(GLenum, GLint, GLenum, GLint*) = nullptr;

    void SetUp() override {
        test::GlWindowTest<64, 48>::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        get_parameter = reinterpret_cast<decltype(get_parameter)>(sdl::gl_proc_address("glGetTexParameteriv"));
        get_level_parameter =
            reinterpret_cast<decltype(get_level_parameter)>(sdl::gl_proc_address("glGetTexLevelParameteriv"));
        ASSERT_NE(get_parameter, nullptr);
        ASSERT_NE(get_level_parameter, nullptr);
    }

    // An upload of the key whose every byte is the fill.
    static GlTextureUpload upload(std::uint32_t slot, std::uint32_t width, std::uint32_t height,
                                  std::uint8_t fill = 0x80, std::size_t short_by = 0) {
        GlTextureUpload u;
        u.item.texture_id = slot;
        u.item.generation = 1;
        u.item.width = width;
        u.item.height = height;
        u.rgba.assign(std::size_t{width} * height * 4 - short_by, fill);
        return u;
    }
    std::uint32_t layer_of(std::uint32_t slot) const { return state->key_places.at({slot, 1}).layer; }
    const gl::TextureGroup& group(std::uint32_t width, std::uint32_t height) const {
        return state->texture_groups.at({width, height});
    }
    GLint parameter(std::uint32_t width, std::uint32_t height, GLenum name, GLint level = -1) {
        state->gl.glBindTexture(gl::TEXTURE_2D_ARRAY, group(width, height).texture);
        GLint value = -1;
        if (level < 0) get_parameter(gl::TEXTURE_2D_ARRAY, name, &value);
        else get_level_parameter(gl::TEXTURE_2D_ARRAY, level, name, &value);
        return value;
    }
    // The first pixel of a group's layer, read through the scratch frame buffer.
    std::array<std::uint8_t, 4> first_pixel(std::uint32_t width, std::uint32_t height, std::uint32_t layer) {
        auto& gl = state->gl;
        gl.glBindFramebuffer(gl::FRAMEBUFFER, state->objects.frame_buffers[1]);
        gl.glFramebufferTextureLayer(gl::FRAMEBUFFER, gl::COLOR_ATTACHMENT0, group(width, height).texture, 0,
                                     static_cast<GLint>(layer));
        std::array<std::uint8_t, 4> pixel{};
        gl.glReadPixels(0, 0, 1, 1, gl::RGBA, gl::UNSIGNED_BYTE, pixel.data());
        gl.glBindFramebuffer(gl::FRAMEBUFFER, 0);
        return pixel;
    }
};

TEST_F(TextureGroupsTest, TheSeventeenthTextureOfASizeGrowsItsGroupAndKeepsTheLayers) {
    std::vector<GlTextureUpload> uploads;
    for (std::uint32_t i = 0; i < 17; ++i) uploads.push_back(upload(100 + i, 64, 64, static_cast<std::uint8_t>(i + 1)));
    upload_textures(*state, {uploads.begin(), uploads.begin() + 16});
    EXPECT_EQ(group(64, 64).capacity, 16u);
    const GLuint first_array = group(64, 64).texture;
    upload_textures(*state, {uploads.back()});
    EXPECT_EQ(group(64, 64).capacity, 32u);
    EXPECT_EQ(group(64, 64).used, 17u);
    EXPECT_NE(group(64, 64).texture, first_array) << "a new array";
    EXPECT_EQ(layer_of(116), 16u);
    for (std::uint32_t i = 0; i < 17; ++i) {
        EXPECT_EQ(layer_of(100 + i), i);
        EXPECT_EQ(first_pixel(64, 64, i)[0], i + 1) << "layer " << i << " copied into the new array";
    }
}

TEST_F(TextureGroupsTest, LayersAreReusedAtTheirSizeAndFreedForTheNextOfThatSize) {
    upload_textures(*state, {upload(1, 64, 64, 1), upload(2, 64, 64, 2)});
    EXPECT_EQ(layer_of(2), 1u);
    upload_textures(*state, {upload(2, 64, 64, 9)});
    EXPECT_EQ(layer_of(2), 1u) << "the same size writes into the same layer";
    EXPECT_EQ(first_pixel(64, 64, 1)[0], 9);
    EXPECT_EQ(group(64, 64).used, 2u);

    upload_textures(*state, {upload(2, 32, 32, 3)});
    EXPECT_EQ(state->key_places.at({2, 1}), (gl::KeyPlace{32, 32, 0}));
    EXPECT_EQ(group(64, 64).free_layers, std::vector<std::uint32_t>{1}) << "the old layer freed at the old size";
    upload_textures(*state, {upload(3, 64, 64, 4)});
    EXPECT_EQ(layer_of(3), 1u) << "the next texture of the old size takes it";
    EXPECT_TRUE(group(64, 64).free_layers.empty());

    // The standard pair exists from the start: a released 256 x 256 key's layer is taken next.
    upload_textures(*state, {upload(4, 256, 256), upload(5, 256, 256)});
    EXPECT_EQ(layer_of(4), 0u);
    release_textures(*state, {{4, 1}, {404, 1}});
    EXPECT_FALSE(state->key_places.contains({4, 1}));
    EXPECT_EQ(group(256, 256).free_layers, std::vector<std::uint32_t>{0}) << "a key never uploaded changes nothing";
    upload_textures(*state, {upload(6, 256, 256)});
    EXPECT_EQ(layer_of(6), 0u);
    EXPECT_EQ(group(256, 256).used, 2u);
}

TEST_F(TextureGroupsTest, MipLevelsFollowTheSwitch) {
    // Without mip requests and with anisotropy off no group gets levels.
    state->anisotropy = 1;
    upload_textures(*state, {upload(1, 256, 128)});
    batches::BatchPlan plan;
    plan.batches.resize(2);
    follow_mip_requests(*state, plan);
    EXPECT_FALSE(state->mipmapping);
    for (const auto& [size, g] : state->texture_groups) EXPECT_FALSE(g.mipmapped) << size.first << " x " << size.second;
    EXPECT_EQ(parameter(256, 128, gl::TEXTURE_MAX_LEVEL), 0);

    // A batch's second pass asking for levels turns the switch on: every group gets its levels.
    plan.batches[1].second.textured = 1;
    plan.batches[1].second.mip_levels = 1;
    follow_mip_requests(*state, plan);
    EXPECT_TRUE(state->mipmapping);
    for (const auto& [size, g] : state->texture_groups) EXPECT_TRUE(g.mipmapped) << size.first << " x " << size.second;
    EXPECT_EQ(parameter(256, 128, gl::TEXTURE_MAX_LEVEL), 8);
    struct Level {
        GLint level, width, height;
    };
    for (const Level l : {Level{1, 128, 64}, Level{2, 64, 32}, Level{7, 2, 1}, Level{8, 1, 1}}) {
        EXPECT_EQ(parameter(256, 128, texture_width, l.level), l.width) << l.level;
        EXPECT_EQ(parameter(256, 128, texture_height, l.level), l.height) << l.level;
    }

    // Made once the switch is on: a 1 x 1 group has no level below level 0.
    upload_textures(*state, {upload(2, 1, 1, 0x44), upload(1, 256, 128, 0x22)});
    EXPECT_TRUE(group(1, 1).mipmapped);
    EXPECT_EQ(parameter(1, 1, gl::TEXTURE_MAX_LEVEL), 0);
    EXPECT_EQ(first_pixel(1, 1, 0)[0], 0x44);
}

TEST_F(TextureGroupsTest, AShortPictureIsRefused) {
    try {
        upload_textures(*state, {upload(1, 8, 8, 0x10, 1)});
        ADD_FAILURE() << "a short picture went up";
    } catch (const Panic& refused) {
        EXPECT_EQ(refused.message(), "a short picture");
    }
}

TEST_F(TextureGroupsTest, ASecondWashReusesItsTexture) {
    EXPECT_FALSE(state->has_wash);
    set_wash(*state, {std::vector<std::uint8_t>(16, 1), 2, 2});
    ASSERT_TRUE(state->has_wash);
    const GLuint made = state->wash_texture;
    set_wash(*state, {std::vector<std::uint8_t>(4 * 6 * 4, 2), 4, 6});
    EXPECT_EQ(state->wash_texture, made);
    EXPECT_EQ(state->wash_width, 4u);
    EXPECT_EQ(state->wash_height, 6u);
    EXPECT_EQ(state->extent.texture_sizes.at(made), (std::pair<std::int64_t, std::int64_t>{4, 6}));
    EXPECT_EQ(state->extent.current_unit, 0u) << "unit 0 current again";
}

// The command loop carries out what waits in its channel, ends once no sender is left and gives
// the window back with no context current on it.
TEST_F(TextureGroupsTest, TheCommandLoopEndsBehindItsLastCommandAndGivesTheWindowBack) {
    auto [commands, receiver] = sync::channel<GlCommand>(4);
    command::Frame frame;
    frame.frame.uploads.push_back(upload(1, 16, 16));
    frame.frame.width = 64, frame.frame.height = 48;
    const std::uint64_t uploads = gl_stats().texture_uploads.load();
    EXPECT_TRUE(commands.send(std::move(frame)));
    auto [reply, replies] = sync::channel<ReadBackPixels>(1);
    EXPECT_TRUE(commands.send(command::ReadBack{std::move(reply)}));
    { auto gone = std::move(commands); }
    SDL_Window* back = layer2d(std::move(*state), std::move(receiver));
    state.reset();
    EXPECT_EQ(back, window);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(gl_stats().texture_uploads.load(), uploads + 1);
    const std::optional<ReadBackPixels> pixels = replies.receive();
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->size(), std::size_t{64} * 48 * 4) << "at the size of the frame before it";
}

}  // namespace
}  // namespace zelk::render::gles
