// The player settings actions on the current player's record, and the cheats store's bits and
// time codes over the owners.
#include "game_data/player_settings.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "game_data/cheats_store.hpp"
#include "zelk/test/game_log.hpp"
#include "game_data/option_switches.hpp"
#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk {
namespace {

using player_settings::Action;
using player_settings::Setting;

// Each test works on owners built afresh, so that none sees what another left in them.
Owners* test_owners = nullptr;

Owners& owners() { return *test_owners; }

class FreshOwners : public ::testing::Test {
  protected:
    FreshOwners() : own_(std::make_unique<Owners>(owners::construct_owners())) { test_owners = own_.get(); }
    ~FreshOwners() override { test_owners = nullptr; }

  private:
    std::unique_ptr<Owners> own_;
};
using PlayerSettings = FreshOwners;
using CheatsStore = FreshOwners;
using OptionSwitches = FreshOwners;

void set_current(std::uint32_t player) {
    system::owner::write(owners().screens->events, [&](EventStore& e) { e.current_player = player; });
}

TEST_F(PlayerSettings, OneFieldStepsAsItsRuleSays) {
    struct Case {
        Action action;
        Setting setting;
        bool up;
        std::size_t field;
        std::uint32_t before, after;
    } cases[] = {
        {Action::StepSetting, Setting::RaceNumber, true, player_field::race_number, 90, 1},
        {Action::StepSetting, Setting::RaceNumber, true, player_field::race_number, 89, 90},
        {Action::StepSetting, Setting::RaceNumber, false, player_field::race_number, 1, 90},
        {Action::StepSetting, Setting::RaceNumber, false, player_field::race_number, 0, 90},
        {Action::StepSetting, Setting::Nationality, true, player_field::nationality, 39, 0},
        {Action::StepSetting, Setting::Nationality, false, player_field::nationality, 0, 39},
        {Action::StepSetting, Setting::View, true, player_field::view, 6, 0},
        {Action::StepSetting, Setting::SecondView, false, player_field::second_view, 0, 4},
        {Action::StepSetting, Setting::Sensitivity, true, player_field::controller_sensitivity, 100, 100},
        {Action::RaiseStrength, Setting::Nationality, true, 0x48, 95, 105},
        {Action::RaiseStrength, Setting::Nationality, true, 0x48, 100, 100},
        {Action::LowerStrength, Setting::Nationality, true, 0x48, 0, 0},
        {Action::LowerStrength, Setting::Nationality, true, 0x48, 30, 20},
        {Action::LowerSensitivity, Setting::Nationality, true, player_field::controller_sensitivity, 1, 0},
        {Action::LowerSensitivity, Setting::Nationality, true, player_field::controller_sensitivity, 0, 0},
        {Action::RaiseSensitivity, Setting::Nationality, true, player_field::controller_sensitivity, 7, 8},
        {Action::Toggle, Setting::MetricUnits, false, player_field::metric_units, 2, 3},
        {Action::Toggle, Setting::PaceNotes, true, 0x174, 1, 0},
        {Action::StepSetting, Setting::MapArea, false, 0x158, 0, 1},
        {Action::FlipCodriver, Setting::Nationality, true, 0x154, 0x101, 0x100},
    };
    set_current(2);
    for (const Case& c : cases) {
        PlayerRecord record = players_store::record(owners(), 2);
        record.set_u32(c.field, c.before);
        record.set_u32(player_field::time, 777);  // a neighbour that must stay
        players_store::set_record(owners(), 2, record);
        ASSERT_TRUE(player_settings::act(owners(), c.action, c.setting, c.up));
        const PlayerRecord after = players_store::record(owners(), 2);
        EXPECT_EQ(after.u32(c.field), c.after) << static_cast<int>(c.action) << "/" << static_cast<int>(c.setting)
                                               << " from " << c.before;
        EXPECT_EQ(after.u32(player_field::time), 777u);
    }

    set_current(4);
    EXPECT_EQ(player_settings::act(owners(), Action::Toggle, Setting::View).error(),
              Error::bad_input("no current player"));
    EXPECT_EQ(player_settings::act(owners(), Action::RaiseStrength).error(),
              Error::bad_input("no current player (or one past the four)"));
}

TEST_F(CheatsStore, BitsAndTimeCodesOfTheCurrentPlayer) {
    cheats::CharTable table;
    for (std::size_t b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b);
    std::vector<std::uint8_t> list{'F', 'A', 'S', 'T', 0, 13, 'L', 'O', 'O', 'P', 0, 1, 0};
    list.resize(cheats::cheat_list_size, 0);

    // The damages patch word, when set, marks every time: clean first.
    GuardedSlot<fields::SteeringShare> steering;
    fields::SettingsContext context{*owners().session, steering};
    fields::set_setting(*fields::find_setting("patchdamages"), context, 0);
    set_current(0);
    PlayerRecord record = players_store::record(owners(), 0);
    record.set_u32(player_field::time, 61'234);
    record.set_u32(player_field::car_number, 5);
    players_store::set_record(owners(), 0, record);
    const auto clean = cheats_store::time_code(owners(), 3);
    ASSERT_TRUE(clean.ok());
    EXPECT_EQ(*clean, cheats::time_code({61'234, 5, 0, 3}, cheats::default_time_code_key));

    EXPECT_EQ(cheats_store::loop_mode_value(owners(), 0), 1u);
    EXPECT_EQ(*cheats_store::enter_cheat(owners(), list, "FAS", table), false);
    EXPECT_EQ(cheats_store::cheat_bits(owners()), 0u);
    EXPECT_EQ(*cheats_store::enter_cheat(owners(), list, "LOOP", table), true);
    EXPECT_EQ(cheats_store::loop_mode_value(owners(), 0), 5u);
    ASSERT_TRUE(*cheats_store::enter_cheat(owners(), list, "FAST", table));
    EXPECT_EQ(cheats_store::cheat_bits(owners()), (1u << 13) | 2u);
    // With bit 13 on, the time is marked: the code differs from the clean one.
    const auto marked = cheats_store::time_code(owners(), 3);
    EXPECT_EQ(*marked, cheats::time_code({0u - 61'234, 5, 0, 3}, cheats::default_time_code_key));

    fields::set_setting(*fields::find_setting("patchdamages"), context, 100);
    EXPECT_EQ(*cheats_store::time_code(owners(), 3), *marked);  // bit 13 marks it already

    set_current(7);
    EXPECT_EQ(cheats_store::time_code(owners(), 3).error(), Error::bad_input("a current player past 3 or missing"));
}

// A menu item sets the low 32 bits of the replay owner's time-code key: the high word stays, every code changes with
// it, and the same time under the same key gives the same code again.
TEST_F(CheatsStore, TheTimeCodeKeysLowWordIsSettable) {
    set_current(0);
    PlayerRecord record = players_store::record(owners(), 0);
    record.set_u32(player_field::time, 45'000);
    players_store::set_record(owners(), 0, record);
    const std::uint64_t first = race::owner_replay::time_code_key(*owners().session);
    const auto before = cheats_store::time_code(owners(), 2);
    ASSERT_TRUE(before.ok());
    EXPECT_EQ(first, cheats::default_time_code_key);

    race::owner_replay::set_time_code_key_low(*owners().session, 0x0BADF00Du);
    EXPECT_EQ(race::owner_replay::time_code_key(*owners().session), (first & 0xFFFFFFFF'00000000ull) | 0x0BADF00Du);
    const auto after = cheats_store::time_code(owners(), 2);
    EXPECT_NE(*after, *before);
    EXPECT_EQ(*after, *cheats_store::time_code(owners(), 2, race::owner_replay::time_code_key(*owners().session)));

    race::owner_replay::set_time_code_key_low(*owners().session, static_cast<std::uint32_t>(first));
    EXPECT_EQ(*cheats_store::time_code(owners(), 2), *before);
}

// A matched car cheat brings its car at once and spends its bit; a lasting one stays on and the
// switch cheats turn the cheat switch on, each bit that was on told in the game log. When the car
// lists refuse, the typed cheat's bit is left on.
TEST_F(CheatsStore, AMatchedCheatIsAppliedAtOnce) {
    namespace car_lists = saves::car_lists;
    const test::GameLog log;
    Owners& fresh = owners();
    cheats::CharTable table;
    for (std::size_t b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b);
    std::vector<std::uint8_t> list{'C', 'O', 'W', 0, 4, 'F', 'L', 'I', 'P', 0, 18, 0};
    list.resize(cheats::cheat_list_size, 0);
    int sounds = 0;
    const auto sound = [&sounds] { ++sounds; };

    ASSERT_TRUE(*cheats_store::enter_cheat(fresh, list, "COW", table, sound));
    EXPECT_EQ(cheats_store::cheat_bits(fresh), 0u);
    EXPECT_EQ(*car_lists::read_list(*fresh.players->car_lists, car_lists::kept_list, 40),
              (car_lists::Entries{car_lists::handle_base + 28}));
    ASSERT_TRUE(*cheats_store::enter_cheat(fresh, list, "FLIP", table, sound));
    EXPECT_EQ(cheats_store::cheat_bits(fresh), 1u << 18);
    EXPECT_EQ(race::owner_shared::cheat_switch(*fresh.session), 1u);
    EXPECT_EQ(sounds, 2);

    {
        auto kept = fresh.players->car_lists->store_lists[car_lists::kept_list].write();
        std::fill(kept->begin(), kept->end(), car_lists::handle_base + 1);  // no end mark
    }
    const auto refused = cheats_store::enter_cheat(fresh, list, "COW", table, sound);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "a list of cars without its end");
    EXPECT_EQ(cheats_store::cheat_bits(fresh), (1u << 18) | (1u << 4));

    EXPECT_EQ(log.text(), "Cheat 5 (Cow)\r\nCheat 19 (Reverse Sim Tracks)\r\n");
}

// The shown-car index kept aside comes back with the carousel's turn offset at 0, whatever the
// other carousel left; the start word and the pending flag keep what was set.
TEST_F(CheatsStore, TheKeptShownCarAndTheStoresWords) {
    Owners& fresh = owners();
    const auto shown = [&fresh] {
        return system::owner::read(fresh.screens->events,
                                   [](const EventStore& e) { return std::pair{e.shown_car, e.carousel.turn_offset}; });
    };
    const auto show = [&fresh](std::uint32_t car, std::int32_t offset) {
        system::owner::write(fresh.screens->events, [&](EventStore& e) {
            e.shown_car = car;
            e.carousel.turn_offset = offset;
        });
    };
    show(7, 0);
    cheats_store::keep_shown_car(fresh);
    show(2, -1);
    cheats_store::restore_shown_car(fresh);
    EXPECT_EQ(shown(), (std::pair<std::uint32_t, std::int32_t>{7, 0}));
    show(3, -1);
    cheats_store::restore_shown_car(fresh);  // the kept index stays kept
    EXPECT_EQ(shown(), (std::pair<std::uint32_t, std::int32_t>{7, 0}));

    cheats_store::set_start_word(fresh, 12);
    cheats_store::set_pending(fresh, true);
    EXPECT_EQ(cheats_store::start_word(fresh), 12u);
    EXPECT_TRUE(cheats_store::pending(fresh));
    cheats_store::set_pending(fresh, false);
    EXPECT_FALSE(cheats_store::pending(fresh));
    EXPECT_EQ(cheats_store::cheat_bits(fresh), 0u);  // the words are apart from the cheat bits
}

TEST_F(OptionSwitches, EachSwitchHasItsRule) {
    using player_settings::OptionSwitch;
    using player_settings::SwitchRule;
    EXPECT_EQ(player_settings::switch_rule(OptionSwitch::RaceMusicOn), SwitchRule::Flip);
    EXPECT_EQ(player_settings::switch_rule(OptionSwitch::Mipmapping), SwitchRule::FlipBoth);
    EXPECT_EQ(player_settings::switch_rule(OptionSwitch::ScreenModeCard), SwitchRule::FlipBothRebuild);
    EXPECT_EQ(player_settings::switch_rule(OptionSwitch::LensFlare), SwitchRule::FlipAndFollow);
    EXPECT_EQ(player_settings::switch_rule(OptionSwitch::Channels), SwitchRule::FlipAndApply);
    EXPECT_EQ(player_settings::switch_rule(OptionSwitch::SoundInBackground), SwitchRule::ProcessFlag);
}

}  // namespace
}  // namespace zelk
