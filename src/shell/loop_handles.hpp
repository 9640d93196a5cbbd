// STAND-IN until the loop handles, the input state and the text-entry record land with the
// start-up, the input subsystem and the on-screen keyboard: the least of each that the window
// event pump and the frame use. Replace by the real records when they land; the pump and the
// frame reach them only through these names.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "gfx/owner.hpp"
#include "shell/window_record.hpp"

namespace zelk::shell {

// The input state shared with the input thread: the raw key-state table (0xFF held, 0 released)
// whose byte 0 is the last key pressed.
struct InputState {
    std::array<std::atomic<std::uint8_t>, 128> keys{};
    std::atomic<std::int32_t> right_stick_y{0};
    std::atomic<std::uint8_t> controllers_changed{0};
    std::atomic<std::uint8_t> pads_changed{0};
    // Pad events waiting for the menu-pad translation (counted only until it exists).
    std::atomic<std::uint32_t> pad_events{0};
};

// The on-screen keyboard's and the typed text's shared record.
struct TextEntry {
    std::mutex lock;
    std::deque<std::uint8_t> typed_text;  // Windows-1252, at most 64 bytes
    std::optional<std::chrono::steady_clock::time_point> text_wanted_at;
    bool text_input_on = false;
    bool pad_typing = false;
    std::optional<bool> keyboard_shift;  // none: the on-screen keyboard is hidden
};
TextEntry& text_entry();
inline constexpr std::size_t typed_text_room = 64;

// The handles every game loop passes to the pump and the frame.
struct LoopHandles {
    WindowRecord* window = nullptr;
    gfx::GfxOwner* gfx = nullptr;
    InputState* input = nullptr;
    // The system owner's quit flag, set beside the window record's `closed` when given.
    std::atomic<std::uint32_t>* quit = nullptr;
    // The system owner's `racing` byte, when given (1 while a race runs).
    const std::uint8_t* racing = nullptr;
};

}  // namespace zelk::shell

namespace zelk::text {

// The bytes typed since the last call; stamps the wish for typed text, which keeps SDL's text
// input on for 0.5 s.
std::deque<std::uint8_t> take_typed_text();

}  // namespace zelk::text
