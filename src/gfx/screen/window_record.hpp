// The window record: the start-up's record of the game window that the screen's opening, the
// screen lock and the mode listing use, handed to every game loop by `owners::loop_handles`.
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/memory/borrow_flag.hpp"

namespace zelk::shell {

// The open screen as game code sees it, written by the screen's opening.
struct ScreenDescription {
    std::uint32_t layout_key = 0;
    std::array<std::uint32_t, 4> masks{};  // blue, green, red, alpha
    std::uint32_t layout_word = 0;
    std::uint32_t width = 0, height = 0;
    std::uint32_t bits = 0, bytes_per_pixel = 0;
    std::uint32_t pitch = 0, pitch_dwords = 0;
    std::uint32_t fixed = 16;
    std::uint32_t kind_value = 0;
};

struct WindowRecord {
    std::int32_t closed = 0;  // the quit switch
    std::int32_t focused = 0;
    std::uint32_t processor_flag = 0;             // 1 once the processor check passed
    mutable session::BorrowFlag screen_flag = 0;  // readers borrow it through a const record
    ScreenDescription screen;
};

}  // namespace zelk::shell
