// The mirror's picture: the screen sampled into the mirror's surface texture, the hold that keeps
// the picture on the card instead, and the frames a backend hands back.
#include <gtest/gtest.h>

#include <thread>

#include "draw_calls/texture_store/mirror_picture.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "race/frame_draw/gl_mirror.hpp"
#include "zelk/platform/render/backend.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::draw_calls::texture_store {
namespace {

// Red sits in bits 16..23, green in 8..15 and blue in 0..7. Tests that need the hold test to fail
// copy this and swap red and blue.
constexpr MirrorScreen plain_screen{static_cast<std::int32_t>(0x80000000), 0xFF0000, 0xFF00, 0xFF, 1024, 768};

// Each test copies the mirror's picture into texture s and reads it back with texel; v is the
// number the hold records. The hold is reached through mirror_hold() and not through the fixture,
// so it outlives a test and SetUp has to reset it.
struct MirrorTest : ::testing::Test {
    test::DrawScene scene{1024, 768};
    std::uint32_t s = 0, v = 0;
    void SetUp() override {
        // Each screen pixel names its place: y in bits 12..23, x below, and a top byte to drop.
        for (std::uint32_t y = 0; y < 768; ++y)
            for (std::uint32_t x = 0; x < 1024; ++x) scene.pixels->words[std::size_t{y} * 1024 + x] = 0x7F000000u | y << 12 | x;
        s = scene.system_texture(128, 128);
        v = scene.system_texture(128, 128);
        // Both fields start at values a call must change, so a test that later finds kept false or
        // texture equal to v knows that its own call wrote them.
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
    // The screen is 8 times as wide and 6 times as high as the texture, so texel (x, y) takes the
    // pixel at column x * 8, row y * 6, without blending neighbours. Texel (2, 2) reads the word
    // 0x7F00C010 and becomes 0xFF00C010, its top byte forced to 0xFF.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 6, 8}, Case{2, 2, 12, 16}, Case{127, 127, 762, 1016}})
        EXPECT_EQ(texel(c.x, c.y), 0xFF000000u | c.row << 12 | c.column) << c.x << ", " << c.y;
}

TEST_F(MirrorTest, WhatSkipsTheCopy) {
    EXPECT_EQ(copy_mirror_picture(*scene.frame, 320, 321, plain_screen, {}), MirrorOutcome::Skipped)
        << "a stage without mirror textures";
    // SetUp left kept true, so a skipped copy has to clear it as well.
    EXPECT_FALSE(mirror_hold().kept);
    gfx::register_locked_pixels(gfx::screen_pixels_handle, nullptr);
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, plain_screen, {}), MirrorOutcome::Skipped) << "no screen";
    EXPECT_EQ(texel(5, 5), 0u);
}

