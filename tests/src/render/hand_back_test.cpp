// The frame hand-back over a port of the test's own: nothing without a frame in flight (and no
// lock), the reply's rows turned over and its red and blue bytes swapped into the screen, only the
// rows both hold, every row marked changed, and a reply that never comes is fatal.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "render/gles/hand_back.hpp"
#include "zelk/platform/ffi/sdl_gpu_ops.hpp"
#include "zelk/platform/render/gpu_backend.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/recording_gpu.hpp"

namespace zelk::render::gles {
namespace {

using Kind = backend::HeldBackend::Kind;

// The screen is registered under this key and the hand-back finds it by the same one, so both must
// agree.
constexpr std::uint32_t screen_key = 77;

// A backend that answers a ReadBack with the reply given (none: drops it unanswered).
class FakePort final : public HandBackPort {
  public:
    bool flight = true;
    Kind kind = Kind::Gl;
    // While this is empty a ReadBack is taken but not answered.
    std::optional<ReadBackPixels> reply;
    // The calls in their order, by which the tests see that the work lies between lock and unlock.
    std::vector<std::string> seen;

    // Not noted in seen, so an empty list means that nothing past this question was called.
    bool in_flight() override { return flight; }
    Kind hold() override {
        seen.push_back("lock");
        return kind;
    }
    void release() override { seen.push_back("unlock"); }
    void send_canvas_rows(const HandBackScreen& screen) override {
        seen.push_back("rows " + std::to_string(screen.width) + " x " + std::to_string(screen.height));
    }
    bool send(GlRequest request) override {
        // Null for any other request, which is then noted as such.
        auto* read = std::get_if<request::ReadBack>(&request);
        seen.push_back(read ? "read back" : "other");
        // The reply is in the channel before send returns, so the hand-back finds it waiting and
        // no second thread is needed. Without a reply the request ends with this call, and its
        // sender with it, which closes the channel.
        if (read && reply) (void)read->reply.send(*reply);
        return true;
    }
    void bring_back_gpu_frame(const HandBackScreen& screen) override {
        seen.push_back("GPU frame " + std::to_string(screen.width) + " x " + std::to_string(screen.height));
    }
};

class HandBackTest : public ::testing::Test {
  protected:
    gfx::SharedPixels screen;

