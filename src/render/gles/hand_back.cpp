/*
 * Brings a frame that a hardware backend drew back into the screen's locked pixels. hand_back_with
 * sets the order over a port: test the in-flight flag, take the backend, send or draw the waiting
 * canvas rows, read the frame, mark the rows changed, release. RunningPort carries this out on the
 * process's backend, with read_back_into for OpenGL and bring_back_gpu_frame for SDL GPU. The
 * port's sending and reading calls count on hold having come first.
 */
#include "render/gles/hand_back.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "fatal/refuse.hpp"
#include "render/frame_flags.hpp"
#include "render/dev/check.hpp"
#include "render/gl_feed/canvas_rows.hpp"
#include "render/gpu/draw_with_gpu.hpp"
#include "render/gpu/frame_end.hpp"
#include "zelk/platform/program_log.hpp"

namespace zelk::render::gles {
namespace {

using Kind = backend::HeldBackend::Kind;

constexpr std::string_view hand_back_what = "render::gles";

std::span<std::uint8_t> bytes_of(gfx::LockedPixels& pixels) {
    return {reinterpret_cast<std::uint8_t*>(pixels.words.data()), std::min(pixels.length, pixels.memory_length())};
}

// The process's backend and the frame feed of the OpenGL backend.
class RunningPort final : public HandBackPort {
  public:
    bool in_flight() override { return frame_in_flight().load(); }
    Kind hold() override {
        held_.emplace();
        return held_->kind();
    }
    void release() override { held_.reset(); }
    void send_canvas_rows(const HandBackScreen& screen) override {
        gl_feed::GlFeed& feed = gl_feed::gl_feed();
        // The feed's own road would take the backend lock again: it goes through the one held.
        auto kept = std::exchange(feed.send, [this](GlRequest request) { return send(std::move(request)); });
        // Puts the feed's own send back on each way out of the scope; the lambda points at this
        // port, which is gone long before the static feed.
        struct Restore {
            gl_feed::GlFeed& feed;
            std::function<bool(GlRequest)>& kept;
            ~Restore() { feed.send = std::move(kept); }
        } restore{feed, kept};
        // The empty drawing has no draws and no textures, so the frame carries canvas rows, 2D
        // lists and background but no 3D.
        gl_feed::canvas_rows(feed, {screen.width, screen.height, screen.width * 4, screen.handle}, {});
    }
    bool send(GlRequest request) override { return held_ && held_->send(std::move(request)); }
    void bring_back_gpu_frame(const HandBackScreen& screen) override {
        if (gpu::GpuBackend* b = held_ ? held_->gpu() : nullptr) gles::bring_back_gpu_frame(*b, screen);
    }

  private:
    std::optional<backend::HeldBackend> held_;
};

void read_back_into(HandBackPort& port, const HandBackScreen& screen) {
    // The rows must go first: the ReadBack follows on the same channel, so the pixels that return
    // include them.
    port.send_canvas_rows(screen);
    auto [reply, replies] = sync::channel<ReadBackPixels>(1);
    // The reply end moves into the request, so a request dropped unanswered closes the channel and
    // receive gives nothing instead of waiting.
    if (!port.send(request::ReadBack{std::move(reply)}))
        fatal::refuse(hand_back_what, "the OpenGL backend took no ReadBack");
    std::optional<ReadBackPixels> pixels = replies.receive();
    if (!pixels) fatal::refuse(hand_back_what, "the frame's pixels did not come back");
    if (gfx::SharedPixels target = gfx::find_locked_pixels(screen.handle))
        copy_reply_rows(bytes_of(*target), screen.width, *pixels);
}

}  // namespace

void copy_reply_rows(std::span<std::uint8_t> screen, std::uint32_t width, std::span<const std::uint8_t> reply) {
    if (width == 0) return;
    const std::size_t row = std::size_t{width} * 4;
    // Only whole rows count. With a width of 2 a row is 8 bytes; a 24-byte reply has 3 rows, and a
    // screen of 2 rows takes reply rows 2 and 1.
    const std::size_t reply_rows = reply.size() / row;
    const std::size_t rows = std::min(screen.size() / row, reply_rows);
    for (std::size_t i = 0; i < rows; ++i) {
        const std::uint8_t* from = reply.data() + (reply_rows - 1 - i) * row;
        std::uint8_t* to = screen.data() + i * row;
        for (std::size_t x = 0; x < row; x += 4) {
            to[x] = from[x + 2];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x];
            to[x + 3] = 0;
        }
    }
}

void bring_back_gpu_frame(gpu::GpuBackend& b, const HandBackScreen& screen) {
    const auto failed = [](const Error& e) {
        logfile::write_program_line("render: the frame did not come back: " + e.text);
    };
    // The frame is of the targets' size, the size of the last frame the backend drew.
    Result<PreparedGpuFrame> prepared = draw_screen_rows(b, screen.handle);
    if (!prepared) return failed(prepared.error());
    // prepared has to stay alive through the copy, as it holds the pixels that picture points
    // into.
    const auto pixels = gpu::read_back(b, b.screen_colour);
    if (!pixels) return failed(pixels.error());
    // The target's texels are the screen's (blue first); the fourth byte is 0 as in any frame brought back.
    const std::span<std::uint8_t> into = prepared->frame.picture;
    // Rounded down to whole pixels, so the loop over the fourth bytes ends inside the copied part:
    // 4099 bytes become 4096.
    const std::size_t bytes = std::min(into.size(), pixels->size()) / 4 * 4;
    std::memcpy(into.data(), pixels->data(), bytes);
    for (std::size_t i = 3; i < bytes; i += 4) into[i] = 0;
}

void hand_back_with(HandBackPort& port, const HandBackScreen& screen) {
    if (!port.in_flight()) return;
    const Kind kind = port.hold();
    // The destructor runs last, after the dirty rows are marked, so the backend stays held for the
    // whole change.
    struct Release {
        HandBackPort& port;
        ~Release() { port.release(); }
    } release{port};
    if (kind == Kind::Gl) read_back_into(port, screen);
    if (kind == Kind::Gpu) port.bring_back_gpu_frame(screen);
    if (gfx::SharedPixels target = gfx::find_locked_pixels(screen.handle); target && target->dirty_rows)
        std::fill(target->dirty_rows->begin(), target->dirty_rows->end(), std::uint8_t{1});
}

void hand_back_frame(const HandBackScreen& screen) {
    RunningPort port;
    hand_back_with(port, screen);
}

void hand_back_frame() {
    // The size is the feed's, so it is 0 by 0 before a first frame and after reset_gl_feed.
    const gl_feed::GlFeed& feed = gl_feed::gl_feed();
    hand_back_frame({gfx::screen_pixels_handle, feed.width, feed.height});
}

}  // namespace zelk::render::gles
