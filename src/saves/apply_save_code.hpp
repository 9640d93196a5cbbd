// Applying a save code: what a code read and checked brings into the game. Its options go into
// the option variables, its saved games into their slots, and the kept and shown car lists are
// rebuilt from the car numbers; its rally times go into the rally lists, and the best-times file
// and the options are written.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "owners/owners.hpp"
#include "saves/rally_time.hpp"
#include "zelk/base/error.hpp"
#include "zelk/core/options/model.hpp"

namespace zelk::saves::code {

// A saved game the code carries: its slot (0..99) and the 32,768 bytes of its file.
struct CarriedGame {
    std::uint32_t slot = 0;
    std::span<const std::uint8_t> image;
};

// STAND-IN for the save code's own record until save codes are read: the parts of a code once it
// is decoded and checked.
struct CodeContent {
    std::optional<options::OptionsModel> options;
    std::vector<CarriedGame> saved_games;
    std::vector<entries::RallyTime> rally_times;
};

// The best-times section reader: the block's rows over the rows of its block in the list image,
// the first row of block b at row 10 b, each with its player-name reference put back in place.
std::optional<entries::CodeFailure> read_best_section(std::span<std::uint8_t> image, std::size_t row_size,
                                                      std::size_t block, std::span<const entries::TypedRow> rows,
                                                      const entries::RowsDescription& description);

// In order: the options, the saved games (each written whole through a temporary file, its name
// into the slot's row), the car lists rebuilt, the rally times, the best-times file, the options
// stored. Nothing of a saved game or of the rally lists is written when any of them is refused.
Status apply_save_code(Owners& owners, const CodeContent& code);

}  // namespace zelk::saves::code