    // Can be called again within a test: the new screen takes the old one's place under the key.
    void make_screen(std::uint32_t width, std::uint32_t height) {
        std::vector<std::uint8_t> bytes(std::size_t{width} * height * 4, 0xEE);
        screen = std::make_shared<gfx::LockedPixels>(pool::pool_bytes_of(bytes, width * 4, true));
        // Cleared, so that a 1 found later was set by the hand-back.
        std::fill(screen->dirty_rows->begin(), screen->dirty_rows->end(), 0);
        gfx::register_locked_pixels(screen_key, screen);
    }
    // The register outlives the test, so the screen's entry is replaced by null.
    void TearDown() override { gfx::register_locked_pixels(screen_key, nullptr); }
    // The width is in pixels and must be the one the screen was made with; it is not checked.
    const std::uint8_t* row(std::uint32_t width, std::uint32_t y) const {
        return reinterpret_cast<const std::uint8_t*>(screen->words.data()) + std::size_t{y} * width * 4;
    }
};

// A reply of the size whose every pixel names its row (bytes: row low, row high, 0x30, 0x40).
ReadBackPixels rows_reply(std::uint32_t width, std::uint32_t height) {
    ReadBackPixels pixels(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.data() + (std::size_t{y} * width + x) * 4;
            // The row number needs two bytes because 480 rows do not fit in one: row 478 is 0xDE,
            // 0x01.
            p[0] = static_cast<std::uint8_t>(y), p[1] = static_cast<std::uint8_t>(y >> 8), p[2] = 0x30, p[3] = 0x40;
        }
    return pixels;
}

TEST_F(HandBackTest, NoFrameInFlightDoesNothingAndTakesNoLock) {
    make_screen(4, 4);
    // The kind makes no difference, as the question about a frame in flight comes before the lock.
    for (Kind kind : {Kind::Gl, Kind::None, Kind::Gpu}) {
        FakePort port;
        port.flight = false;
        port.kind = kind;
        hand_back_with(port, {screen_key, 4, 4});
        EXPECT_TRUE(port.seen.empty());
        EXPECT_EQ(std::count(screen->dirty_rows->begin(), screen->dirty_rows->end(), 1), 0);
    }
}

TEST_F(HandBackTest, TheReplysRowsComeBackTurnedOverWithRedAndBlueSwapped) {
    make_screen(640, 480);
    FakePort port;
    port.reply = rows_reply(640, 480);
    const std::uint8_t first[4] = {10, 20, 30, 40};
    // The reply starts with the bottom row, so its row 479 is the screen's row 0. Four different
    // bytes show the swap: 10, 20, 30, 40 becomes 30, 20, 10, 0.
    std::copy(first, first + 4, port.reply->begin() + std::ptrdiff_t{479} * 640 * 4);  // the reply's top row
    hand_back_with(port, {screen_key, 640, 480});
    // The canvas rows go out before the read back, so that the frame that comes back already has
    // them.
    EXPECT_EQ(port.seen, (std::vector<std::string>{"lock", "rows 640 x 480", "read back", "unlock"}));
    EXPECT_EQ(std::vector<std::uint8_t>(row(640, 0), row(640, 0) + 4), (std::vector<std::uint8_t>{30, 20, 10, 0}));
    struct Case {
        std::uint32_t y, reply_row;
    };
    // Screen row y comes from reply row 479 - y. For row 1 that is 478, so the bytes read 0x30,
    // 0x01, 0xDE, 0. Pixel 5 is looked at, away from the row's start.
    for (const Case c : {Case{1, 478}, Case{240, 239}, Case{479, 0}}) {
        const std::uint8_t* p = row(640, c.y) + 4 * 5;
        EXPECT_EQ(std::vector<std::uint8_t>(p, p + 4),
                  (std::vector<std::uint8_t>{0x30, static_cast<std::uint8_t>(c.reply_row >> 8),
                                             static_cast<std::uint8_t>(c.reply_row), 0}))
            << c.y;
    }
    EXPECT_EQ(std::count(screen->dirty_rows->begin(), screen->dirty_rows->end(), 1), 480) << "every row changed";
}

TEST_F(HandBackTest, OnlyTheRowsBothHoldAreCopied) {
    struct Case {
        const char* name;
        std::uint32_t width, reply_rows;
        std::size_t reply_extra;
        std::uint32_t copied;
    };
    // A row of 8 pixels takes 32 bytes, so 31 more bytes do not make a third row. A width of 0
    // makes the row 0 bytes long; nothing is copied then, and no division by it may happen.
    const Case cases[] = {
        {"a shorter reply", 8, 3, 0, 3},
        {"a longer reply", 8, 9, 0, 6},
        {"a part row of reply is no row", 8, 2, 31, 2},
        {"a screen width of 0", 0, 6, 0, 0},
    };
    for (const Case& c : cases) {
        make_screen(8, 6);
        FakePort port;
        port.reply = rows_reply(8, c.reply_rows);
        port.reply->resize(port.reply->size() + c.reply_extra, 0x99);
        // The registered screen is 8 x 6 in each case; only the width told to the hand-back
        // changes.
        hand_back_with(port, {screen_key, c.width, 6});
        std::uint32_t copied = 0;
        // A copied pixel has 0 as its fourth byte, while the fill leaves 0xEE there.
        for (std::uint32_t y = 0; y < 6; ++y) copied += row(8, y)[3] == 0 ? 1 : 0;
        EXPECT_EQ(copied, c.copied) << c.name;
        if (c.copied > 0) {
            // The turning goes by the reply's own count of rows. With nine rows, row 0 comes from
            // reply row 8, and the three left over are those at the reply's start.
            EXPECT_EQ(row(8, 0)[2], c.reply_rows - 1) << c.name << ": row 0 from the reply's last";
        }
        // The marks do not depend on the copy: rows that got nothing are marked too.
        EXPECT_EQ(std::count(screen->dirty_rows->begin(), screen->dirty_rows->end(), 1), 6) << c.name;
    }
}

TEST_F(HandBackTest, EachBackendBringsItsFrameBackAndEveryRowIsMarked) {
    struct Case {
        Kind kind;
        std::vector<std::string> seen;
    } cases[] = {{Kind::None, {"lock", "unlock"}}, {Kind::Gpu, {"lock", "GPU frame 4 x 3", "unlock"}}};
    for (const Case& c : cases) {
        make_screen(4, 3);
        FakePort port;
        port.kind = c.kind;
        hand_back_with(port, {screen_key, 4, 3});
        EXPECT_EQ(port.seen, c.seen);
        // The port only notes the call and writes no pixels, so the fill must still be there.
        EXPECT_EQ(row(4, 0)[0], 0xEE);
        EXPECT_EQ(std::count(screen->dirty_rows->begin(), screen->dirty_rows->end(), 1), 3);
    }
}

// The process's SDL GPU backend on a recording device: its screen target comes back into the
// screen, blue first with the fourth byte 0, after the frame is drawn through the checks.
TEST_F(HandBackTest, TheGpuBackendsScreenTargetComesBackIntoTheScreen) {
    make_screen(4, 3);
    auto device = std::make_shared<test::RecordingGpu>();
    auto started = gpu::start(device);
    ASSERT_TRUE(started);
    ASSERT_TRUE(gpu::make_targets(**started, 4, 3));
    const gpu::TextureRecord colour = (*started)->screen_colour;
    std::vector<std::uint8_t> drawn(4 * 3 * 4);
    // The bytes run from 1 to 48, no two alike, so a row or a byte out of place would show.
    for (std::size_t i = 0; i < drawn.size(); ++i) drawn[i] = static_cast<std::uint8_t>(i + 1);
    auto buffer = sdl_gpu::create_transfer_buffer(*device, static_cast<std::uint32_t>(drawn.size()));
    ASSERT_TRUE(buffer);
    ASSERT_TRUE(sdl_gpu::write_transfer_buffer(*device, *buffer, 0, drawn, false));
    const sdl_gpu::CommandId commands = device->acquire_command_buffer();
    const sdl_gpu::CopyPassId pass = sdl_gpu::begin_copy_pass(*device, commands);
    sdl_gpu::upload_to_texture(*device, pass, *buffer, 0, colour, 4, 3);
    device->end_copy_pass(pass);
    ASSERT_TRUE(device->submit(commands));
    device->release(buffer->buffer);
    // The target is filled by now. The install empties started, so the backend is reached through
    // the process's state from here on.
    backend::install(GpuBackendState{std::unique_ptr<gpu::GpuBackend, GpuBackendDeleter>(started->release())});
    backend::frame_in_flight().store(true);
    test::ProgramLog log;

    hand_back_frame({screen_key, 4, 3});
    EXPECT_FALSE(log.contains("render: the frame did not come back"));
    // The rows lie one after another, so the index runs on from row 0 through all three. Unlike
    // the reply of the other backend, this frame is neither turned over nor swapped.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(row(4, 0)[i], i % 4 == 3 ? 0 : drawn[i]) << i;
    EXPECT_EQ(std::count(screen->dirty_rows->begin(), screen->dirty_rows->end(), 1), 3);

    // A screen too small for the frame keeps what it holds.
    make_screen(2, 2);
    hand_back_frame({screen_key, 2, 2});
    backend::frame_in_flight().store(false);
    backend::stop(backend::take());
    EXPECT_TRUE(log.contains("render: the frame did not come back: the screen is smaller than the GPU's frame"));
    EXPECT_EQ(row(2, 0)[0], 0xEE);
}

TEST_F(HandBackTest, AReplyChannelClosedUnansweredIsFatal) {
    make_screen(4, 4);
    // The statement runs in a child process, so the exit does not end the other tests. The
    // hand-back waits on a channel whose sender is gone, which ends the program with code 1 rather
    // than leaving it waiting.
    EXPECT_EXIT(
        {
            FakePort port;  // no reply: the ReadBack's sender goes unanswered
            hand_back_with(port, {screen_key, 4, 4});
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace zelk::render::gles
