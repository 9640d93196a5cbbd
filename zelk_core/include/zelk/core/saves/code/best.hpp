// The best lists a save code carries: the players' best times, rally times and stage records as
// the save files hold their records, and the tyre-change record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelk::saves::code {

using CodeBytes = std::vector<std::uint8_t>;
using CodeName = std::array<std::uint8_t, 32>;

// The record sizes of best-time tables 0..5.
inline constexpr std::array<std::size_t, 6> best_time_record_sizes{60, 156, 80, 156, 156, 156};
inline constexpr std::size_t rally_time_record_size = 156;
inline constexpr std::size_t stage_record_size = 164;
inline constexpr std::size_t records_a_list = 10;

// The two places a time record keeps its player word, values and holder name: layout A is table
// 0's 60-byte records, layout B every other best time's and the rally times'.
enum class TimeLayout : std::uint8_t { A, B };
struct TimeFields {
    std::size_t player = 4;
    std::size_t at_most_255 = 8;
    std::size_t at_most_1023;
    std::size_t second_at_most_255;
    std::size_t at_most_1;
    std::size_t name;
};
inline constexpr TimeFields time_fields(TimeLayout layout) {
    return layout == TimeLayout::A ? TimeFields{4, 8, 12, 16, 20, 24} : TimeFields{4, 8, 16, 28, 64, 32};
}
inline constexpr TimeLayout layout_of_table(std::size_t table) {
    return table == 0 ? TimeLayout::A : TimeLayout::B;
}

// The two holder names of a stage record.
inline constexpr std::array<std::size_t, 2> stage_holder_names{84, 124};

struct BestTimeRow {
    CodeBytes record;
    std::uint16_t list = 0;  // the record's index in its table over ten
    std::uint8_t table = 0;
    friend bool operator==(const BestTimeRow&, const BestTimeRow&) = default;
};

struct RallyTimeRow {
    CodeBytes record;
    std::uint8_t rally = 0;
    std::uint8_t list = 0;
    friend bool operator==(const RallyTimeRow&, const RallyTimeRow&) = default;
};

struct StageRecordRow {
    CodeBytes record;
    std::uint16_t number = 0;  // the record's index in its table
    std::uint8_t kind = 0;     // 0 the overall table, 1 a slot table
    std::uint8_t table = 0;    // the slot table's number
    friend bool operator==(const StageRecordRow&, const StageRecordRow&) = default;
};

struct TyreChangeEntry {
    CodeName holder{};
    std::uint32_t time = 0;
    friend bool operator==(const TyreChangeEntry&, const TyreChangeEntry&) = default;
};

struct BestLists {
    std::vector<BestTimeRow> best_times;
    std::vector<RallyTimeRow> rally_times;
    std::vector<StageRecordRow> stage_records;
    std::optional<TyreChangeEntry> tyre_change;
    friend bool operator==(const BestLists&, const BestLists&) = default;
};

}  // namespace zelk::saves::code
