/*
 * Draws the stop dialog on the game's locked surface and answers its questions about window, keys
 * and quitting from the shared handles. One picture runs from `lock_screen` through the drawing
 * calls to `unlock_screen`, which enlarges the result, and then `show_frame`. `lock_screen` has to
 * succeed first, as it is the step that tests the gfx and window handles and locks the surface.
 * The scale and the note of who took the lock are carried from `lock_screen` to `unlock_screen`.
 */
#include "shell/dialog/game_dialog_port.hpp"

#include "input/store.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <vector>

#include "gfx/scaling/draw_fitted_picture.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "gfx/typefaces/typefaces_owner_sink.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/window_follow.hpp"
#include "strings/language_text.hpp"
#include "zelk/core/strings/code_page.hpp"

namespace zelk::shell {
namespace {

constexpr std::string_view dialog_field = "the stop dialog's panel";

// The slot a dialog text names: its own, or the dialog's text slot for the current typeface.
std::uint32_t slot_of(int slot) {
    return slot < 0 ? dialog_text_slot : static_cast<std::uint32_t>(slot);
}

// The text in the typefaces' bytes (Windows-1252) with the NUL the layout ends on.
std::vector<std::uint8_t> game_text(std::string_view utf8) {
    const std::string bytes = strings::to_windows_1252(utf8);
    std::vector<std::uint8_t> text(bytes.begin(), bytes.end());
    text.push_back(0);
    return text;
}

// One 8-bit channel placed in a mask's bits.
std::uint32_t channel(std::uint8_t value, std::uint32_t mask) {
    // A zero mask has no lowest set bit: `countr_zero` would give 32, too far to shift a 32-bit
    // value.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // The top bits are kept when the mask is narrower than 8: 255 in mask 0x7C00 becomes 31, then
    // 0x7C00. The mask's bits must be contiguous, since position and width are counted apart.
    const std::uint32_t scaled =
        bits >= 8 ? std::uint32_t{value} << (bits - 8) : std::uint32_t{value} >> (8 - bits);
    return (scaled << shift) & mask;
}

}  // namespace

std::uint32_t screen_colour_of(error_dialog::Rgb colour, const ScreenDescription& screen) {
    if (screen.bits == 16) {
        // Red 255, green 128, blue 0 become 31, 32 and 0, together 0xFC00.
        return (std::uint32_t{colour.r} >> 3) << 11 | (std::uint32_t{colour.g} >> 2) << 5 |
               std::uint32_t{colour.b} >> 3;
    }
    const auto& [blue, green, red, alpha] = screen.masks;
    // With no colour masks given, the pixel is laid out as 0xRRGGBB.
    if (red == 0 && green == 0 && blue == 0)
        return std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
    return channel(colour.r, red) | channel(colour.g, green) | channel(colour.b, blue);
}

GameDialogPort::GameDialogPort(LoopHandles handles, bool touch) : handles_(handles), touch_(touch) {
    // The fallback points into this object, so the port has to stay where it was built for as long
    // as the handles are used.
    if (!handles_.store) handles_.store = &own_store_;
}

ScreenDescription GameDialogPort::screen() const {
    if (!handles_.window) return {};
    session::borrow_for_reading(handles_.window->screen_flag);
    // The hold lasts until the description has been copied into the return value, so callers work
    // on their own copy.
    session::ReadHold hold(handles_.window->screen_flag);
    return handles_.window->screen;
}

void GameDialogPort::follow_window() {
    shell::follow_window(handles_);
}

bool GameDialogPort::quit_requested() {
    return (handles_.window && handles_.window->closed != 0) || (handles_.quit && handles_.quit->load() != 0);
}

std::uint8_t GameDialogPort::take_last_key() {
    return input::take_last_key(handles_.store);
}

std::uint64_t GameDialogPort::now_ms() {
    using namespace std::chrono;
    // The steady clock does not follow changes of the system time; its start is arbitrary, so only
    // differences between calls mean anything.
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int GameDialogPort::window_width() {
    return static_cast<int>(screen().width);
}

int GameDialogPort::window_height() {
    return static_cast<int>(screen().height);
}

bool GameDialogPort::lock_screen(int scale) {
    if (!handles_.gfx || !handles_.window) return false;
    // Read before locking: a surface that was already locked belongs to an outer caller, and
    // `unlock_screen` must then leave it locked.
    const bool was_locked = handles_.gfx->surface.locked != 0;
    if (!gfx::lock_screen(*handles_.gfx, *handles_.window)) return false;
    locked_here_ = !was_locked;
    // At least 1, because `unlock_screen` divides by it.
    scale_ = std::max(scale, 1);
    return true;
}

void GameDialogPort::fill(int x, int y, int width, int height, error_dialog::Rgb colour) {
    const auto view = gfx::locked_surface_view(*handles_.gfx);
    if (!view.ok() || !view.value().pixels) return;
    const gfx::SurfaceLock& lock = handles_.gfx->surface.lock;
    // Clipped to the surface: x -10 with width 30 fills columns 0 to 19.
    const int left = std::max(x, 0), right = std::min<int>(x + width, static_cast<int>(lock.width));
    const int top = std::max(y, 0), bottom = std::min<int>(y + height, static_cast<int>(lock.height));
    if (left >= right || top >= bottom) return;
    const std::uint32_t bytes_per_pixel = lock.bytes_per_pixel;
    const std::uint32_t pixel = screen_colour_of(colour, screen());
    std::vector<std::uint8_t> row(static_cast<std::size_t>(right - left) * bytes_per_pixel);
    // One row is built, lowest byte of the pixel first (0xFC00 gives 00 FC), and reused for each
    // line of the rectangle.
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<std::uint8_t>(pixel >> (8 * (i % bytes_per_pixel)));
    for (int r = top; r < bottom; ++r) {
        (void)gfx::write_surface_row(view.value(), static_cast<std::uint32_t>(r),
                                     static_cast<std::uint32_t>(left) * bytes_per_pixel, row, dialog_field);
    }
}

bool GameDialogPort::draw_text(int slot, std::string_view utf8, int x, int y) {
    const std::vector<std::uint8_t> text = game_text(utf8);
    return gfx::print_text(slot_of(slot), text, x, y, *handles_.gfx).ok();
}

int GameDialogPort::text_width(int slot, std::string_view utf8) {
    const std::vector<std::uint8_t> text = game_text(utf8);
    // Measured as the slot's face lays the text out, whatever alignment the slot was left in;
    // text_width_of appends the NUL itself.
    gfx::OwnerSink sink(*handles_.gfx);
    const Result<std::uint32_t> width =
        gfx::text_width_of(gfx::typeface_slot(handles_.gfx->glyph_store.typefaces, slot_of(slot)),
                           std::span<const std::uint8_t>(text.data(), text.size() - 1), sink);
    return width ? static_cast<int>(*width) : 0;
}

void GameDialogPort::unlock_screen() {
    if (!handles_.gfx) return;
    if (scale_ > 1) {
        // The dialog was drawn at its logical size in the top-left corner: enlarge it to the
        // window, centred, with the margins in the screen colour.
        const gfx::SurfaceLock& lock = handles_.gfx->surface.lock;
        const int width = static_cast<int>(lock.width), height = static_cast<int>(lock.height);
        // Sizes round down to whole logical pixels: 1366 by 768 at scale 4 gives 341 by 192,
        // enlarged to 1364 by 768 with one margin column on each side.
        const int logical_width = std::max(width / scale_, 1), logical_height = std::max(height / scale_, 1);
        gfx::FittedPicture fitted;
        fitted.scale = static_cast<float>(scale_);
        fitted.box_width = logical_width;
        fitted.box_height = logical_height;
        fitted.fit_width = logical_width * scale_;
        fitted.fit_height = logical_height * scale_;
        fitted.fit_x = (width - fitted.fit_width) / 2;
        fitted.fit_y = (height - fitted.fit_height) / 2;
        fitted.scaled = 1;
        gfx::draw_fitted_picture(fitted, *handles_.gfx);
    }
    // Cleared only after the enlargement, which works on the locked surface, and only when this
    // port's `lock_screen` took the lock.
    if (locked_here_) handles_.gfx->surface.locked = 0;
    locked_here_ = false;
}

bool GameDialogPort::show_frame() {
    return shell::show_frame(handles_);
}

std::string GameDialogPort::added_text(std::uint16_t id) {
    // Converted from Windows-1252 because the port's drawing calls take UTF-8.
    return strings::from_windows_1252(language::added_text_of(handles_.language, id));
}

}  // namespace zelk::shell
