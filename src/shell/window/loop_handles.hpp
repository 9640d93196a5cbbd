// The handles every game loop passes to the window event pump and the frame: the start-up's
// records, gathered by `owners::loop_handles`; and the pump's typed-text record with the
// on-screen keyboard's state. (The menus' name entry keeps its own record, `menu::NameEntryState`;
// its steps stamp the line being typed here, where the keyboard stands clear of it.)
// The keyboard state, the last key, the pads' menu words and the controllers-changed flag are the
// input store's.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"

namespace zelk {
struct ClockRecord;
}
namespace zelk::strings {
struct LanguageOwner;
}
namespace zelk::input {
struct InputStore;
}

namespace zelk::shell {

// The on-screen keyboard's and the typed text's shared record.
struct TextEntry {
    std::mutex lock;
    std::deque<std::uint8_t> typed_text;  // Windows-1252, at most 64 bytes
    std::optional<std::chrono::steady_clock::time_point> text_wanted_at;
    bool text_input_on = false;
    bool pad_typing = false;
    std::optional<bool> keyboard_shift;  // none: the on-screen keyboard is hidden
    std::uint8_t keyboard_layout = 0;    // 0 letters, 1 symbols, 2 accented letters
    std::uint64_t keyboard_row = 0, keyboard_column = 0;
    std::string keyboard_text;  // the on-screen keyboard's echo, at most 64 bytes
    // Stamped by a password field's drawing, and by each drawing of the field being edited.
    std::optional<std::chrono::steady_clock::time_point> masked_entry_at;
    std::optional<std::chrono::steady_clock::time_point> text_entry_at;
    std::int32_t text_entry_y = 0;
    // The field's line the program log last named while text input is on.
    std::optional<std::int32_t> logged_entry_y;
};
TextEntry& text_entry();
inline constexpr std::size_t typed_text_room = 64;

// The handles every game loop passes to the pump and the frame.
struct LoopHandles {
    WindowRecord* window = nullptr;
    gfx::GfxOwner* gfx = nullptr;
    // The input store whose keyboard state, last key and controllers-changed flag the pump keeps,
    // and which the pads' menu keys go to (none: they go nowhere).
    input::InputStore* store = nullptr;
    // The system owner's quit flag, set beside the window record's `closed` when given.
    std::atomic<std::uint32_t>* quit = nullptr;
    // The system owner's "the window has the focus" flag, which the window's focus events set when
    // given.
    std::atomic<std::uint32_t>* focus = nullptr;
    // The system owner's `racing` byte, when given (1 while a race runs).
    const std::uint8_t* racing = nullptr;
    // The race records' `pad_menus` byte, when given (1 while the pads drive the menus in a race).
    const std::uint8_t* pad_menus = nullptr;
    // The game clock kept with the window record (the process's own when not given).
    ClockRecord* clock = nullptr;
    // The owners' language record the loops' texts come from (none: the built-in English texts,
    // as before any language is loaded).
    strings::LanguageOwner* language = nullptr;
};

}  // namespace zelk::shell

namespace zelk::text {

// The bytes typed since the last call; stamps the wish for typed text, which keeps SDL's text
// input on for 0.5 s.
std::deque<std::uint8_t> take_typed_text();

}  // namespace zelk::text
