// Synthetic stage tables: a store with chosen tags, fields and holder names, for the readers of
// the stage record tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "records/stages_store.hpp"

namespace zelk::test {

struct StageTablesBuilder {
    records::StagesStore store{};

    // The championship table's records 0.. take these tags, every later one tag 0; the end word
    // is `end`.
    StageTablesBuilder& championship_tags(const std::vector<std::int32_t>& tags, std::uint32_t end = 0xFFFFFFFFu) {
        for (std::int32_t r = 0; r < static_cast<std::int32_t>(records::championship_records); ++r)
            field({0, 0, r}, records::record_field::tag,
                  static_cast<std::uint32_t>(r < static_cast<std::int32_t>(tags.size()) ? tags[r] : 0));
        store.championship_end.set_u32(0, end);
        return *this;
    }
    StageTablesBuilder& field(const records::StageTableRef& ref, std::size_t at, std::uint32_t value) {
        records::stages_store::set_field(*records::stages_store::record_mut(store, ref), at, value);
        return *this;
    }
    // Bytes written from a field on, running into the fields after it when longer.
    StageTablesBuilder& bytes(const records::StageTableRef& ref, std::size_t at, std::string_view text) {
        const auto record = *records::stages_store::record_mut(store, ref);
        std::memcpy(record.data() + at, text.data(), text.size());
        return *this;
    }
};

}  // namespace zelk::test