// A hold needs two things: a screen whose layout passes the hold test and a keep_on_card that
// answers true. The first call has both and leaves the texture unwritten; the second changes the
// layout alone, and the picture then comes from scaled_frame.
TEST_F(MirrorTest, AHardwareBackendKeepsThePictureWhenTheHoldTestPasses) {
    std::vector<std::uint32_t> asked;
    MirrorBackend gl;
    gl.frame_in_flight = true;
    // Packs both sizes into one number, 128 by 128 as 128128. Comparing the whole list below also
    // proves that the call was made once.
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

// The sources fall away in turn: the hold is refused, the scaled frame comes back empty, and the
// screen's own pixels remain. The frame is still in flight on this path, so finish_frame has to be
// called.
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

// The OpenGL half over a link that records what it is asked and reads back a bottom-up RGBA
// frame whose red and green bytes name the row and whose blue byte is the column / 8.
struct GlLink {
    // Names the calls in the order they arrive, so one comparison checks which were made, their
    // order and that there were no others.
    std::vector<std::string> seen;
    std::optional<std::string> failure;
    // The lambdas hold this, so the GlLink has to outlive the link and the backend built from it.
    // The size given here is only what the link reports; read_frame builds a 1024 x 768 frame
    // regardless.
    race::frame_draw::GlMirrorLink link(std::uint32_t width = 1024, std::uint32_t height = 768) {
        race::frame_draw::GlMirrorLink l;
        l.frame_in_flight = true;
        l.frame_width = width;
        l.frame_height = height;
        l.bring_canvas_rows = [this] { seen.push_back("rows"); };
        l.finish_frame = [this] { seen.push_back("finish"); };
        l.send = [this](render::GlRequest r) {
            // std::get throws on a variant that holds something else, so a request other than a
            // mirror capture fails the test.
            const auto& m = std::get<render::gles::request::Mirror>(r);
            const auto& c = std::get<render::gles::request::Capture>(m.kind);
            seen.push_back("capture " + std::to_string(c.width) + " x " + std::to_string(c.height));
            return true;
        };
        l.read_frame = [this]() -> Result<render::ReadBackPixels> {
            seen.push_back("read back");
            if (failure) return Error::bad_input(*failure);
            std::vector<std::uint8_t> frame(std::size_t{1024} * 768 * 4);
            for (std::uint32_t row = 0; row < 768; ++row)
                for (std::uint32_t x = 0; x < 1024; ++x) {
                    std::uint8_t* p = frame.data() + (std::size_t{row} * 1024 + x) * 4;
                    // A row number needs two bytes: row 761 is 0x2F9, stored as red 2 and green
                    // 0xF9. x / 8 is at most 127 and fits in blue.
                    p[0] = static_cast<std::uint8_t>(row >> 8), p[1] = static_cast<std::uint8_t>(row), p[2] = static_cast<std::uint8_t>(x / 8);
                    p[3] = 0x55;
                }
            return frame;
        };
        return l;
    }
};

TEST_F(MirrorTest, OpenGlHoldsThePictureOnlyForAFrameAtTheScreensSize) {
    GlLink gl;
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, plain_screen, race::frame_draw::gl_mirror_backend(gl.link(), plain_screen)),
              MirrorOutcome::KeptOnCard);
    EXPECT_TRUE(mirror_hold().kept);
    // The canvas rows are brought before the capture, and the capture asks for the texture's size
    // rather than the screen's. There is no read-back.
    EXPECT_EQ(gl.seen, (std::vector<std::string>{"rows", "capture 128 x 128"}));
    EXPECT_EQ(texel(1, 1), 0u) << "nothing copied";

    // A GL frame of another size neither holds nor reads back: the frame in flight is finished
    // and the screen copied.
    gl.seen.clear();
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, plain_screen,
                                  race::frame_draw::gl_mirror_backend(gl.link(800, 600), plain_screen)),
              MirrorOutcome::CopiedFromScreen);
    EXPECT_FALSE(mirror_hold().kept);
    // The size mismatch is found before the rows are brought, so finishing the frame is the one
    // call made.
    EXPECT_EQ(gl.seen, std::vector<std::string>{"finish"});
    EXPECT_EQ(texel(1, 1), 0xFF000000u | 6u << 12 | 8u);
}

TEST_F(MirrorTest, OpenGlsReadBackIsSampledBottomUp) {
    MirrorScreen other = plain_screen;  // fails the hold test, so the frame is read back
    other.red = 0xFF;
    other.blue = 0xFF0000;
    GlLink gl;
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, other, race::frame_draw::gl_mirror_backend(gl.link(), other)),
              MirrorOutcome::CopiedFromBackend);
    EXPECT_EQ(gl.seen, (std::vector<std::string>{"rows", "read back"}));
    // The flip and the byte order are checked together: texel (1, 1) reads row 767 - 6 = 761 at
    // column 8, finds the bytes 2, 0xF9, 1 and becomes 0xFF02F901; the alpha of 0x55 is replaced.
    struct Case {
        std::uint32_t x, y, row;
    };
    // Destination row y reads source row 767 - y * 6; column x reads x * 8 (blue byte x).
    for (const Case& c : {Case{0, 0, 767}, Case{1, 1, 761}, Case{2, 2, 755}, Case{127, 127, 5}})
        EXPECT_EQ(texel(c.x, c.y), 0xFF000000u | c.row << 8 | c.x) << c.x << ", " << c.y;
}

TEST_F(MirrorTest, AnOpenGlFrameThatDidNotComeBackIsLoggedAndTheScreenCopied) {
    MirrorScreen other = plain_screen;
    other.red = 0xFF;
    other.blue = 0xFF0000;
    GlLink gl;
    gl.failure = "the thread went away";
    test::ProgramLog log;
    EXPECT_EQ(copy_mirror_picture(*scene.frame, s, v, other, race::frame_draw::gl_mirror_backend(gl.link(), other)),
              MirrorOutcome::CopiedFromScreen);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"render: the stretched frame did not come back: the thread went away"}));
    EXPECT_EQ(gl.seen, (std::vector<std::string>{"rows", "read back", "finish"}));
    // The result matches plain_screen's although red and blue are swapped here, so the screen's
    // words are copied without moving channels.
    EXPECT_EQ(texel(1, 1), 0xFF000000u | 6u << 12 | 8u);
}

