// The best lists' section of a payload: written, and read with its counts, rows and checks.
#pragma once

#include <span>

#include "saves/code/payload_bytes.hpp"
#include "zelk/core/saves/code/best.hpp"

namespace zelk::saves::code {

void put_best_lists(CodeBytes& out, const BestLists& best);
CodeResult<BestLists> read_best_lists(PayloadReader& reader);

// The values of a time record within their ranges, and its name a time's name.
bool check_time_values(std::span<const std::uint8_t> record, TimeLayout layout);

}  // namespace zelk::saves::code
