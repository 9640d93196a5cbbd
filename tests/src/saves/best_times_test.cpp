/*
 * Checks the store of best times and the file it is kept in. Stage records are counted first, the
 * count sets the table sizes, and the tables are then created in the store. A store is live only
 * when its tables exist and it is marked filled, and only a live store is written. Reading creates
 * the tables itself and marks the store filled only if the file passes its checks. The file tests
 * run in a temporary folder with a fixed clock and a captured log, and put the current folder and
 * the clock back afterwards.
 */
#include "saves/best_times_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fatal/local_time.hpp"
#include "zelk/test/best_times_size.hpp"
#include "zelk/test/program_log.hpp"
#include "zelk/test/stage_records.hpp"
#include "zelk/test/temp_dir.hpp"

namespace zelk::saves {
namespace {

namespace fs = std::filesystem;

// Each table gets its own text for being absent, so an error such as "no 3" tells which table was
// asked for.
std::unique_ptr<BestTimesStore> new_store() {
    std::array<std::string_view, table_count> absent{"no 0", "no 1", "no 2", "no 3", "no 4",
                                                     "no 5", "no 6", "no 7", "no 8"};
    return std::make_unique<BestTimesStore>(absent, std::array<RallyList, rally_list_count>{});
}

StageRecords records_of(const test::StageRecordTable& table) {
    return {table.first_66, table.record_66};
}

TEST(BestTimesStore, CountsTheRecordsBeforeTheEnd) {
    for (std::size_t counted : {0u, 1u, 12u, 66u}) {
        auto table = test::StageRecordTable::counting(counted);
        EXPECT_EQ(*counted_records(records_of(table)), counted) << counted;
    }
    // A record that does not count between counted ones.
    auto mixed = test::StageRecordTable::counting(5);
    // Record 2 no longer counts, but it does not end the count either: the records after it are
    // still counted, giving 4 of 5.
    mixed.set_first_word(2, 3);
    EXPECT_EQ(*counted_records(records_of(mixed)), 4u);

    test::StageRecordTable endless;
    EXPECT_EQ(counted_records(records_of(endless)).error().text, "a record index past its table's end");
    // The count fails before anything is made, so the store stays not set up and has no tables.
    auto store = new_store();
    EXPECT_FALSE(create_tables(*store, records_of(endless)).ok());
    EXPECT_FALSE(store->setup.read()->set_up);
    EXPECT_FALSE(store->table(0).exists());
}

TEST(BestTimesStore, TablesAreCreatedAtTheirSizesAndRemovedWithTheirMemory) {
    auto store = new_store();
    auto table = test::StageRecordTable::counting(2);
    // The counter covers the whole process, so only its change is compared, here with the 686,368
    // bytes of the nine tables.
    std::uint32_t before = memory::counters().current;
    ASSERT_TRUE(create_tables(*store, records_of(table)).ok());
    const std::uint32_t sizes[] = {7200, 3000, 3120, 5600, 56160, 312004, 240004, 56160, 3120};
    std::uint32_t total = 0;
    for (std::size_t t = 0; t < table_count; ++t) {
        EXPECT_EQ(store->setup.read()->sizes[t], sizes[t]);
        EXPECT_EQ(store->table(t).to_bytes()->size(), sizes[t]);
        total += sizes[t];
    }
    EXPECT_EQ(store->setup.read()->memory.size, total);
    EXPECT_EQ(memory::counters().current - before, total);
    // Creating the tables is not enough to make the store live, since their contents are still
    // only zeros.
    EXPECT_FALSE(store->live());
    store->setup.write()->filled = true;
    EXPECT_TRUE(store->live());

    ASSERT_TRUE(remove_tables(*store).ok());
    EXPECT_EQ(memory::counters().current, before);
    EXPECT_FALSE(store->table(5).exists());
    EXPECT_EQ(store->table(5).to_bytes().error().text, "no 5");
    // Removal frees the tables but keeps the filled mark, and removing a second time is no error.
    // This is why the tables made anew below are live at once.
    EXPECT_TRUE(store->setup.read()->filled);
    EXPECT_TRUE(remove_tables(*store).ok());

    // Made anew after a removal: zero contents, still filled.
    ASSERT_TRUE(create_tables(*store, records_of(table)).ok());
    EXPECT_TRUE(store->live());
    // A store whose memory list already holds a block refuses the removal before it touches a
    // table, so table 1 is still there.
    store->setup.write()->memory.block = memory::Block(4);
    EXPECT_EQ(remove_tables(*store).error().text, "a memory list holding a block");
    EXPECT_TRUE(store->table(1).exists());
}

class BestTimesFile : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Taken while the members are built, before the constructor's body changes the current folder.
    // The destructor goes back to it before the temporary folder is destroyed.
    fs::path before = fs::current_path();
    test::ProgramLog log;
    std::unique_ptr<BestTimesStore> store = new_store();

