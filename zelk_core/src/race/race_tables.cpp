/*
 * Reads words from a set-up record laid out in pieces, and packs start entries into a byte image
 * of fixed size.
 */
#include "zelk/core/race/race_tables.hpp"

#include <string>

namespace zelk::race {

// An index past its piece runs on into the following ones: if the first piece has 4 words, index 5
// from it reads word 1 of the second.
Result<std::uint32_t> race_tables::word_at(const SetupRecord& record, std::size_t piece, std::uint64_t index) {
    for (std::size_t k = piece; k < pieces.size(); ++k) {
        if (index < pieces[k].words) return record.u32(pieces[k].at + static_cast<std::size_t>(index) * 4);
        index -= pieces[k].words;
    }
    return Error::bad_input(std::string(past_the_record));
}

saves::Bytes pack_start_entries(const saves::TableRecords& entries) {
    saves::Bytes image(start_entry_count * start_entry_size, 0);
    for (std::size_t n = 0; n < start_entry_count && n < entries.count; ++n) {
        auto record = entries.record(n);
        // The encoded reference replaces the record's first four bytes, low byte first; an entry
        // without one gets 0.
        std::uint32_t word = n < entries.refs.size() ? entries.refs[n].encode() : 0;
        std::uint8_t* at = image.data() + n * start_entry_size;
        for (int b = 0; b < 4; ++b) at[b] = static_cast<std::uint8_t>(word >> (8 * b));
        std::copy(record.begin() + 4, record.end(), at + 4);
    }
    return image;
}

}  // namespace zelk::race
