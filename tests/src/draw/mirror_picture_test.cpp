// The mirror's picture: the screen sampled into the mirror's surface texture, the hold that keeps
// the picture on the card instead, and the frames a backend hands back.
#include <gtest/gtest.h>

#include "draw_calls/texture_store/mirror_picture.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "zelk/test/draw_scene.hpp"

namespace zelk::draw_calls::texture_store {
namespace {

constexpr MirrorScreen plain_screen{static_cast<std::int32_t>(0x80000000), 0xFF0000, 0xFF00, 0xFF, 1024, 768};

struct MirrorTest : ::testing::Test {
    test::DrawScene scene{1024, 768};
    std::uint32_t s = 0, v = 0;
    void SetUp() override {
        // Each screen pixel names its place: y in bits 12..23, x below, and a top byte to drop.
        for (std::uint32_t y = 0; y < 768; ++y)
            for (std::uint32_t x = 0; x < 1024; ++x) scene.pixels->words[std::size_t{y} * 1024 + x] = 0x7F000000u | y << 12 | x;
        s = scene.system_texture(128, 128);
        v = scene.system_texture(128, 128);
        mirror_hold() = {true, -1};
    }
    std::uint32_t texel(std::uint32_t x, std::uint32_t y) const { return scene.system_picture(s)->words[y * 128 + x]; }
};

TEST_F(MirrorTest, TheSoftwareCopySamplesTheScreenAndNeverHolds) {
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, plain_screen, {}), MirrorOutcome::CopiedFromScreen);
    EXPECT_FALSE(mirror_hold().kept);
    EXPECT_EQ(mirror_hold().texture, static_cast<std::int32_t>(v));
    struct Case {
        std::uint32_t x, y, row, column;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 6, 8}, Case{2, 2, 12, 16}, Case{127, 127, 762, 1016}})
        EXPECT_EQ(texel(c.x, c.y), 0xFF000000u | c.row << 12 | c.column) << c.x << ", " << c.y;
}

TEST_F(MirrorTest, WhatSkipsTheCopy) {
    EXPECT_EQ(copy_mirror_picture(*scene.frame, 320, 321, plain_screen, {}), MirrorOutcome::Skipped)
        << "a stage without mirror textures";
    EXPECT_FALSE(mirror_hold().kept);
    gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr);
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, plain_screen, {}), MirrorOutcome::Skipped) << "no screen";
    EXPECT_EQ(texel(5, 5), 0u);
}

TEST_F(MirrorTest, AHardwareBackendKeepsThePictureWhenTheHoldTestPasses) {
    std::vector<std::uint32_t> asked;
    MirrorBackend gl;
    gl.frame_in_flight = true;
    gl.keep_on_card = [&](std::uint32_t w, std::uint32_t h) {
        asked.push_back(w * 1000 + h);
        return true;
    };
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, plain_screen, gl), MirrorOutcome::KeptOnCard);
    EXPECT_TRUE(mirror_hold().kept);
    EXPECT_EQ(asked, std::vector<std::uint32_t>{128128});
    EXPECT_EQ(texel(1, 1), 0u) << "nothing copied";

    MirrorScreen other = plain_screen;
    other.red = 0xFF;
    other.blue = 0xFF0000;
    gl.scaled_frame = [](std::uint32_t w, std::uint32_t h) {
        std::vector<std::uint32_t> frame(std::size_t{w} * h, 0x00ABCDEF);
        return std::optional(frame);
    };
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, other, gl), MirrorOutcome::CopiedFromBackend)
        << "a screen of another layout fails the hold test";
    EXPECT_FALSE(mirror_hold().kept);
    EXPECT_EQ(texel(1, 1), 0xFFABCDEFu);
}

TEST_F(MirrorTest, AFrameThatDidNotComeBackIsFinishedAndTheScreenCopied) {
    bool finished = false;
    MirrorBackend gl;
    gl.frame_in_flight = true;
    gl.keep_on_card = [](std::uint32_t, std::uint32_t) { return false; };
    gl.scaled_frame = [](std::uint32_t, std::uint32_t) { return std::optional<std::vector<std::uint32_t>>(); };
    gl.finish_frame = [&] { finished = true; };
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, plain_screen, gl), MirrorOutcome::CopiedFromScreen);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(mirror_hold().kept);
    EXPECT_EQ(texel(1, 1), 0xFF000000u | 6u << 12 | 8u);
}

}  // namespace
}  // namespace zelk::draw_calls::texture_store
