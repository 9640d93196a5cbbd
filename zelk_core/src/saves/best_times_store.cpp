/*
 * Creates, clears and copies out the best-times tables, with one shared setup record telling what
 * state they are in. create_tables sizes them from the stage records and sets the mark that
 * remove_tables takes back. Images of the saved tables are given only while the store is live,
 * which needs both set_up and filled.
 */
#include "zelk/core/saves/best_times_store.hpp"

#include <string>

namespace zelk::saves {

namespace {

constexpr std::size_t record_size = 164;
constexpr std::size_t long_records = 66;

// Record 66 lies in a span of its own, so an index of 66 or more reads that one.
std::int32_t first_word(const StageRecords& records, std::size_t i) {
    std::span<const std::uint8_t> bytes =
        i < long_records ? records.first_66.subspan(i * record_size, 4) : records.record_66.first(4);
    return static_cast<std::int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24);
}

}  // namespace

BestTimesStore::BestTimesStore(const std::array<std::string_view, table_count>& absence_texts,
                               const std::array<RallyList, rally_list_count>& lists) {
    for (std::size_t n = 0; n < table_count; ++n) tables_[n].emplace(table_plans[n].kind, std::string(absence_texts[n]));
    for (std::size_t r = 0; r < rally_list_count; ++r) *rally_lists[r].write() = lists[r];
}

TypedTable& BestTimesStore::table(std::size_t n) {
    if (n >= table_count) panic("a best-times table past the nine");
    return *tables_[n];
}

bool BestTimesStore::live() {
    auto s = setup.read();
    return s->set_up && s->filled;
}

Result<std::uint32_t> counted_records(const StageRecords& records) {
    if (records.first_66.size() < long_records * record_size || records.record_66.size() < 4)
        panic("a stage record table shorter than its records");
    std::uint32_t n = 0;
    // Counts the records whose first word is 0, up to the one before a -1: first words 0, 5, 0, -1
    // give 2. Record 0 is counted before an end is looked for, and finding no -1 by record 66 is
    // an error.
    for (std::size_t i = 0;; ++i) {
        if (first_word(records, i) == 0) ++n;
        if (i + 1 > long_records) return Error::bad_input("a record index past its table's end");
        if (first_word(records, i + 1) == -1) return n;
    }
}

Status create_tables(BestTimesStore& store, const StageRecords& records) {
    if (store.setup.read()->set_up) return ok();
    // Counting comes before the first change, so bad records leave the store as it was.
    std::uint32_t n = ZELK_TRY(counted_records(records));
    store.setup.write()->set_up = true;
    for (std::size_t t = 0; t < table_count; ++t) {
        // A planned size of 0 means row_block_size bytes for each counted record.
        std::size_t size = table_plans[t].size != 0 ? table_plans[t].size : std::size_t{n} * row_block_size;
        auto setup = store.setup.write();
        setup->sizes[t] = static_cast<std::uint32_t>(size);
        ZELK_TRY(store.table(t).create_at_size(setup->memory, size));
    }
    return ok();
}

Status remove_tables(BestTimesStore& store) {
    {
        // The inner scope ends this write handle before setup is taken for writing again below.
        auto setup = store.setup.write();
        if (setup->memory.block) return Error::bad_input(std::string(memory::holding_a_block));
        if (setup->memory.size != 0) {
            memory::count_out(setup->memory.size);
            setup->memory = {};
        }
    }
    for (std::size_t t = 0; t < table_count; ++t) store.table(t).clear();
    store.setup.write()->set_up = false;
    return ok();
}

Result<std::optional<std::array<Bytes, 6>>> saved_table_images(BestTimesStore& store) {
    // A store that is not live is no error; the result is then an empty optional.
    if (!store.live()) return std::optional<std::array<Bytes, 6>>();
    std::array<Bytes, 6> images;
    for (std::size_t k = 0; k < saved_tables.size(); ++k) images[k] = ZELK_TRY(store.table(saved_tables[k]).to_bytes());
    return std::optional(std::move(images));
}

RallyList rally_list_image(BestTimesStore& store, std::size_t r) {
    if (r >= rally_list_count) panic("a rally list past the six");
    return *store.rally_lists[r].read();
}

}  // namespace zelk::saves
