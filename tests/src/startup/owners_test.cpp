// The owners as built: their order and the built-in tables' shapes, the slots, the borrow flags.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "audio/sample_table.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

// Builds the owners once, then checks their first values against fixed numbers. The first call of
// built() runs build_owners and later calls return the same object, so the tests that use it share
// state within one process: a value changed by one of them would be seen by those that run after
// it. Records are read as raw bytes at fixed offsets, so a moved field shows up as a wrong value.
// The path texts and the borrow flags are tested on objects of their own.
Owners& built() {
    static Owners& owners = build_owners();
    return owners;
}

TEST(Owners, AllThirteenAreBuiltWithTheirFirstValues) {
    Owners& owners = built();
    // An assertion that stops the test, because the lines below go through these pointers.
    ASSERT_TRUE(owners.session && owners.system && owners.scene && owners.sounds && owners.audio &&
                owners.text_entry && owners.network && owners.picture && owners.screens && owners.players &&
                owners.install_vars && owners.saves && owners.language);
    // Slot 0 starts with -957 where slot 1 starts with 0, so the recorder slots cannot all be
    // filled alike.
    EXPECT_EQ(owners.scene->recorders.slots[0].states.values[63], -957);
    EXPECT_EQ(owners.scene->recorders.slots[0].states.texture, -957);
    EXPECT_EQ(owners.scene->recorders.slots[1].states.values[0], 0);
    EXPECT_EQ(owners.scene->recorders.slots[1].states.marks[0], -1);
    const std::uint32_t views[] = {0, 1, 2, 3, 4, 0, 0, 0};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(owners.scene->views[n].view, views[n]);
    EXPECT_EQ(owners.players->players[1].value.u8(28), 79u);  // the first key code
    EXPECT_EQ(owners.players->players[2].value.u8(39), 40u);
    EXPECT_EQ(owners.players->players[2].value.u32(24), 3u);  // the name slot
    // The first word of a driver record is its own index, up to 179; the word where record 180
    // would start is -1 and ends the list.
    EXPECT_EQ(owners.players->drivers.value.u32(179 * driver_record_size), 179u);
    EXPECT_EQ(owners.players->drivers.value.i32(180 * driver_record_size), -1);
    // The low part of a handle is its index: 0x21 is 33.
    EXPECT_EQ(owners.players->handles[33], 0xCA000021u);
    EXPECT_EQ(owners.text_entry->rows[0], "1234567890-=");
    EXPECT_EQ(owners.sounds->cars[1].car_word, 1);
    EXPECT_EQ(owners.sounds->cars[5].car_word, -5);
    EXPECT_EQ(owners.system->window.quit.load(), 0u);
    EXPECT_EQ(owners.language->image_heap_kb, 1024u);
    EXPECT_EQ(owners.language->base_letters.read()->at(0xC9), std::uint8_t{'e'});
    EXPECT_EQ(owners.system->scratch.copy().size(), 65536u);
}

// The fixed values of the driver and menu records, read back word by word from the built owners.
TEST(Owners, DriverAndMenuRecordsHoldTheirFixedValues) {
    Owners& owners = built();
    struct Word {
        std::size_t offset;
        std::int32_t value;
    };
    // With the two loops below, the words from offset 44 to 144 are covered without a gap: 100 at
    // 44 to 88, -1 at 92 to 112, 0 at 116, -1 at 120 to 140 and 0 at 144.
    std::vector<Word> driver = {{4, 1}, {36, 1}, {116, 0}, {144, 0}};
    for (std::size_t w = 0; w < 12; ++w) driver.push_back({44 + 4 * w, 100});
    for (std::size_t w = 0; w < 6; ++w) {
        driver.push_back({92 + 4 * w, -1});
        driver.push_back({120 + 4 * w, -1});
    }
    const auto& drivers = owners.players->drivers.value;
    // Both ends of the table, the second record and one from the middle stand for the 180 records.
    for (const std::size_t d : {std::size_t{0}, std::size_t{1}, std::size_t{90}, std::size_t{179}}) {
        EXPECT_EQ(drivers.u32(d * driver_record_size), d);
        for (const Word& word : driver)
            EXPECT_EQ(drivers.i32(d * driver_record_size + word.offset), word.value)
                << "driver " << d << " at " << word.offset;
    }

    EXPECT_STREQ(owners.language->name_text.data(), "name000");
}

