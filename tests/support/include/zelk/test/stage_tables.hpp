// Synthetic stage tables: a store with chosen tags, fields and holder names, for the readers of
// the stage record tables.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/stages_store.hpp"

namespace zelk::test {

// Each record of the thirteen tables in their order, each table's up to its end: the table, the
// record's index, its bytes and where it is as a text ("stage table 3, record 2").
template <typename Visit>
void each_stage_record(const records::StagesStore& store, Visit&& visit) {
    for (const records::StageTableRef& table : records::thirteen_tables) {
        const std::vector<std::uint8_t> bytes = records::stages_store::read_stage_records(store, table.kind, table.slot);
        const std::size_t count = records::stages_store::table_records(table.kind);
        for (std::size_t r = 0; r < count; ++r) {
            const auto record = std::span<const std::uint8_t>(bytes).subspan(r * records::stage_record_size,
                                                                             records::stage_record_size);
            if (records::stages_store::field_i32(record, records::record_field::tag) == records::record_tag::table_end) break;
            visit(table, r, record,
                  (table.stage_table() ? "stage table " : "championship ") + std::to_string(table.slot) + ", record " +
                      std::to_string(r));
        }
    }
}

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
    // A record a stage line can be read from: its tag, the header's pack id, its track and stage number.
    StageTablesBuilder& stage_record(const records::StageTableRef& ref, std::int32_t tag, std::uint32_t pack,
                                     std::uint32_t track = 0, std::uint32_t number = 0) {
        field(ref, records::record_field::tag, static_cast<std::uint32_t>(tag));
        field(ref, records::record_field::pack_id, pack);
        field(ref, records::record_field::track, track);
        return field(ref, records::record_field::number, number);
    }
    // A championship table of sections under header pack id `pack`: record 0 titled
    // `first_title`, then for each section s a header (tag 4) at record 2s and its title record,
    // titled `first_title` + s, after it.
    StageTablesBuilder& sections(std::size_t count, std::uint32_t first_title, std::uint32_t pack) {
        store.header.set_u32(4, pack);
        championship_tags({});
        stage_record({0, 0, 0}, 5, pack).field({0, 0, 0}, records::record_field::name_string, first_title);
        for (std::size_t s = 1; s <= count; ++s) {
            const auto header = static_cast<std::int32_t>(2 * s);
            stage_record({0, 0, header}, 4, pack).stage_record({0, 0, header + 1}, 5, pack);
            field({0, 0, header + 1}, records::record_field::name_string, first_title + static_cast<std::uint32_t>(s));
        }
        return *this;
    }
    // Word `word` of track entry `track`.
    StageTablesBuilder& track_word(std::uint32_t track, std::size_t word, std::uint32_t value) {
        store.track_entries.set_u32((track * 16 + word) * 4, value);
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
