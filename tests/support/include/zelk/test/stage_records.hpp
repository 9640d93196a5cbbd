// A synthetic stage record table (66 records of 164 bytes, and record 66 apart), laid out so that
// it counts a chosen number of records for the best-times store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelk::test {

struct StageRecordTable {
    static constexpr std::size_t record_size = 164;
    std::vector<std::uint8_t> first_66 = std::vector<std::uint8_t>(66 * record_size, 0);
    std::vector<std::uint8_t> record_66 = std::vector<std::uint8_t>(record_size, 0);

    void set_first_word(std::size_t record, std::uint32_t word) {
        std::uint8_t* at = record < 66 ? first_66.data() + record * record_size : record_66.data();
        for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // Records 0..counted-1 counted (first word 0), record `counted` the end (-1). With 0 counted,
    // record 0 is a record that does not count and record 1 the end.
    static StageRecordTable counting(std::size_t counted) {
        StageRecordTable table;
        for (std::size_t i = 0; i <= 66; ++i) table.set_first_word(i, 7);
        if (counted == 0) {
            table.set_first_word(1, 0xFFFFFFFFu);
        } else {
            for (std::size_t i = 0; i < counted; ++i) table.set_first_word(i, 0);
            table.set_first_word(counted, 0xFFFFFFFFu);
        }
        return table;
    }
};

}  // namespace zelk::test
