// The accessor families of the race's settings tables, read back through the descriptors.
#include "race/settings/race_accessors.hpp"

#include <gtest/gtest.h>

#include "zelk/base/memory/session.hpp"

namespace zelk::race::settings_copy {
namespace {

namespace rs = race::settings_cell;

// The tests write through a descriptor and read the cell directly, or the other way round, so a
// descriptor that pointed at the wrong place could not hide by agreeing with itself.
class RaceAccessors : public ::testing::Test {
  protected:
    std::unique_ptr<Session> owned = session::build_session();
    Session& session = *owned;
};

TEST_F(RaceAccessors, RaceWordsReachTheirPlacesInTheSharedRecord) {
    struct Case {
        RaceWord word;
        std::size_t place;
    };
    // The numbered words count from one: word 3 lies 8 bytes into the race words and word 5 lies
    // 16 bytes in, four bytes for a step.
    const Case cases[] = {{RaceWord::Direction, rs::direction}, {RaceWord::GameMode, rs::game_mode},
                          {RaceWord::Player1Slot, rs::player_slots},   {RaceWord::Player1Gearbox, rs::gearboxes},
                          {RaceWord::Mipmapping, rs::mipmapping},      {RaceWord::RaceWord3, rs::race_words + 8},
                          {RaceWord::RaceWord5, rs::race_words + 16},  {RaceWord::Rally, rs::rally},
                          {RaceWord::Stage, rs::stage}};
    std::uint32_t value = 0x1000;
    for (const Case& c : cases) {
        // The value grows before each write, from 0x1001 for the first case, so nothing left by an
        // earlier case can pass for the current one.
        set_field(race_word(c.word), session, ++value);
        EXPECT_EQ(session.race.settings.read()->u32(c.place), value) << c.place;
        EXPECT_EQ(get_field(race_word(c.word), session), value) << c.place;
    }
    // The neighbours of a word are left alone.
    EXPECT_EQ(session.race.settings.read()->u32(rs::race_words + 12), 0u);
}

// The two counts live in the view cell, not in the settings record where the other race words are.
TEST_F(RaceAccessors, TheCountsAreTheViewCellsAndTheCreditsByteStoresOne) {
    set_field(race_word(RaceWord::CarCount), session, 3);
    set_field(race_word(RaceWord::PlayerCount), session, 2);
    EXPECT_EQ(session.race.view.read()->u32(view_cell::car_count), 3u);
    EXPECT_EQ(session.race.view.read()->u32(view_cell::players), 2u);
    // The cell is changed behind the descriptor's back; reading 5 shows that the accessor keeps no
    // copy of its own.
    session.race.view.write()->set_u32(view_cell::car_count, 5);
    EXPECT_EQ(get_field(race_word(RaceWord::CarCount), session), 5u);

    // The marker in the next byte shows the width of the store: setting 5 puts a 1 in the credits
    // byte and leaves 0xAA beside it.
    session.race.settings.write()->set_u8(rs::credits_byte + 1, 0xAA);
    set_field(race_word(RaceWord::CreditsByte), session, 5);
    EXPECT_EQ(session.race.settings.read()->u8(rs::credits_byte), 1);
    EXPECT_EQ(session.race.settings.read()->u8(rs::credits_byte + 1), 0xAA);
}

TEST_F(RaceAccessors, OptionSwitchesAndCarZeroWords) {
    const std::pair<OptionSwitch, std::size_t> switches[] = {{OptionSwitch::LensFlare, state_cell::lens_flare},
                                                             {OptionSwitch::Reflections, state_cell::reflections},
                                                             {OptionSwitch::CarShadows, state_cell::car_shadow},
                                                             {OptionSwitch::Headlights, state_cell::headlights}};
    for (auto [which, place] : switches) {
        set_field(option_switch(which), session, 1);
        EXPECT_EQ(session.race.state.read()->u32(place), 1u) << place;
        // Clearing the word directly after setting it through the switch makes the read that
        // follows prove it looks at this same place.
        session.race.state.write()->set_u32(place, 0);
        EXPECT_EQ(get_field(option_switch(which), session), 0u) << place;
    }
    // The argument is a byte offset into the first car's block, so it matches the plain offset
    // read below.
    set_field(car0_word(2060), session, 7);
    EXPECT_EQ(session::car_blocks_mut(session)->u32(2060), 7u);
}

}  // namespace
}  // namespace zelk::race::settings_copy
