#include "shell/on_screen_keyboard/osk_screen.hpp"

#include <array>
#include <atomic>
#include <mutex>
#include <string>

#include "gfx/draw2d/rect.hpp"
#include "gfx/screen/lock_screen.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"

namespace zelk::shell {
namespace {

// The hints at the keyboard's foot: move, delete, enter.
constexpr std::array<HintAsk, 3> keyboard_asks = {{{0, 8346}, {6, 8347}, {1, 8348}}};

}  // namespace

// Through the 2D layer's line, which clips it and notes it; the colour is entry 0 of a palette
// of its own in the screen's pixel form.
void ScreenCanvas::hline(std::int32_t x, std::int32_t y, std::int32_t width, std::uint32_t rgb) {
    const std::array<std::uint32_t, 1> colour{screen_colour(rgb, owner_.surface.lock.bytes_per_pixel)};
    gfx::draw_hline(x, y, width, 0, gfx::PaletteRef{std::span<const std::uint32_t>(colour), 0}, owner_);
}

std::int32_t ScreenCanvas::text_width(std::string_view text) {
    return static_cast<std::int32_t>(gfx::text_width(gfx::text_bytes(text), owner_));
}

Status ScreenCanvas::draw_text(std::uint32_t slot, std::int32_t x, std::int32_t y, std::string_view text) {
    // Game texts end in a 0 byte, and the layout reads up to it: a label is drawn with its end.
    std::string label(text);
    label.push_back('\0');
    ZELK_TRY(gfx::draw_text(slot, gfx::text_bytes(label), x, y, owner_));
    return ok();
}

// Measured in the labels' typeface.
std::optional<gfx::button_pictures::FirstGlyph> ScreenCanvas::first_glyph_extent(std::string_view text) {
    const gfx::Typeface face = gfx::typeface_slot(owner_.glyph_store.typefaces, keyboard_label_slot);
    return gfx::button_pictures::first_glyph_extent(face, gfx::text_bytes(text), owner_);
}

std::optional<gfx::button_pictures::InkRows> ScreenCanvas::picture_start(std::uint8_t kind,
                                                                         std::uint8_t code) {
    return gfx::button_pictures::picture_start(kind, code);
}

Status ScreenCanvas::draw_button_picture(std::uint8_t kind, std::uint8_t code, std::int32_t x, std::int32_t y,
                                         std::int32_t size) {
    return gfx::draw_button_pictures(owner_, kind, code, x, y, size);
}

void draw_keyboard(LoopHandles& handles) {
    std::optional<KeyboardView> view;
    {
        TextEntry& entry = text_entry();
        std::lock_guard hold(entry.lock);
        view = keyboard_view(entry, std::chrono::steady_clock::now());
    }
    if (!view || !handles.gfx || !handles.window) return;
    gfx::GfxOwner& owner = *handles.gfx;
    const bool was_locked = owner.surface.locked != 0;
    if (!was_locked && !gfx::lock_screen(owner, *handles.window)) return;
    ScreenCanvas canvas(owner);
    draw_keyboard(canvas, *view, current_player_hints(keyboard_asks));
    if (!was_locked) owner.surface.locked = 0;
}

void draw_button_row(gfx::GfxOwner& owner, std::uint8_t pad_kind, std::span<const ButtonHint> hints,
                     std::int32_t x, std::int32_t y) {
    ScreenCanvas canvas(owner);
    draw_button_row(canvas, pad_kind, hints, x, y);
}

namespace {
std::atomic<PlayerHintsSource> hints_source{nullptr};
}  // namespace

void set_player_hints_source(PlayerHintsSource source) {
    hints_source.store(source);
}

std::optional<PlayerHints> current_player_hints(std::span<const HintAsk> asks) {
    const PlayerHintsSource source = hints_source.load();
    if (!source) return std::nullopt;
    return source(asks);
}

}  // namespace zelk::shell
