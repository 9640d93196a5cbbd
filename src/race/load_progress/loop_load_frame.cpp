/*
 * Carries out the loading frame's steps on the game loop's handles. The bar goes as a fan into the
 * calling thread's recorder, while the players' box is drawn on the screen surface between
 * lock_screen and unlock_screen. frame_wanted has to hold before the size, lock and text steps
 * run, because they follow the window and gfx pointers unchecked. The net store is optional, and
 * its player slots are read here under its players lock. A port lives for one call of
 * draw_loop_load_progress, so what lasts between frames is the run's throttle.
 */
#include "race/load_progress/loop_load_frame.hpp"

#include <array>
#include <chrono>
#include <vector>

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/states/states.hpp"
#include "gfx/draw2d/rect.hpp"
#include "gfx/draw2d/screen_palette.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "net/owner.hpp"
#include "net/progress.hpp"
#include "net/store.hpp"
#include "shell/frame/frame.hpp"
#include "shell/window/game_clock.hpp"

namespace zelk::race {

namespace {

// Copies the text and ends it with a zero byte for gfx::print_text: "AB" becomes three bytes, and
// an empty text becomes the zero alone.
std::vector<std::uint8_t> text_bytes(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

gfx::Rect rect_of(const BoxRect& box) {
    gfx::Rect rect{};
    rect.x = box.x;
    rect.y = box.y;
    rect.width = box.width;
    rect.height = box.height;
    return rect;
}

}  // namespace

// The steady clock does not follow changes to the system time. Its starting point is arbitrary, so
// only differences between two readings mean anything.
std::int64_t LoopLoadFrame::now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// On a fixed game clock (ZELK_FRAME_MS) the bar shows no frames: how many it would show follows how
// fast the machine loads, and each would move that clock on.
bool LoopLoadFrame::frame_wanted() {
    if (system::fixed_elapsed_milliseconds()) return false;
    // Both pointers are tested before anything is read through them, so the order of these
    // conditions matters.
    return handles_.window != nullptr && handles_.gfx != nullptr && handles_.window->closed == 0 &&
           handles_.gfx->surface.screen_handle != 0;
}

std::int32_t LoopLoadFrame::screen_width() {
    return static_cast<std::int32_t>(handles_.window->screen.width);
}

std::int32_t LoopLoadFrame::screen_height() {
    return static_cast<std::int32_t>(handles_.window->screen.height);
}

void LoopLoadFrame::prepare_view() {
    if (draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder()) draw_calls::states::set_overlay_states(*recorder);
}

Status LoopLoadFrame::draw_view_quad(const ProgressBar& bar) {
    draw_calls::DrawRecorder* recorder = draw_calls::fans::thread_recorder();
    // At 0 percent the bar's right edge equals its left, so nothing is noted and the step still
    // succeeds. A thread without a recorder is treated the same way.
    if (recorder == nullptr || bar.right <= bar.left || bar.bottom <= bar.top) return ok();
    // Fills the top byte and keeps the lower three: 0xFF0000 becomes 0xFFFF0000.
    const std::uint32_t colour = 0xFF000000u | bar.colour;
    const auto corner = [&](std::int32_t x, std::int32_t y) {
        draw_calls::ScreenVertex v;
        v.x = static_cast<float>(x);
        v.y = static_cast<float>(y);
        v.diffuse = colour;
        v.specular = 0xFF000000u;
        return v;
    };
    // The corners run round the rectangle from the top left. A fan shares its first corner, so its
    // triangles 0-1-2 and 0-2-3 cover the bar; a row-by-row order would leave part of it out.
    const std::array<draw_calls::ScreenVertex, 4> fan{corner(bar.left, bar.top), corner(bar.right, bar.top),
                                                      corner(bar.right, bar.bottom), corner(bar.left, bar.bottom)};
    // As a view's quad: with the depth test and depth writes off, turned on again after it (a bar
    // that wrote its depth would stay in front of the race's first frames).
    draw_calls::states::set_depth(*recorder, 0);
    draw_calls::states::note_fan(*recorder, fan);
    draw_calls::states::set_depth(*recorder, 1);
    return ok();
}

void LoopLoadFrame::draw_noted() {
    draw_calls::fans::draw_noted_frame();
}

bool LoopLoadFrame::lock_screen() {
    // Read before the call, since afterwards the flag no longer tells whether the screen was
    // locked already.
    const bool was_locked = handles_.gfx->surface.locked != 0;
    if (!gfx::lock_screen(*handles_.gfx, *handles_.window)) return false;
    // Remembers whether this port took the lock, so that unlock_screen leaves an earlier holder's
    // lock in place.
    locked_here_ = !was_locked;
    return true;
}

std::int32_t LoopLoadFrame::line_height() {
    return static_cast<std::int32_t>(handles_.gfx->glyph_store.typefaces[players_typeface].line_step);
}

// Measured as the box's texts are printed, in the players' typeface (the current one) put in
// measure mode on a copy: the slot itself lays texts out left-aligned, and laying them out
// through it would draw them and give no width.
std::int32_t LoopLoadFrame::text_width(std::string_view text) {
    static_assert(players_typeface == gfx::current_typeface_slot);
    return static_cast<std::int32_t>(gfx::text_width(gfx::text_bytes(text), *handles_.gfx));
}

Status LoopLoadFrame::fill_rect(const BoxRect& box, std::uint32_t colour) {
    // The palette reference only views these words, so the array has to stay a named local until
    // the drawing call returns.
    const std::array<std::uint32_t, 256> words = gfx::screen_palette_words(*handles_.gfx);
    return gfx::fill_rect(rect_of(box), colour, gfx::PaletteRef{std::span<const std::uint32_t>(words), 0}, *handles_.gfx);
}

void LoopLoadFrame::draw_box(const BoxRect& box, std::uint32_t colour) {
    const std::array<std::uint32_t, 256> words = gfx::screen_palette_words(*handles_.gfx);
    gfx::draw_box(rect_of(box), colour, gfx::PaletteRef{std::span<const std::uint32_t>(words), 0}, *handles_.gfx);
}

Status LoopLoadFrame::print_text(std::uint32_t typeface, std::string_view text, std::int32_t x, std::int32_t y) {
    const std::vector<std::uint8_t> bytes = text_bytes(text);
    auto drawn = gfx::print_text(typeface, bytes, x, y, *handles_.gfx);
    if (!drawn) return drawn.error();
    return ok();
}

void LoopLoadFrame::unlock_screen() {
    if (locked_here_) handles_.gfx->surface.locked = 0;
    // Forgetting the lock makes a second unlock do nothing, even if someone else has locked the
    // screen since.
    locked_here_ = false;
}

void LoopLoadFrame::show_frame() {
    shell::show_frame(handles_);
}

std::optional<NetworkLoading> LoopLoadFrame::network_loading() {
    if (network_ == nullptr || !net::loads_networked(*network_)) return std::nullopt;
    NetworkLoading loading;
    {
        // The lock is held just while the ids are copied and is released before the progress list
        // is read. Slots and percentages are therefore two separate snapshots, and a player can
        // appear in one and not in the other.
        PoisonGuard players(network_->players_lock);
        for (const net::PlayerSlot& slot : network_->players) loading.slots.push_back(slot.id);
    }
    for (const net::ProgressEntry& entry : net::load_progress_list().entries())
        loading.reported.emplace_back(entry.player, entry.percent);
    return loading;
}

std::string LoopLoadFrame::player_name(std::uint32_t id) {
    // An id of 0 marks an empty slot, so searching for it would match the first empty slot instead
    // of a player.
    if (network_ == nullptr || id == 0) return {};
    PoisonGuard players(network_->players_lock);
    for (net::PlayerSlot& slot : network_->players) {
        if (slot.id != id) continue;
        // The name is copied while the lock is held, and the returned string owns its bytes, so it
        // stays valid after the release.
        const net::Bytes name = net::copy_locked_name(slot.name);
        return std::string(name.begin(), name.end());
    }
    return {};
}

Status draw_loop_load_progress(shell::LoopHandles& handles, std::int32_t percent, net::NetStore* network) {
    LoopLoadFrame port(handles, network);
    return draw_load_progress(port, load_frame_throttle(), percent);
}

}  // namespace zelk::race
