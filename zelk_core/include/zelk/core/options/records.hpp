// The `records` table of the options document: the tyre-change record, the championship's and
// the twelve events' stage records (164-byte records), and the six rallies' best times
// (156-byte records), each raw record shown as a table of named keys. Their readers and
// writers are in records_document.hpp.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "zelk/core/options/raw_records.hpp"

namespace zelk::options::document {

inline constexpr std::size_t stage_record_bytes = 164;
inline constexpr std::size_t best_time_record_bytes = 156;

using StageRecordView = RawView<stage_record_bytes>;
using BestTimeView = RawView<best_time_record_bytes>;

extern const RawLayout stage_record_layout;
extern const RawLayout best_time_layout;

struct RecordsView {
    std::string tyre_change_holder;
    std::uint32_t tyre_change_time = 0;
    std::vector<StageRecordView> championship;
    std::map<std::string, std::vector<StageRecordView>> events;  // ordered by the keys' bytes
    std::map<std::string, std::vector<BestTimeView>> rallies;
    friend bool operator==(const RecordsView&, const RecordsView&) = default;
};

}  // namespace zelk::options::document
