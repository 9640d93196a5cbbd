/*
 * Hands rally times to a reader callback, grouped by list and block, and checks what the callback
 * receives. The fixture's hand method plays the reader: it records the list, block and times of
 * each call along with the decoded name references, and can fail at a chosen call. The calls run
 * through both blocks of list 0 and then both of list 1, even where a block has no times.
 */
#include "saves/rally_time.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zelk::saves::entries {
namespace {

// A row image whose time (offset 20) names it and whose player-name word is the given one.
std::vector<std::uint8_t> row_image(std::uint32_t time, std::uint32_t name_word, std::size_t size = 156) {
    std::vector<std::uint8_t> row(size, 0);
    std::memcpy(row.data() + 20, &time, 4);
    std::memcpy(row.data() + 12, &name_word, 4);
    return row;
}

struct Call {
    std::size_t list, block;
    std::vector<std::uint32_t> times;
};

class RallyTimes : public ::testing::Test {
  protected:
    std::optional<CodeFailure> hand(std::span<const RallyTime> times) {
        // Each image is 3120 bytes, room for twenty rows of 156 bytes.
        std::vector<std::span<std::uint8_t>> spans{images[0], images[1]};
        return rally_time(spans, times, [this](std::span<std::uint8_t> image, std::size_t row_size, std::size_t block,
                                               std::span<const TypedRow> rows, const RowsDescription& d)
                                            -> std::optional<CodeFailure> {
            EXPECT_EQ(row_size, 156u);
            EXPECT_EQ(d.fields, rankings::event_fields);
            EXPECT_EQ(d.flags, (std::array<std::uint8_t, 4>{1, 0, 1, 1}));
            // The callback is not told the list's number, so it is found by comparing the image's
            // address with the first one.
            Call call{image.data() == images[0].data() ? 0u : 1u, block, {}};
            for (const TypedRow& row : rows) {
                std::uint32_t time = 0;
                std::memcpy(&time, row.carried.data() + 20, 4);
                call.times.push_back(time);
                refs.push_back(row.ref);
            }
            calls.push_back(call);
            // fail_at counts calls from 1. The call is recorded before it fails, so it is included
            // in calls.
            if (fail_at && calls.size() == *fail_at) return CodeFailure{9, "the reader's own"};
            return std::nullopt;
        });
    }

    std::array<std::vector<std::uint8_t>, 2> images{std::vector<std::uint8_t>(3120), std::vector<std::uint8_t>(3120)};
    std::vector<Call> calls;
    std::vector<PlayerNameRef> refs;
    std::optional<std::size_t> fail_at;
};

TEST_F(RallyTimes, EachBlockOfEachListGetsItsOwnTimesInOrder) {
    const auto a = row_image(1, names_address + 64), b = row_image(2, 0), c = row_image(3, 7), d = row_image(4, 0);
    // Each time names its list, then its block. Out of order on purpose: the calls sort them by
    // list and block, while b and c, which share a block, keep their given order.
    const RallyTime times[] = {{a, 0, 1}, {b, 1, 0}, {c, 1, 0}, {d, 0, 0}};
    EXPECT_FALSE(hand(times).has_value());
    ASSERT_EQ(calls.size(), 4u);
    const std::vector<std::pair<std::size_t, std::size_t>> order{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const std::vector<std::vector<std::uint32_t>> rows{{4}, {1}, {2, 3}, {}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(calls[k].list, order[k].first);
        EXPECT_EQ(calls[k].block, order[k].second);
        EXPECT_EQ(calls[k].times, rows[k]);
    }
    // The name word decoded: entry 2's address names the entry; other words stay raw.
    EXPECT_EQ(refs[1], (PlayerNameRef{0, 2, names_address + 64}));
    EXPECT_EQ(refs[2], (PlayerNameRef{1, 0, 0}));
}

TEST_F(RallyTimes, ATimeOfNoListOrBlockFailsAfterTheValidRowsWereHandedOver) {
    const auto good = row_image(5, 0);
    // Lists and blocks are both numbered 0 and 1 here, so 2 is the first number out of range for
    // either.
    for (const RallyTime bad : {RallyTime{good, 2, 0}, RallyTime{good, 0, 2}}) {
        calls.clear();
        const RallyTime times[] = {{good, 1, 1}, bad};
        EXPECT_EQ(hand(times), (CodeFailure{5, "a rally time of a rally or list there is not"}));
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[3].times, std::vector<std::uint32_t>{5});
    }
}

TEST_F(RallyTimes, AReadersFailureEndsTheHandingOver) {
    fail_at = 2;
    // Even without times there would be four calls; the failure in the second stops the other two
    // and is returned unchanged.
    EXPECT_EQ(hand({}), (CodeFailure{9, "the reader's own"}));
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace zelk::saves::entries
