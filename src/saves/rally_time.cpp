/*
 * Groups a save code's rally times by list and block, decodes each group into typed rows and
 * passes it to the section reader, whose first failure ends the run.
 */
#include "saves/rally_time.hpp"

#include <algorithm>
#include <cstring>

namespace zelk::saves::entries {

namespace {
constexpr std::size_t ref_offset = 12;  // of a best-time row
constexpr std::size_t blocks_a_list = 2;
}  // namespace

TypedRow decode_row(std::span<const std::uint8_t> image) {
    TypedRow row;
    std::copy_n(image.begin(), best_time_row_size, row.carried.begin());
    std::uint32_t word = 0;
    std::memcpy(&word, image.data() + ref_offset, sizeof word);
    row.ref = PlayerNameRef::decode(word);
    // The reference now lives in `ref` alone, so bytes 12..15 of the carried row are cleared.
    std::fill_n(row.carried.begin() + ref_offset, sizeof word, std::uint8_t{0});
    return row;
}

std::optional<CodeFailure> rally_time(std::span<const std::span<std::uint8_t>> lists,
                                      std::span<const RallyTime> times, const SectionReader& reader) {
    const RowsDescription description;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The division drops a partial block at the end of an image.
        const std::size_t blocks = lists[i].size() / row_block_size;
        for (std::size_t j = 0; j < blocks; ++j) {
            std::vector<TypedRow> rows;
            for (const RallyTime& time : times)
                if (time.list == i && time.block == j && time.bytes.size() >= best_time_row_size)
                    rows.push_back(decode_row(time.bytes));
            if (auto failed = reader(lists[i], best_time_row_size, j, rows, description)) return failed;
        }
    }
    // The reader has already run for every block here, so a failure from this check does not mean
    // that the images are unchanged.
    for (const RallyTime& time : times)
        if (time.list >= lists.size() || time.block >= blocks_a_list)
            return CodeFailure{rally_time_failure, "a rally time of a rally or list there is not"};
    return std::nullopt;
}

}  // namespace zelk::saves::entries