    BestTimesFile() {
        fs::current_path(dir.path());
        fs::create_directories("var");
        os::set_local_clock([] { return std::optional<os::LocalTime>({2027, 3, 14, 9, 5, 0}); });
    }
    ~BestTimesFile() override {
        os::set_local_clock(nullptr);
        fs::current_path(before);
    }
    void make_live(std::size_t counted) {
        ASSERT_TRUE(create_tables(*store, records_of(test::StageRecordTable::counting(counted))).ok());
        // Creating the tables leaves the mark unset, so it is set by hand in place of a file being
        // read.
        store->setup.write()->filled = true;
    }
    bool logged(std::string_view text) const {
        for (const std::string& line : log.lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(BestTimesFile, NothingIsWrittenUnlessTheStoreIsLive) {
    // Neither case is an error: first there are no tables at all, then there are tables that were
    // never filled.
    EXPECT_EQ(*write_best_times_file(*store), BestTimesWrite::NothingToWrite);
    ASSERT_TRUE(create_tables(*store, records_of(test::StageRecordTable::counting(0))).ok());
    EXPECT_EQ(*write_best_times_file(*store), BestTimesWrite::NothingToWrite);
    EXPECT_FALSE(fs::exists("var/hst.dat"));
}

TEST_F(BestTimesFile, TheFileHoldsItsHeadAndSixTablesAndReadsBack) {
    make_live(0);
    ASSERT_TRUE(store->table(4).with_records([](TableRecords& r) { r.record(35)[20] = 0x5A; }).ok());
    ASSERT_EQ(*write_best_times_file(*store), BestTimesWrite::Written);
    std::vector<std::uint8_t> bytes = dir.read("var/hst.dat");
    ASSERT_EQ(bytes.size(), 120936u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "Q7HS");
    Image<16> head;
    head.put_bytes(0, std::span(bytes).first(16));
    EXPECT_EQ(head.u32(4), 0u);
    // Together these halves make the version word 0x00050004, low half first. The damaged files
    // below change one half each.
    EXPECT_EQ(head.u16(8), 4u);
    EXPECT_EQ(head.u16(10), 5u);
    // The clock's 14 March 2027, 09:05, packed from the year down to the minute; the seconds are
    // not kept.
    EXPECT_EQ(head.u32(12), 2027u << 20 | 3u << 16 | 14u << 11 | 9u << 6 | 5u);
    // Table 4 begins at byte 8616 and a record takes 156 bytes, so the marked byte is at 8616 +
    // 5460 + 20 = 14096.
    EXPECT_EQ(bytes[8616 + 35 * 156 + 20], 0x5A);  // table 4's last row
    EXPECT_FALSE(fs::exists("var/hst.dat.tmp"));

    // The second store is never marked filled by hand, so being live shows that the reading did
    // it.
    auto again = new_store();
    ASSERT_TRUE(read_best_times_file(*again, records_of(test::StageRecordTable::counting(0))).ok());
    EXPECT_TRUE(again->live());
    EXPECT_EQ(*again->table(4).to_bytes(), *store->table(4).to_bytes());
}

TEST_F(BestTimesFile, AShortWriteKeepsTheOldFile) {
    make_live(1);
    dir.write("var/hst.dat", std::string("the old best times"));
    int call = 0;
    // Stands in for the file writing: the third call writes half its bytes and reports that half,
    // and the others write in full. Seven calls are expected, one for the head and one for each of
    // the six tables.
    WriteOnce short_third = [&](files::FileId id, std::span<const std::uint8_t> bytes) -> Result<std::size_t> {
        ++call;
        if (call == 3) return files::write_file(id, bytes.first(bytes.size() / 2));
        return files::write_file(id, bytes);
    };
    // A short write is a result and a log line, not an error. The old file keeps its bytes and no
    // .tmp file is left beside it.
    EXPECT_EQ(*write_best_times_file(*store, short_third), BestTimesWrite::NotWrittenWhole);
    EXPECT_EQ(call, 7);  // the remaining ranges were still written
    EXPECT_TRUE(logged("saves: the best times file was not written whole"));
    std::vector<std::uint8_t> kept = dir.read("var/hst.dat");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old best times");
    EXPECT_FALSE(fs::exists("var/hst.dat.tmp"));
}

TEST_F(BestTimesFile, ATableThatIsGoneEndsTheWriting) {
    make_live(0);
    // The store still passes as live with one table gone, so the writing starts and then ends with
    // that table's own error instead of NothingToWrite.
    store->table(3).clear();
    auto written = write_best_times_file(*store);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().text, "no 3");
    EXPECT_FALSE(fs::exists("var/hst.dat"));
}

TEST_F(BestTimesFile, DamagedFilesLeaveTheStoreNotFilled) {
    // The file's length depends on the number of counted records, and the file itself does not
    // give that number to the reader. Twelve is the count the good file is made with.
    make_live(12);
    ASSERT_EQ(*write_best_times_file(*store), BestTimesWrite::Written);
    std::vector<std::uint8_t> good = dir.read("var/hst.dat");
    ASSERT_EQ(good.size(), test::best_times_file_size(12));

    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::size_t counted;
        bool filled;
        std::string_view text;
    };
    std::vector<std::uint8_t> other_version = good, next_version = good, odd_word = good;
    other_version[10] = 6;
    next_version[8] = 5;  // 0x00050005
    odd_word[4] = 9;
    // A whole head and table 1 (3,000 bytes, marked), then nothing.
    std::vector<std::uint8_t> table_one_alone(good.begin(), good.begin() + 16 + 3000);
    // Byte 16 is the first byte of table 1, straight after the head. If tables were filled before
    // the whole file had been read, this mark would show in the reader's table.
    table_one_alone[16] = 0x77;
    // A reader that counts 13 wants more bytes than the file has and refuses it. One that counts
    // 11 is satisfied early and leaves the rest unread. The word at 4 is written as zero but not
    // checked when read, so 9 is accepted there.
    const Case cases[] = {
        {"cut short by a larger count", good, 13, false, "the file is cut short"},
        {"a smaller count leaves bytes unread", good, 11, true, ""},
        {"another version", other_version, 12, false, "the file does not begin as a file of its kind does"},
        {"the next version", next_version, 12, false, "the file does not begin as a file of its kind does"},
        {"table 1 alone", table_one_alone, 12, false, "the file is cut short"},
        {"15 bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 15), 12, false, "the file is cut short"},
        {"a word at 4 that is not zero", odd_word, 12, true, ""},
        {"a head cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 10), 12, false, "the file is cut short"},
    };
    for (const Case& c : cases) {
        dir.write("var/hst.dat", c.bytes);
        // Cleared for each case, so that a message left by an earlier one cannot satisfy the
        // check.
        log.clear();
        auto reader = new_store();
        // A damaged file is not an error for the caller: the reading succeeds, and only the filled
        // mark and the log tell the difference.
        ASSERT_TRUE(read_best_times_file(*reader, records_of(test::StageRecordTable::counting(c.counted))).ok()) << c.name;
        EXPECT_EQ(reader->setup.read()->filled, c.filled) << c.name;
        if (!c.filled) {
            EXPECT_EQ((*reader->table(1).to_bytes())[0], 0u) << c.name;  // no table changed
        }
        if (!c.text.empty()) {
            EXPECT_TRUE(logged("saves: hst.dat is damaged: " + std::string(c.text))) << c.name;
        }
    }
    fs::remove("var/hst.dat");
    auto missing = new_store();
    ASSERT_TRUE(read_best_times_file(*missing, records_of(test::StageRecordTable::counting(0))).ok());
    // A missing file also leaves the tables created but not filled, so the store is not live and a
    // write would do nothing.
    EXPECT_FALSE(missing->setup.read()->filled);
    EXPECT_TRUE(missing->setup.read()->set_up);
}

}  // namespace
}  // namespace zelk::saves
