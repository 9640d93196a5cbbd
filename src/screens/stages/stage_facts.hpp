// The facts of a located stage that the stage card shows, read from its track entry: the
// duration (through the menus' 37 durations), the length, texts, temperature, distance, four
// shares and a number.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"

namespace zelk::screens {

inline constexpr std::size_t duration_count = 37;
inline constexpr std::string_view duration_past_table = "a stage duration past the 37";

struct StageFacts {
    std::uint32_t duration = 0;
    std::uint32_t length = 0, long_text = 0, text = 0, temperature = 0, distance = 0;
    std::array<std::uint32_t, 4> shares{};
    std::uint32_t word_13 = 0, number = 0;
    bool flagged = false;  // the entry's word 15 is 1
    friend bool operator==(const StageFacts&, const StageFacts&) = default;
};

// The record is checked first (a table's end word is `end_mark_as_record`, a foreign pack id the
// Fatal "Invalid Velmoro Header"); every word of the entry is read, and the first refused word
// (past the stage tables) is the result; then the duration index (word 2) past 36.
Result<StageFacts> stage_facts(const records::StagesStore& store, const records::StageTableRef& ref,
                               const std::array<std::uint32_t, duration_count>& durations);

}  // namespace zelk::screens
