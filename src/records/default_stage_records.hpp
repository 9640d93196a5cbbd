// Default record holders for the stage record tables that have none: every stage of an empty table
// gets two computer drivers drawn from the game's random word, one as its fastest holder and one as
// its time-trial holder, each with a value of 1,000 to 1,169.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::records::default_stage_records {

// A computer driver as a record holder: the name (at most 32 bytes), nation and car.
struct DefaultHolder {
    std::string name;
    std::uint32_t nationality = 0, car_number = 0;
};
// Driver 0..169 of the drivers table, or its refusal.
using DriverHolder = std::function<Result<DefaultHolder>(std::uint32_t driver)>;

inline constexpr std::uint32_t draw_limit = 170;
inline constexpr std::int32_t first_value = 1'000;
inline constexpr std::uint32_t most_records = 4'096;

// The thirteen tables in their order; a table whose first record has a holder's name is left.
// Refusals: "a record table without its end", "a record past the record table", the driver's.
Status fill_empty_tables(StagesStore& store, std::uint32_t& random_word, const DriverHolder& driver_of);

}  // namespace zelk::records::default_stage_records
