/*
 * Copies the bytes of the stages table or of one rally's table out of the stage tables or back
 * into them, picking the table inside the owner's read or write step.
 */
#include "owners/access.hpp"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

namespace zelk::records::stages_store {
namespace {

std::span<std::uint8_t> table_of(const TablePlace& place, StageTables& tables) {
    if (!place.rally) return tables.stages;
    if (place.number >= owners::rally_count) {
        panic(fmt::format("index out of bounds: the len is {} but the index is {}", owners::rally_count,
                          place.number));
    }
    return tables.rallies[place.number];
}

}  // namespace

Bytes read_table_bytes(const TablePlace& place, Flagged<StageTables>& tables) {
    return system::owner::read(tables, [&](const StageTables& value) {
        // table_of takes mutable tables, so the const is cast away; this step only copies from the
        // span.
        auto table = table_of(place, const_cast<StageTables&>(value));
        return Bytes(table.begin(), table.end());
    });
}

void write_table_bytes(const TablePlace& place, Flagged<StageTables>& tables,
                       std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return;
    system::owner::write(tables, [&](StageTables& value) {
        auto table = table_of(place, value);
        // Rounded up so that a part record counts: two and a half records of bytes give 3 rounds,
        // the last copying half a record and keeping the rest. Bytes past the table's whole
        // records are dropped.
        const std::size_t records =
            std::min((bytes.size() + owners::stage_record_size - 1) / owners::stage_record_size,
                     table.size() / owners::stage_record_size);
        for (std::size_t r = 0; r < records; ++r) {
            const std::size_t from = r * owners::stage_record_size;
            const std::size_t count = std::min(owners::stage_record_size, bytes.size() - from);
            std::memcpy(table.data() + from, bytes.data() + from, count);
        }
    });
}

}  // namespace zelk::records::stages_store
