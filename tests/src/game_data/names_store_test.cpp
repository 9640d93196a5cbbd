/*
 * Checks how positions in the name store map to its separate parts, and that a write or lookup
 * outside them is refused. Text that does not fit gives an error and a report, while a bad
 * position or entry number panics.
 */
#include "game_data/names_store.hpp"

#include <gtest/gtest.h>

#include "game_data_fixture.hpp"

namespace zelk {
namespace {

using NamesStore = test::GameDataTest;

// The names part is 128 bytes, four names of 32. A write at 96 ends exactly at 128 and fits, and
// one at 97 would end at 129.
TEST_F(NamesStore, WritesStayInsideTheNamesPart) {
    NameStore& names = owners->players->names;
    EXPECT_TRUE(names_store::write_names(names, 96, std::string(32, 'x'), "a player's name").ok());
    EXPECT_EQ(names_store::name_entry(names, 3).text(0), std::string(32, 'x'));

    auto refused = names_store::write_names(names, 97, std::string(32, 'y'), "a player's name");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "past the end of a buffer");
    EXPECT_EQ(reports.last(), "names: a player's name: 32 bytes at 97 of a 128-byte buffer");
    EXPECT_EQ(names_store::names_byte(names, 97), 'x');  // nothing written
    // SIZE_MAX plus 2 wraps round to 1, so a check that only compared that sum with 128 would let
    // this write through.
    EXPECT_FALSE(names_store::write_names(names, SIZE_MAX, std::string(2, 'z'), "a wrapping name").ok());
}

TEST_F(NamesStore, PositionsReachTheirParts) {
    NameStore& names = owners->players->names;
    // The marks sit at the edges of the parts: names from 0, second from 128, edited from 256 and
    // last from 288 to 319.
    const std::pair<std::size_t, std::uint8_t> marks[] = {{0, 1}, {127, 2}, {128, 3}, {256, 4}, {287, 5}, {288, 6}, {319, 7}};
    for (auto [position, value] : marks) names_store::set_byte(names, position, value);
    for (auto [position, value] : marks) EXPECT_EQ(names_store::byte_at(names, position), value) << position;
    EXPECT_EQ(names.edited.value.u8(0), 4u);
    EXPECT_EQ(names.last.value.u8(0), 6u);
    EXPECT_EQ(names.second.value.u8(0), 3u);
    EXPECT_EQ(names_store::edited_byte(names, 31), 5u);
    EXPECT_THROW(names_store::byte_at(names, 320), Panic);
    EXPECT_THROW(names_store::name_entry(names, 4), Panic);

    // A reader of one part does not block a writer of another.
    system::owner::read(names.names, [&](const Image<128>&) {
        names_store::set_edited_byte(names, 0, 9);
        // Position 5 lies in the part being read, so this write panics.
        EXPECT_THROW(names_store::set_byte(names, 5, 1), Panic);
    });
}

}  // namespace
}  // namespace zelk
