// The function-list step of the view best times screen (opcode 70): one stage's best times from
// the rally or time trial table of its group, each line with its time and gap or its seal code,
// the holder's line under them, and the choice's three items.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

inline constexpr std::string_view results_table_past_four = "a results table past the four";
inline constexpr std::string_view no_menu_records_or_times = "no current menu, stage records or times table";
inline constexpr std::string_view no_such_section = "no such section in the record table";
inline constexpr std::string_view stage_number_zero = "stage number 0: the original runs on";
inline constexpr std::string_view no_such_stage_record = "no such stage record within 0x1000 records";
inline constexpr std::string_view record_past_record_table = "a record past the record table";

// The championship table's record of stage `number` (from 1) after section `section` (0: from
// the first record): section records are tag 4, stage records tag 0.
Result<std::int32_t> overall_stage_record(const records::StagesStore& stages, std::uint32_t section, std::uint32_t number);

Status draw_stage_results(Owners& owners);  // 70

}  // namespace zelk::screens
