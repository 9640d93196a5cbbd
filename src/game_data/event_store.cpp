/*
 * Finds records in the championship table by counting section-end tags from its start, since a
 * section is known only by the tag before it. Most lookups scan the bytes that read_stage_records
 * returns, while current_record reads single dwords through the region chain. The lookups differ
 * in how far they search and in whether the table's end mark stops them, so they are not
 * interchangeable. The last function leaves the table aside and resolves the event's stage through
 * the stage list.
 */
#include "game_data/event_store.hpp"

#include <optional>
#include <vector>

namespace zelk::event_store {

namespace {

using records::stage_record_size;
namespace tag = records::record_tag;

constexpr std::uint32_t header_search = 600;

std::int32_t tag_of(const std::vector<std::uint8_t>& bytes, std::size_t record) {
    return records::stages_store::field_i32(std::span(bytes).subspan(record * stage_record_size), 0);
}

// The index of section n's header within the first `limit` records of the table's bytes.
std::optional<std::size_t> header_of(const std::vector<std::uint8_t>& bytes, std::uint32_t n, std::size_t limit) {
    std::uint32_t seen = 0;
    // Only the four tag bytes of a record need to be present. The table's end mark does not stop
    // this scan; the limit and the length of the bytes do.
    for (std::size_t i = 0; i < limit && i * stage_record_size + 4 <= bytes.size(); ++i) {
        // The count goes up before it is compared, so n = 0 finds no header and callers have to
        // treat section 0 themselves.
        if (tag_of(bytes, i) == tag::section_end && ++seen == n) return i;
    }
    return std::nullopt;
}

}  // namespace

Result<std::int32_t> find_section_record(const records::StagesStore& store, std::int32_t offset, std::uint32_t n) {
    const std::vector<std::uint8_t> bytes = records::stages_store::read_stage_records(store, 0, 0);
    std::int64_t index = offset;
    if (n != 0) {
        std::uint32_t seen = 0;
        std::optional<std::size_t> header;
        for (std::size_t i = 0; !header; ++i) {
            if (i * stage_record_size + 4 > bytes.size()) return Error::bad_input("a record past the record table");
            const std::int32_t t = tag_of(bytes, i);
            if (t == tag::section_end && ++seen == n) header = i;
            else if (t == tag::table_end && i >= 1) return Error::bad_input("no such section in the record table");
        }
        // The section's first record follows its header: a header at 9 and an offset of 2 give
        // record 12. The sum is made in 64 bits so that a large offset cannot overflow before the
        // range checks.
        index = static_cast<std::int64_t>(*header) + 1 + offset;
    }
    if (index < 0) return Error::bad_input("a record index before its table");
    // An index equal to championship_records passes, so callers that need a real record must look
    // at its tag.
    if (index > static_cast<std::int64_t>(records::championship_records))
        return Error::bad_input("a record index past its table's end");
    return static_cast<std::int32_t>(index);
}

Result<std::int32_t> current_section(const records::StagesStore& store, std::uint32_t section,
                                     std::int32_t section_record) {
    if (section != 0 && !header_of(records::stages_store::read_stage_records(store, 0, 0), section, header_search))
        return Error::bad_input("a section past the record table");
    return find_section_record(store, section_record, section);
}

Result<std::int32_t> current_record(const records::StagesStore& store, std::uint32_t section,
                                    std::int32_t section_record) {
    const Error past = Error::bad_input("a record past the table");
    // Widening before the addition avoids overflow at the largest record number. The highest
    // record accepted is 62, and negative ones are left to the check on next.
    if (section >= 64 || section_record + std::int64_t{1} >= 64) return past;
    std::int64_t header = -1;
    if (section != 0) {
        std::uint32_t seen = 0;
        for (std::uint32_t i = 0; i < header_search && header < 0; ++i) {
            const auto word = records::stages_store::chain_dword_at(store, std::uint64_t{i} * stage_record_size);
            if (!word) return past;
            if (static_cast<std::int32_t>(*word) == tag::section_end && ++seen == section) header = i;
        }
        if (header < 0) return past;
    }
    // The 2 steps over the header and the current record. A header at 9 with record 4 gives 15;
    // section 0 keeps header at -1, so record 4 gives 5.
    const std::int64_t next = header + 2 + section_record;
    if (next < 0) return past;
    const auto word = records::stages_store::chain_dword_at(store, static_cast<std::uint64_t>(next) * stage_record_size);
    if (!word) return past;
    return static_cast<std::int32_t>(*word);
}

Result<records::StageTableRef> section_for_event(const records::StagesStore& store, std::uint32_t section,
                                                 std::uint32_t section_record) {
    if (section >= 64 || section_record >= 64) return Error::bad_input("a record past the table");
    const std::int32_t index = ZELK_TRY(current_section(store, section, static_cast<std::int32_t>(section_record)));
    return records::StageTableRef{0, 0, index};
}

bool record_for_menu(const records::StagesStore& store, std::uint32_t section) {
    return section == 0 || header_of(records::stages_store::read_stage_records(store, 0, 0), section, 1024);
}

Result<CurrentStage> current_stage_entry(const EventStore& events) {
    CurrentStage current{{}, events.stage_group, events.entry};
    Result<records::StageListEntry> listed = records::stage_list_entry(events.stage_group, events.stage);
    if (listed) current.entry = *listed;
    else if (listed.error().text == records::end_mark_as_table) current.entry = {records::end_mark_kind, 0};
    else return listed.error();
    return current;
}

}  // namespace zelk::event_store
