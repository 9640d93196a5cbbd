// Finding glyph n's record in a glyph table named by its game address.
#pragma once

#include <cstdint>
#include <string>

#include "draw_calls/frame_record/glyph_store.hpp"

namespace zelk::gfx {

// A game error code handed back to game logic, with its message where it has one.
inline Error game_error(std::uint32_t code, std::string text = {}) {
    return Error{ErrorKind::Recoverable, std::move(text), code};
}

inline constexpr std::uint32_t target_kind_none = 2;  // no picture buffer and no locked surface

// A source placed at record n of the table.
Result<GlyphSource> glyph_record(GlyphStore& store, std::uint32_t target_kind, std::uint32_t table,
                                 std::uint32_t n);

}  // namespace zelk::gfx
