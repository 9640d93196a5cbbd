// What the network screens reach of the window, the frame and the texts, one turn at a time: the
// program's port works over the owners (menu/net_screens/owned_port), tests record the calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/typefaces/typefaces_edit.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::net {

struct NetStore;

class ScreenPort {
  public:
    virtual ~ScreenPort() = default;

    // The window's events of this turn, and the quit flag they may have set.
    virtual void follow_window() = 0;
    virtual bool quit() = 0;
    // The screen locked for 2D drawing (false: hidden or gone, nothing is drawn this turn), the
    // screen-locked flag cleared, the picture buffer washed onto the window, the frame shown.
    virtual bool lock_screen() = 0;
    virtual void clear_screen_lock() = 0;
    virtual Status wash() = 0;
    virtual void show_frame() = 0;
    // The backdrop: a picture loaded and rescaled into the picture buffer, whether there is one,
    // and the picture buffer made the drawing surface with the open screen's layout handle.
    virtual Status load_picture(std::string_view path) = 0;
    virtual bool has_picture_buffer() = 0;
    virtual Status picture_as_surface() = 0;

    // One frame of a message made of a text (shell::show_text_message).
    virtual Status show_text_message(std::string_view text) = 0;
    virtual Status print_game_text(strings::TextId id, std::uint32_t slot, std::int32_t x, std::int32_t y) = 0;
    // The bytes (no NUL needed) with a slot of the screen's typeface table.
    virtual Status print_text(std::string_view text, std::uint32_t slot, std::int32_t x, std::int32_t y) = 0;
    virtual Result<std::int32_t> text_id_width(strings::TextId id, std::uint32_t slot) = 0;
    virtual std::int32_t line_height(std::uint32_t slot) = 0;
    // A horizontal rule in a colour of the screen's palette.
    virtual Status draw_hline(std::int32_t x, std::int32_t y, std::int32_t length, std::uint32_t colour) = 0;
    // A glyph of the menu store's lobby glyph table.
    virtual Status draw_glyph(std::uint32_t glyph, std::int32_t x, std::int32_t y) = 0;
    // The text of a string id appended to a text; an added text (0x2000 on) in the current language.
    virtual Status push_id_text(std::string& text, strings::TextId id) = 0;
    virtual std::string added_text(strings::TextId id) = 0;
    // The text owner's 1,024-byte text buffer.
    virtual PlainBuffer<1024>& text_buffer() = 0;
    // The text id of a course's name: the first of the game's courses whose number it is; none
    // when no course has the number.
    virtual std::optional<strings::TextId> course_name_text(std::uint32_t course) = 0;

    // The last-key byte taken (exchanged with 0), the input tick, the game clock in ms, a 1 ms or
    // longer sleep on the monotonic clock.
    virtual std::uint8_t take_key() = 0;
    virtual std::uint32_t input_tick() = 0;
    virtual std::uint32_t game_clock() = 0;
    virtual void sleep_ms(std::uint32_t ms) = 0;

    // The window layer's place of an edited line (now, at the 600-line y) and the password
    // field's time.
    virtual void stamp_text_entry(std::int32_t y) = 0;
    virtual void stamp_masked_entry() = 0;

    // One edit step of a net store field with the key (0 none): 0 editing, 1 ended, 2 cancelled.
    virtual Result<std::uint8_t> edit_step(InlineSection<gfx::TextEdit>& edit, std::uint32_t key) = 0;
    // A key the screen does not take (0 for none), handed to the common screen keys.
    virtual Status common_key(std::uint8_t key) = 0;
};

}  // namespace zelk::net
