// STAND-IN until the session's picture fields, the notices and the
// language texts land on main: the least of each that picture loading uses. Replace each piece
// by the real one as it lands; the picture code reaches them only through these names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::strings {
struct LanguageOwner;
}

namespace zelk::gfx {

inline constexpr std::string_view size_that_wraps = "no list, or a size that wraps";

// Grows a list by n bytes: its size and the current and total counters grow, the peak follows.
Status grow_memory_list(memory::MemoryList& list, std::uint32_t n);
// The capacity of a block of size bytes: rounded up so that capacity + 64 is a multiple of 4,096.
std::size_t block_capacity(std::size_t size);

// The part of the session that picture loading touches.
struct PictureSession {
    InlineSection<std::array<std::uint8_t, 128>> file_head;  // the first bytes of the last PNG read
    std::uint32_t screen_width = 800;                     // the open screen's size
    std::uint32_t screen_height = 600;
    // The owners' language record the notices' texts come from; none: the built-in English texts.
    strings::LanguageOwner* language = nullptr;
};

namespace neighbours {
// A line of the program log zelk.log.
void log_line(std::string_view text);
// True the first time a key is given in a run.
bool first_notice_of(std::string_view key);
// Logs "notice: {text}" and shows it to the user (the game's notices).
void show_notice(std::string_view text);
// The added text of an id as UTF-8 with every "{}" replaced by the value: from the language (an id
// it lacks: the English one), or the built-in English one when no language is given; empty when
// neither has the id.
std::string added_text_with(strings::LanguageOwner* language, std::uint32_t id, std::string_view value);
}  // namespace neighbours

}  // namespace zelk::gfx
