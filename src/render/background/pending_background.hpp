// The retained background: the one full-screen picture a hardware backend draws beneath the 3D
// and the canvas, set by the wash or by a rescaled picture and taken by the backend once a
// frame. A pending picture buffer slot that is freed before the take lives on as kept bytes.
#pragma once

#include <cstdint>
#include <atomic>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/base/error.hpp"

namespace zelk::gfx {
struct GfxOwner;
struct PictureBuffer;
}  // namespace zelk::gfx

namespace zelk::render::background {

using PictureBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// A rescaled screen picture shared with the renderer, numbered from a process-wide counter.
struct SharedPicture {
    PictureBytes bytes;
    std::uint64_t number = 0;
    std::uint32_t width = 0, height = 0;
};
// The next running number of a shared picture (1 first).
std::uint64_t next_picture_number();

// What a backend last showed: kind 0 a picture slot, 1 a shared picture, 2 kept bytes or to be
// taken anew; the slot or picture number or the byte length; the slot's picture identity or the
// picture's number.
struct BackgroundState {
    std::uint8_t kind = 2;
    std::uint64_t value = 0;
    std::uint64_t identity = 0;
};

// Change codes of a take.
enum class Change : std::uint8_t { Same = 0, New = 1, NothingPending = 2 };
struct TakeResult {
    Change change = Change::NothingPending;
    PictureBytes picture;  // with New, or Same when forced
    std::uint64_t bytes = 0;
};

inline constexpr std::string_view smaller_than_screen = "the background's picture is smaller than the screen";

// Takes the pending background (leaving none) against the backend's state.
Result<TakeResult> take_background(BackgroundState& state, std::uint64_t screen_bytes, bool force);

// Makes picture buffer slot s with its picture's identity the pending background.
void set_pending_slot(std::uint32_t slot, std::uint64_t identity);
// Makes the rescaled picture the pending background.
void set_pending_picture(const SharedPicture& picture);
// When the pending background is the slot, it becomes a copy of the bytes.
void keep_picture(std::uint32_t slot, std::span<const std::uint8_t> bytes);
// Drops whatever is pending (a renderer switch).
void drop_pending();
// Whether anything is pending (tests and the developer window).
bool pending_set();

// Set each time a background is set; the GPU backend's frame end clears it.
std::atomic<bool>& background_set();

// The screen a rescaled picture is laid on.
struct ScreenDescription {
    std::uint32_t width = 0, height = 0;
    std::uint32_t bits = 0;
    std::uint32_t pitch = 0;
    std::uint32_t pixels_key = 0;  // the screen's locked pixels
};
// Makes a rescaled picture the pending background when the screen is the held size, 32 bits a
// pixel with pitch width x 4 and row flags, a hardware backend takes the 2D and the picture
// covers the screen; the surface is reset to the untouched fill. False, and nothing changed,
// otherwise.
bool show_rescaled(std::uint32_t held_width, std::uint32_t held_height, const SharedPicture& picture,
                   const ScreenDescription& screen);

// Resets every pixel of the screen's locked pixels to the untouched fill and takes its row flags,
// unless a frame is in flight and no row was flagged; then marks the frame in flight. The wash
// and the rescaled picture share it.
void reset_surface_for_background(std::uint32_t pixels_key, std::uint32_t pitch);

}  // namespace zelk::render::background

namespace zelk::render {

// Frees picture buffer slot n (1..3): its picture is offered to keep_picture first, its release
// count grows and its bytes go.
void free_picture_slot(gfx::GfxOwner& owner, std::uint32_t slot);

}  // namespace zelk::render

namespace zelk::render::wash {

inline constexpr std::uint32_t untouched_pixel = 0xA5FF00FFu;

// The row flags of the picture's locked pixels as 0/1 bytes, each reset; none when the pixels
// keep no flags or their rows are not the expected pitch.
std::optional<std::vector<std::uint8_t>> take_row_flags(std::uint32_t pixels_key, std::uint32_t pitch);

}  // namespace zelk::render::wash
