// A player's record as the game's memory holds it: the name slot as the name's address, and one
// word read at any position.
#include "zelk/core/menu/player.hpp"

#include <gtest/gtest.h>

namespace zelk::menu::player {
namespace {

// Neighbouring bytes differ by 3, wrapping at 256, so a word read one position off does not match.
Image<record_size> numbered_record() {
    Image<record_size> record;
    for (std::size_t i = 0; i < record_size; ++i) record.set_u8(i, static_cast<std::uint8_t>(i * 3 + 1));
    return record;
}

TEST(PlayerRecordView, TheNameSlotBecomesTheAddressOfItsName) {
    struct Case {
        std::uint32_t slot, address;
    };
    // Slot 1 stands at 0x755784 and each further slot 0x20 higher, so slot 4 is 0x755784 + 3 x
    // 0x20 = 0x7557E4. Slots 0 and 5 and the all-ones word name no slot and become address 0.
    for (const Case c : {Case{1, 0x755784}, Case{2, 0x7557A4}, Case{4, 0x7557E4}, Case{0, 0}, Case{5, 0},
                         Case{0xFFFFFFFFu, 0}}) {
        Image<record_size> record = numbered_record();
        record.set_u32(name_slot_at, c.slot);
        const PlayerBytes game = player_record_for_game(record);
        std::uint32_t word = 0;
        std::memcpy(&word, game.data() + name_slot_at, 4);
        EXPECT_EQ(word, c.address) << c.slot;
        // Every other byte is the record's own.
        PlayerBytes copy = copy_player_record(record);
        std::memcpy(copy.data() + name_slot_at, &c.address, 4);
        EXPECT_EQ(game, copy) << c.slot;
    }
}

TEST(PlayerRecordView, AWordIsReadAtAnyPositionInsideTheRecord) {
    const Image<record_size> record = numbered_record();
    const auto bytes = copy_player_record(record);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), record.all().begin()));
    // Puts the word together low byte first, independent of the machine's own order. The position
    // may be at most record_size - 4, since four bytes are read.
    const auto expect = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 | std::uint32_t{bytes[at + 2]} << 16 |
               std::uint32_t{bytes[at + 3]} << 24;
    };
    EXPECT_EQ(player_word(record, 648), expect(648));
    // Position 1 is not a multiple of four, so the word cannot be read through an aligned pointer.
    EXPECT_EQ(player_word(record, 1), expect(1));
    EXPECT_EQ(player_word(record, 0), expect(0));
}

}  // namespace
}  // namespace zelk::menu::player
