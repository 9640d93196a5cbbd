/*
 * Turns a player's bindings into the eight rows of a controls page and prints them. button_rows
 * resolves each row to a binding and, where one exists, a picture code, and draws nothing.
 * draw_button_rows then settles per row between picture and text, asking the canvas whether
 * pictures show and binding_name for the words. Because that choice waits until drawing, the same
 * rows serve a canvas with pictures and one without.
 */
#include "screens/players/button_rows.hpp"

#include <cmath>

#include <fmt/format.h>

#include "fatal/refuse.hpp"
#include "game_data/button_prompts.hpp"
#include "game_data/controllers.hpp"
#include "gfx/typefaces/typefaces_draw.hpp"
#include "input/layouts.hpp"
#include "input/profiles.hpp"
#include "screens/menu_items/draw_helpers.hpp"
#include "screens/menu_items/draw_menu_items.hpp"
#include "zelk/base/math/saturate.hpp"

namespace zelk::screens {
namespace {

// Both the printing of the rows and the measuring of their capital letter use this slot; if the
// two differed, the pictures would sit off the texts' centre line.
constexpr std::uint32_t rows_typeface = 41;

// The text of an id; the program ends when the language has none.
std::string game_screen_text(DrawContext& context, std::uint32_t id) {
    Result<std::string> text = string_table::id_text_strict(context.texts, static_cast<strings::TextId>(id));
    if (!text) fatal::refuse(game_screen_string, text.error().text);
    return std::move(*text);
}

// Row 0 is at 213 and row 7 at 213 + 27 * 7 = 402.
std::int32_t row_y(std::size_t row) {
    return button_rows_y + button_row_height * static_cast<std::int32_t>(row);
}

}  // namespace

ButtonRows button_rows(const gfx::button_pictures::PlayerBinding& binding, std::uint32_t mode, std::uint32_t page) {
    ButtonRows rows;
    rows.style = binding.style;
    // Every class but the gamepad counts as a joystick, which steers both the binding lookup here
    // and the axis labels in binding_name.
    rows.joystick = binding.device_class != input::class_gamepad;
    game_data::ControllerBinding pictures{binding.style, rows.joystick, {}};
    for (std::size_t row = 0; row < button_row_count; ++row) {
        const std::optional<std::uint16_t> code =
            players_store::control_of_row(mode, page, static_cast<std::uint32_t>(row));
        // A row without a control keeps both its binding and its picture empty, so nothing is
        // drawn for it.
        if (!code) continue;
        rows.bindings[row] = input::profile::binding_of_control(binding.bindings, *code, rows.joystick);
        const std::optional<std::size_t> place = input::profile::digital_of(*code);
        // Only a control with a digital place and a nonzero entry there can have a picture. The
        // binding is already stored by now, so a row skipped here still shows its name.
        if (binding.style == input::no_picture_style || !place || !binding.bindings.digital[*place]) continue;
        // The entry goes in at the row's own index because picture_code is asked for that same
        // index on the next line.
        pictures.controls[row] = input::profile::digital_entry(binding.bindings.digital[*place]);
        rows.pictures[row] = game_data::picture_code(pictures, static_cast<std::uint8_t>(row));
    }
    return rows;
}

std::string binding_name(DrawContext& context, input::InputStore& input,
                         const input::profile::ControlBinding& binding, bool joystick) {
    using input::profile::ControlBinding;
    switch (binding.kind) {
        case ControlBinding::Button:
            return fmt::format("{} {}", game_screen_text(context, button_name_text), binding.button);
        case ControlBinding::Key: {
            // Without a layout that names it, a key goes by its code.
            const Result<std::uint16_t> id = input::layouts::key_name_id(input, binding.code);
            // The mask drops the top bit, so the code fits two digits: 0x9E gives "0x1E".
            if (!id || *id == 0) return fmt::format("0x{:02X}", binding.code & 0x7F);
            return game_screen_text(context, *id);
        }
        case ControlBinding::Axis: {
            const std::string label = input::layouts::control_label(joystick, binding.code);
            // Direction 0 is the plus way and 1 the minus way; anything higher stands for the
            // whole axis and gets the bare label.
            if (binding.direction > 1) return label;
            return input::profile::with_label(label, binding.direction == 0 ? "+" : "-");
        }
        default:
            return std::string();
    }
}

// The functions hold the graphics owner by reference, so the canvas must not outlive it. Whether
// pictures show is settled once, here, and does not follow a later change of the lock; build the
// canvas anew for a new lock.
PictureCanvas owner_picture_canvas(gfx::GfxOwner& gfx) {
    const gfx::SurfaceLock& lock = gfx.surface.lock;
    const bool shows = lock.picture_buffer_flag == 0 && (lock.bits == 16 || lock.bits == 32);
    return {shows,
            [&gfx](std::string_view text) {
                const gfx::Typeface face = gfx::typeface_slot(gfx.glyph_store.typefaces, rows_typeface);
                return gfx::button_pictures::first_glyph_extent(face, gfx::text_bytes(text), gfx);
            },
            [](std::uint8_t style, std::uint8_t code) { return gfx::button_pictures::picture_start(style, code); },
            [&gfx](std::uint8_t style, std::uint8_t code, std::int32_t x, std::int32_t y, std::int32_t size) {
                return gfx::draw_button_pictures(gfx, style, code, x, y, size);
            }};
}

Status draw_button_rows(DrawContext& context, input::InputStore& input, const ButtonRows& rows,
                        PictureCanvas& canvas) {
    const auto pictured = [&](std::size_t row) { return canvas.shows && rows.pictures[row].has_value(); };
    std::array<std::string, button_row_count> names;
    for (std::size_t row = 0; row < button_row_count; ++row)
        if (rows.bindings[row] && !pictured(row))
            names[row] = binding_name(context, input, *rows.bindings[row], rows.joystick);
    for (std::size_t row = 0; row < button_row_count; ++row) {
        // An empty name covers a row that shows a picture, an unbound one and one whose text is
        // itself empty.
        if (names[row].empty()) continue;
        // The longest name that passes has 255 bytes, which makes 256 with the closing 0 added
        // below.
        if (names[row].size() >= 256) return Error::bad_input("a text past its buffer");
        std::string text = names[row];
        text.push_back('\0');
        ZELK_TRY(context.shared_text.write_at(0, text, shared_text_name));
        ZELK_TRY(gfx::print_text_via(false, rows_typeface, gfx::text_bytes(text), button_rows_x, row_y(row),
                                     context.sink));
    }
    // The pictures' centre line runs through the middle of a capital letter of the row.
    const std::optional<gfx::button_pictures::FirstGlyph> extent = canvas.first_glyph("H");
    for (std::size_t row = 0; row < button_row_count; ++row) {
        if (!pictured(row)) continue;
        const std::int32_t y = row_y(row);
        // With y 213 and a letter whose top is 4 and height 12, the centre is 213 + 4 + 6 = 223.
        // Without a measured letter it is the middle of the row, 213 + 13 = 226.
        const std::int32_t centre = extent ? y + extent->top + extent->height / 2 : y + button_row_height / 2;
        std::int32_t half = button_picture_size / 2;
        // The distance from the picture's top to the middle of its ink, the ink rows being
        // fractions of the picture's height. Ink from 0.25 to 0.75 gives 1.0 * 24 * 0.5 = 12, the
        // same as the plain half; ink from 0.5 to 1.0 gives 18, so the picture is drawn higher and
        // its ink still lands on the centre line.
        if (const std::optional<gfx::button_pictures::InkRows> ink = canvas.ink(rows.style, *rows.pictures[row]))
            half = math::saturating_i32(std::round(static_cast<double>(ink->top + ink->bottom) * button_picture_size * 0.5));
        ZELK_TRY(canvas.draw(rows.style, *rows.pictures[row], button_rows_x, centre - half, button_picture_size));
    }
    return ok();
}

}  // namespace zelk::screens
