// The rally lists' best-time rows that a save code carries, handed block by block to the save
// code's best-times section reader together with the list's image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "saves/rankings.hpp"
#include "zelk/core/saves/typed_table.hpp"

namespace zelk::saves::entries {

// One best-time row in typed form: its bytes with the player-name field zero, and the reference.
struct TypedRow {
    std::array<std::uint8_t, best_time_row_size> carried{};
    PlayerNameRef ref;
};
// The first 156 bytes of an image (at least that many).
TypedRow decode_row(std::span<const std::uint8_t> image);

// A rally time of the code: one row's bytes (at least 156) for a list and a block of it.
struct RallyTime {
    std::span<const std::uint8_t> bytes;
    std::uint8_t list = 0;
    std::uint8_t block = 0;
};

// What the reader is told of the rows: the fields an exchange moves and four flag bytes.
struct RowsDescription {
    rankings::FieldList fields = rankings::event_fields;
    std::array<std::uint8_t, 4> flags{1, 0, 1, 1};
};

// A save code's failure: its kind and text.
struct CodeFailure {
    std::uint32_t kind = 0;
    std::string text;
    friend bool operator==(const CodeFailure&, const CodeFailure&) = default;
};
inline constexpr std::uint32_t rally_time_failure = 5;

// The section reader: (list image, row size, block, the block's rows, description); a failure it
// reports ends the handing over.
using SectionReader = std::function<std::optional<CodeFailure>(std::span<std::uint8_t> image, std::size_t row_size,
                                                               std::size_t block, std::span<const TypedRow> rows,
                                                               const RowsDescription& description)>;

// For each list in order and each whole block of its image, the rally times of that list and
// block (possibly none) go to the reader; then a time of a list past the count or a block past 1
// fails with "a rally time of a rally or list there is not".
std::optional<CodeFailure> rally_time(std::span<const std::span<std::uint8_t>> lists,
                                      std::span<const RallyTime> times, const SectionReader& reader);

}  // namespace zelk::saves::entries
