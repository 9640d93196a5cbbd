// The default names of empty slots: a base text (the language's word for a saved game, a replay
// or a car set-up) followed by the slot's place in its range as two digits. Filled entries keep
// their names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk::settings {

// The lexicon texts the three tables' default names begin with.
inline constexpr std::uint32_t savegame_default_text = 1248;
inline constexpr std::uint32_t setup_default_text = 1249;
inline constexpr std::uint32_t replay_default_text = 1250;

// The name of the slot at place k of a range: "{base}{k:02}" ending in a NUL within 32 bytes, else
// "a default name longer than its place".
Result<std::string> default_name(std::string_view base, std::uint32_t k);

// Gives every empty 32-byte entry of slots first..end-1 of the table its default name, k counted
// from 0 at `first`.
template <std::size_t N>
Status default_names(PlainBuffer<N>& table, std::string_view base, std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t slot = first; slot < end; ++slot) {
        const std::size_t at = std::size_t{slot} * 32;
        if (at < N && table.read_byte(at) != 0) continue;
        const std::string name = ZELK_TRY(default_name(base, slot - first));
        ZELK_TRY(table.write_at(at, name, "a default slot name"));
    }
    return ok();
}

}  // namespace zelk::settings
