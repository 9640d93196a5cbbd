#include "zelk/base/memory/plain_run.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

namespace zelk {
namespace {

using plain_run::RankingEntry;

TEST(PlainRun, RunsCountReadAndWriteThroughOneTable) {
    PlainRun<9> run;
    const RunOps& ops = word_ops_of<PlainRun<9>>;
    EXPECT_EQ(ops.count(&run), 9u);
    ops.write_word(&run, 8, 0xFFFFFFFF);
    EXPECT_EQ(ops.read_word(&run, 8), 0xFFFFFFFFu);
    EXPECT_THROW(ops.read_word(&run, 9), Panic);
    static_assert(sizeof(PlainRun<64>) == 256);
}

TEST(PlainRun, FlagAndThreeStateRunsTranslateTheirByte) {
    FlagRun flag;
    const RunOps& flag_ops = word_ops_of<FlagRun>;
    flag_ops.write_word(&flag, 0, 7);
    EXPECT_EQ(flag.byte, 1);
    flag_ops.write_word(&flag, 0, 0);
    EXPECT_EQ(flag_ops.read_word(&flag, 0), 0u);
    EXPECT_THROW(flag_ops.write_word(&flag, 1, 1), Panic);

    struct Case {
        std::uint32_t written;
        std::uint8_t stored;
        std::uint32_t read;
    };
    const Case cases[] = {{1, 0, 1}, {0xFFFFFFFF, 1, 0xFFFFFFFF}, {0, 2, 0}, {5, 2, 0}};
    ThreeStateRun three;
    const RunOps& ops = word_ops_of<ThreeStateRun>;
    for (const auto& c : cases) {
        ops.write_word(&three, 0, c.written);
        EXPECT_EQ(three.byte, c.stored) << c.written;
        EXPECT_EQ(ops.read_word(&three, 0), c.read) << c.written;
    }
    three.byte = 9;
    EXPECT_EQ(ops.read_word(&three, 0), 0xFFFFFFFFu);
}

TEST(RunTableStep, DefaultTableWhenTheGuardedOneIsNotAskedFor) {
    plain_run::ReentryGuard guard("no ranking yet");
    const auto table = plain_run::run_table_step(guard, false).value();
    EXPECT_EQ(table[0], (RankingEntry{1445, 0, 12000}));
    EXPECT_EQ(table[89], (RankingEntry{1534, 20, 101000}));
}

TEST(RunTableStep, AbsentOrStoredErrorComesBackAsTheRefusal) {
    plain_run::ReentryGuard guard("no ranking yet");
    EXPECT_EQ(plain_run::run_table_step(guard, true).error().text, "no ranking yet");
    {
        plain_run::ReentryGuard::Step step(guard);
        step.value() = plain_run::StoredError{"the splits were never set"};
    }
    EXPECT_EQ(plain_run::run_table_step(guard, true).error().text, "the splits were never set");
}

TEST(RunTableStep, DecodesEachEntryOfTheGuardedTable) {
    plain_run::GuardedRanking raw{};
    auto put = [&](std::size_t at, std::uint32_t v) { std::memcpy(raw.data() + at, &v, 4); };
    raw[0] = 1;  // entry 0 names its first value at byte 4
    put(4, 0x12345678);
    put(12, 10);
    put(16, 20);
    raw[84] = 0;  // entry 1: byte 1 times 32 plus 0x755784
    raw[85] = 3;
    put(84 + 12, 0xFFFFFFFF);
    put(84 + 16, 1);
    plain_run::ReentryGuard guard("absent");
    {
        plain_run::ReentryGuard::Step step(guard);
        step.value() = raw;
    }
    const auto table = plain_run::run_table_step(guard, true).value();
    EXPECT_EQ(table[0], (RankingEntry{0x12345678, 10, 20}));
    EXPECT_EQ(table[1], (RankingEntry{3 * 32 + 0x755784, 0xFFFFFFFF, 1}));
    EXPECT_EQ(table[2], (RankingEntry{0x755784, 0, 0}));
}

TEST(RunTableStep, RefusesItsOwnThreadAndMakesOthersWait) {
    plain_run::ReentryGuard guard("absent");
    std::future<Result<plain_run::RankingTable>> other;
    {
        plain_run::ReentryGuard::Step step(guard);
        step.value() = plain_run::GuardedRanking{};
        // Inside its own step: refused at once, without waiting for the lock.
        auto again = plain_run::run_table_step(guard, true);
        ASSERT_FALSE(again.ok());
        EXPECT_EQ(again.error().text, "a table reached again inside its own step");

        other = std::async(std::launch::async, [&] { return plain_run::run_table_step(guard, true); });
        EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    }
    auto waited = other.get();
    ASSERT_TRUE(waited.ok());
    EXPECT_EQ(waited.value()[0].first, 0x755784u);
    EXPECT_FALSE(guard.held_by_this_thread());
}

}  // namespace
}  // namespace zelk
