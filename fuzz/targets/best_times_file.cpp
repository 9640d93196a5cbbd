// Any bytes as var\hst.dat, read into a best-times store over stage records that count none: a
// damaged file leaves the store as created, never a fault. A file that loads is written back as
// the game saves it and read again into a fresh store, which must hold the same tables.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "../support/work_folder.hpp"
#include "saves/best_times_file.hpp"
#include "zelk/test/stage_records.hpp"

namespace {

using namespace zelk::saves;

constexpr std::array<std::string_view, table_count> absent{"no 0", "no 1", "no 2", "no 3", "no 4",
                                                           "no 5", "no 6", "no 7", "no 8"};

struct ReadBack {
    BestTimesStore store{absent, std::array<RallyList, rally_list_count>{}};
    std::optional<std::array<Bytes, 6>> images;
    explicit ReadBack(const StageRecords& records) {
        (void)read_best_times_file(store, records);
        if (store.live()) images = saved_table_images(store).value();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zelk::fuzz::WorkFolder folder;
    static const auto table = zelk::test::StageRecordTable::counting(0);
    const StageRecords records{table.first_66, table.record_66};
    folder.write("var/hst.dat", std::span<const std::uint8_t>(data, size));
    ReadBack first(records);
    if (!first.images) return 0;
    const auto written = write_best_times_file(first.store);
    if (!written || *written != BestTimesWrite::Written) std::abort();
    const ReadBack again(records);
    if (again.images != first.images) std::abort();
    return 0;
}
