// The payload's byte forms: LEB128 numbers, counts and runs with their maximums, fixed fields
// and the name rule, written to a byte buffer and read back with the reader's refusals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "zelk/core/saves/code/best.hpp"
#include "zelk/core/saves/code/code_error.hpp"

namespace zelk::saves::code {

inline constexpr std::string_view ends_too_soon = "the code ends too soon";
inline constexpr std::string_view number_too_large = "a number too large";
inline constexpr std::string_view number_too_long = "a number too long";
inline constexpr std::string_view run_too_long = "a run longer than it can be";
inline constexpr std::string_view name_not_one = "a name that is not one";
inline constexpr std::string_view holder_name_not_one = "a record holder's name that is not one";

void put_number(CodeBytes& out, std::uint32_t value);  // the shortest form
void put_u32(CodeBytes& out, std::uint32_t value);
void put_bytes(CodeBytes& out, std::span<const std::uint8_t> bytes);
void put_run(CodeBytes& out, std::span<const std::uint8_t> bytes);

std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at);

// The name rule: a 0 among the 32 bytes and no byte below 0x20 before the first one.
bool is_name(std::span<const std::uint8_t> name);
// A time record's name: no byte below 0x20 before the first 0 (which it need not hold).
bool is_time_name(std::span<const std::uint8_t> name);

class PayloadReader {
  public:
    explicit PayloadReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }
    CodeResult<std::uint8_t> byte();
    CodeResult<std::uint32_t> u32();
    // `count` bytes, viewed in the payload.
    CodeResult<std::span<const std::uint8_t>> bytes(std::size_t count);
    CodeResult<CodeName> name(std::string_view refusal = name_not_one);
    CodeResult<std::uint32_t> number();
    // A number above `most` is refused with the text.
    CodeResult<std::uint32_t> count(std::uint32_t most, std::string_view refusal);
    CodeResult<std::span<const std::uint8_t>> run(std::size_t most);

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// A count (refused above `most` before any room is taken) and that many rows, each read by
// read_row() -> CodeResult<Row>.
template <typename Row, typename ReadRow>
CodeResult<std::vector<Row>> read_rows(PayloadReader& reader, std::uint32_t most, std::string_view refusal,
                                       ReadRow&& read_row) {
    const std::uint32_t count = ZELK_TRY(reader.count(most, refusal));
    std::vector<Row> rows;
    rows.reserve(count);
    for (std::uint32_t n = 0; n < count; ++n) rows.push_back(ZELK_TRY(read_row()));
    return rows;
}

}  // namespace zelk::saves::code