// An empty outcome means that the step did not copy. The switch is compared with 1 and not tested
// for nonzero: 2 counts as off.
TEST_F(MirrorTest, TheViewStepCopiesOnlyWhenAskedAndTheMirrorSwitchIsOne) {
    struct Case {
        bool copy;
        std::uint8_t mirror_switch;
        bool copied;
    };
    for (const Case& c : {Case{false, 1, false}, Case{true, 0, false}, Case{true, 2, false}, Case{true, 1, true}}) {
        // Wipes the earlier case's picture, since a leftover one would look like a copy.
        scene.system_picture(s)->words.assign(scene.system_picture(s)->words.size(), 0);
        const auto outcome =
            race::frame_draw::copy_view_mirror(*scene.frame, {c.copy, c.mirror_switch, s, v, plain_screen});
        EXPECT_EQ(outcome.has_value(), c.copied) << c.copy << " " << int{c.mirror_switch};
        EXPECT_EQ(texel(1, 1), c.copied ? 0xFF000000u | 6u << 12 | 8u : 0u);
    }
    EXPECT_EQ(race::frame_draw::copy_view_mirror(*scene.frame, {true, 1, s, v, plain_screen}), MirrorOutcome::CopiedFromScreen)
        << "without an OpenGL thread the software rasteriser copies";
}

// An OpenGL backend that answers a ReadBack with the bytes given, or drops it when there are none.
render::GlBackendRun answering_gl(std::optional<std::vector<std::uint8_t>> frame) {
    auto [sender, receiver] = sync::channel<render::GlRequest>(2);
    // The loop ends when receive gives nothing more. With no frame to send, the request is dropped
    // at the end of its turn with its reply unsent, which the asker sees as a missing answer.
    std::thread thread([receiver = std::move(receiver), frame]() mutable {
        while (auto r = receiver.receive())
            if (auto* read = std::get_if<render::gles::request::ReadBack>(&*r); read && frame) (void)read->reply.send(*frame);
    });
    // std::thread cannot be copied, and an initializer list copies its elements, so the vector is
    // filled with a move.
    std::vector<std::thread> threads;
    threads.push_back(std::move(thread));
    return {std::make_unique<gl::GlBackend>(std::move(sender), std::move(threads), std::make_shared<std::atomic<bool>>(false)),
            nullptr};
}

TEST(GlReadBack, TheFrameRequestWaitsForTheOpenGlThreadsAnswer) {
    auto none = race::frame_draw::ask_gl_frame();
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().text, "the OpenGL thread did not take the frame request") << "no OpenGL thread";

    render::backend::install(answering_gl(std::vector<std::uint8_t>{1, 2, 3, 4}));
    auto answered = race::frame_draw::ask_gl_frame();
    // The backend is taken out before the assertions, because a failing ASSERT leaves the test at
    // once and would leave it installed.
    render::backend::stop(render::backend::take());
    ASSERT_TRUE(answered.ok()) << answered.error().text;
    EXPECT_EQ(answered.value(), (std::vector<std::uint8_t>{1, 2, 3, 4}));

    render::backend::install(answering_gl(std::nullopt));
    auto dropped = race::frame_draw::ask_gl_frame();
    render::backend::stop(render::backend::take());
    ASSERT_FALSE(dropped.ok());
    EXPECT_EQ(dropped.error().text, "the OpenGL thread gave no frame back");
}

TEST(GlReadBack, AReplyTooShortForASampledPixelPanics) {
    const std::vector<std::uint8_t> rows(std::size_t{8} * 4 * 4);  // 8 x 4 frame: complete
    EXPECT_EQ(race::frame_draw::sample_read_back(rows, 8, 4, 2, 2).size(), 4u);
    // Without its last 32 bytes the reply holds 96, which is rows 0 to 2. Destination row 0 reads
    // source row 3, which begins at byte 96, just past the end.
    const std::vector<std::uint8_t> short_reply(rows.begin(), rows.end() - 4 * 8);  // its top row missing
    EXPECT_THROW((void)race::frame_draw::sample_read_back(short_reply, 8, 4, 2, 2), Panic);
}

}  // namespace
}  // namespace zelk::draw_calls::texture_store
