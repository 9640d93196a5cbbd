// Any bytes as var\hst.dat, read into a best-times store over stage records that count none:
// a damaged file leaves the store as created, never a fault.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "../support/work_folder.hpp"
#include "saves/best_times_file.hpp"
#include "zelk/test/stage_records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zelk::saves;
    static const zelk::fuzz::WorkFolder folder;
    static const auto table = zelk::test::StageRecordTable::counting(0);
    folder.write("var/hst.dat", std::span<const std::uint8_t>(data, size));
    std::array<std::string_view, table_count> absent{"no 0", "no 1", "no 2", "no 3", "no 4",
                                                     "no 5", "no 6", "no 7", "no 8"};
    BestTimesStore store(absent, std::array<RallyList, rally_list_count>{});
    (void)read_best_times_file(store, StageRecords{table.first_66, table.record_66});
    return 0;
}