TEST(Owners, SlotsAreTheGameThreadsOnly) {
    Owners& owners = built();
    owners::fill_slots(owners);
    EXPECT_EQ(owners::slots().owners, &owners);
    EXPECT_EQ(owners::slots().recorder, &owners.scene->recorders.slots[0]);
    const owners::Slots* other = nullptr;
    // The join comes first so that the pointer is set before it is compared. Only the address is
    // used afterwards, since a thread's own storage ends with the thread.
    std::thread([&] { other = &owners::slots(); }).join();
    // The other thread's slots were its own, and null.
    EXPECT_NE(other, &owners::slots());
}

TEST(Owners, SamplesTakeTheirSoundRecords) {
    // The pairs sit at the edges of the sample ranges. Sample 668 gives 668 - 461 = 207, and 1085
    // and 1274 both lie 848 above their record. From 669 to 1084 a plain offset would end at 415,
    // not 207.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0},   {460, 460},  {461, 0},    {668, 207},
                                                         {669, 0}, {1084, 207}, {1085, 237}, {1274, 426}};
    for (auto [sample, record] : cases) EXPECT_EQ(audio::record_of_sample(sample), record) << sample;
    const AudioOwner& audio = *built().audio;
    EXPECT_EQ(audio.name_keys[1085].load(), 3514u);  // the male co-driver's first count
    const std::string first(reinterpret_cast<const char*>(audio.names_store.data()));
    EXPECT_EQ(first, "files\\d\\snd\\misc\\move.wav");
}

TEST(Owners, PathTextsSitAtTheirPlacesEachWithItsZero) {
    const auto table = owners::build_path_texts();
    auto text_at = [&](std::size_t at) {
        // Reads up to the first zero, so a text without its zero would run on into the next one.
        return std::string(reinterpret_cast<const char*>(table.data() + at));
    };
    EXPECT_EQ(text_at(0), "files\\s\\data\\titledem.pcx");
    EXPECT_EQ(text_at(206), "files\\r\\errorxx");
    EXPECT_EQ(text_at(444), "files\\b\\tx1825.pcx");
    EXPECT_EQ(table[25], 0);
    // The text at 444 has 18 characters, so its last is at 461 and its zero at 462; the byte after
    // that is zero too.
    EXPECT_EQ(table[463], 0);
    EXPECT_NE(table[461], 0);
    EXPECT_EQ(table[462], 0);
}

TEST(Owners, AbsentSavesTablesAreNamed) {
    EXPECT_EQ(owners::missing_table_text(0), "no standings summary");
    EXPECT_EQ(owners::missing_table_text(6), "no championship history");
    EXPECT_EQ(owners::missing_table_text(8), "no time trial times table");
    saves::BestTimesStore& store = *built().saves->best_times_store;
    // This holds only while no earlier test in the process has filled a table of the shared store.
    for (std::size_t n = 0; n < saves::table_count; ++n) {
        EXPECT_FALSE(store.table(n).exists());
        EXPECT_EQ(store.table(n).absence(), owners::missing_table_text(n));
    }
    // A rally list's rows start with the time 131,000 in both columns and no checkpoint times.
    saves::RallyList list = saves::rally_list_image(store, 5);
    // Rows are 156 bytes long, so row 19 starts at 2964 and its first time is at 2984. The list is
    // filled although the store's tables are absent.
    EXPECT_EQ(list.u32(19 * 156 + 20), 131000u);
    EXPECT_EQ(list.u32(19 * 156 + 24), 131000u);
    EXPECT_EQ(list.u32(19 * 156 + 28), 99u);
    EXPECT_EQ(list.i32(19 * 156 + 92), -1);
}

TEST(OwnerAccess, ReadersShareAndConflictsStopWithTheFlagGivenBack) {
    Flagged<int> field;
    field.value = 7;
    system::owner::read(field, [&](const int&) {
        EXPECT_EQ(field.flag, 1);
        // The flag counts readers: the nested read makes it 2, and 7 + 2 is 9.
        system::owner::read(field, [&](const int& v) { EXPECT_EQ(v + static_cast<int>(field.flag), 9); });
        EXPECT_THROW(system::owner::write(field, [](int&) {}), Panic);
    });
    // The refused write must leave the count alone, or the flag would not return to 0 here.
    EXPECT_EQ(field.flag, 0);
    try {
        // The panic from the inner read passes out through the write, which has to give its flag
        // back on that path as well.
        system::owner::write(field, [&](int&) { system::owner::read(field, [](const int&) {}); });
        FAIL();
    } catch (const Panic& fault) {
        EXPECT_NE(std::string(fault.what()).find("already mutably borrowed"), std::string::npos);
    }
    EXPECT_EQ(field.flag, 0);
}

}  // namespace
}  // namespace zelk
