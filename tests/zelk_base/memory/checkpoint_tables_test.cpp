/*
 * Checks the mapping from one flat range of word addresses onto the tables inside the checkpoint
 * record, where they lie in another order. As payload word w holds w + 1, an expected value tells
 * which word was read, and 0 marks addresses that have no storage. The same words are then read
 * through views that start further on, through a shared copy and through the bounded entry
 * readers.
 */
#include "zelk/base/memory/checkpoint_tables.hpp"

#include <gtest/gtest.h>

#include "panic_text.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using namespace session;

// Every payload word of the record holds its own number plus 1, so a read names the word it found.
class CheckpointTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // This borrow ends with SetUp; kept longer, it would stand in the way of the live reads in
        // the tests.
        auto record = session::write(s->checkpoint_tables);
        for (std::uint32_t w = 0; w < blocks::CheckpointTables::size / 4; ++w) record->set_u32(w * 4, w + 1);
    }
    std::unique_ptr<Session> s = build_session();
    test::ReportCatcher reports;
    CheckpointPlace live() { return CheckpointPlace::live(s->checkpoint_tables); }
    static constexpr std::string_view word_fatal =
        "a word past a table refused: a word past the tables of its record";
    static constexpr std::string_view entry_fatal =
        "a checkpoint number past its table refused: a checkpoint number past its table";
};

TEST_F(CheckpointTablesTest, WordAddressesFindTheirTablesInTheGamesOrder) {
    // Address 5145 is payload word 12337, yet 5146 is word 2048, where another table starts.
    // Addresses 15436 and 20583 read zero, and 46315 begins again at word 0. The top two bits are
    // dropped, so 0x40000000 reads the same word as address 0.
    struct Case {
        std::uint32_t address;
        std::uint32_t payload_word_plus_1;  // 0: reads zero
    } cases[] = {
        {0, 7192 + 1},
        {5145, 12337 + 1},
        {5146, 2048 + 1},
        {10290, 12338 + 1},
        {15435, 17483 + 1},
        {15436, 0},
        {20583, 0},
        {20584, 17484 + 1},
        {41168, 38068 + 1},
        {46313, 43213 + 1},
        {46314, 43214 + 1},
        {46315, 0 + 1},
        {47339, 1024 + 1},
        {48362, 2047 + 1},
        {0x40000000, 7192 + 1},
        {0xC0000000u + 46314, 43214 + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(word_by_address(live(), c.address), c.payload_word_plus_1) << c.address;
    EXPECT_EQ(test::panic_text([&] { (void)word_by_address(live(), 48363); }), word_fatal);
    EXPECT_EQ(test::panic_text([&] { (void)word_by_address(live(), 0x3FFFFFFF); }), word_fatal);
    EXPECT_EQ(s->checkpoint_tables.flag(), 0);  // the refused read let its borrow go
}

TEST_F(CheckpointTablesTest, SecondAndThirdViewsAreTheSameSpaceFromCAndE) {
    // This view starts at address 10292, two words into the table at 10290: payload word 12338 + 2
    // = 12340 holds 12341. The limit shifts along, so 48363 - 10292 is refused.
    EXPECT_EQ(word_by_address_2(live(), 0), 12341u);  // C[2]
    EXPECT_EQ(word_by_address_2(live(), 0), word_by_address(live(), 10292));
    EXPECT_EQ(word_by_address_2(live(), 48362 - 10292), word_by_address(live(), 48362));
    EXPECT_EQ(test::panic_text([&] { (void)word_by_address_2(live(), 48363 - 10292); }), word_fatal);
    // table_word counts from address 20584, which is payload word 17484.
    EXPECT_EQ(table_word(*s, 0), 17485u);
    EXPECT_EQ(test::panic_text([&] { (void)table_word(*s, 48363 - 20584); }), word_fatal);
}

TEST_F(CheckpointTablesTest, APlainCopyIsReadWithoutTheCell) {
    // Has to come before the write: the copy keeps the 7193 it was shared with, not the 99.
    auto shared = session::share(s->checkpoint_tables);
    auto held = session::write(s->checkpoint_tables);  // the live cell is held: a copy needs no borrow
    held->set_u32(7192 * 4, 99);
    EXPECT_EQ(word_by_address(CheckpointPlace::copy(shared), 0), 7193u);
}

TEST_F(CheckpointTablesTest, CheckpointEntriesRefuseThePastTheirTables) {
    EXPECT_EQ(checkpoint_entry(*s, 5145), 12337u + 1);
    EXPECT_EQ(test::panic_text([&] { (void)checkpoint_entry(*s, 5146); }), entry_fatal);
    // Entry 5143 is payload word 2048 + 5143 = 7191, the table's last. Entry 5144 would be word
    // 7192, the first word of another table, so only the bound keeps the wrong table from
    // answering.
    EXPECT_EQ(checkpoint_entry_5143(*s, 5143), 7191u + 1);
    EXPECT_EQ(test::panic_text([&] { (void)checkpoint_entry_5143(*s, 5144); }), entry_fatal);
    EXPECT_EQ(checkpoint_c_entry(*s, 0), 12341u);
    EXPECT_EQ(checkpoint_c_entry(*s, 5143), 17484u);  // C's last word
    EXPECT_EQ(test::panic_text([&] { (void)checkpoint_c_entry(*s, 5144); }), entry_fatal);
    // The same limit as in checkpoint_entry, given back as an error instead of a stop.
    EXPECT_EQ(checkpoint_entry_at(live(), 5146).error().text, "a checkpoint past the checkpoint table");
    EXPECT_EQ(s->checkpoint_tables.flag(), 0);
}

}  // namespace
}  // namespace zelk
