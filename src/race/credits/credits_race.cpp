/*
 * Sets up and runs one race for the credits: old launch state is cleared, a track and a car are
 * drawn, a fixed settings list is applied, and the ordinary start-up, race loop and tidy-up
 * follow. The clock, screen height, tune and random word come in through Neighbours, and the
 * one-argument credits_race fills these from the live owners. The settings go in before the cars
 * are set up, and the scroll starts only after init_everything.
 */
#include "race/credits/credits_race.hpp"

#include <string>

#include "logfile/game_log.hpp"
#include "race/credits/credits_script.hpp"
#include "race/launch/arcade_cars.hpp"
#include "race/launch/headings.hpp"
#include "race/settings/race_accessors.hpp"
#include "shell/window/game_clock.hpp"
#include "sound/requests.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/strings/format.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::credits {

namespace {

namespace bs = blocks_store;
namespace sc = settings_copy;

// The high word of n times the random word: an index below n.
std::uint32_t index_below(std::uint32_t n, std::uint32_t random) {
    // The upper half of the 64-bit product is below n for every random word: with n 36, 0x80000000
    // gives 18 and 0xFFFFFFFF gives 35.
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * random) >> 32);
}

}  // namespace

// Builds 22 fixed entries, 2 leading, 7 for the car and 13 trailing, then appends the repair list
// for car 0, whose length is decided in settings_copy.
std::vector<sc::SettingEntry> race_settings() {
    using sc::RaceWord;
    constexpr std::pair<RaceWord, std::uint32_t> leading[] = {{RaceWord::Direction, 0}, {RaceWord::GameMode, 3}};
    // Player 1's car: the spacing word, the state word, the gearing and the four set-up words.
    constexpr std::pair<std::size_t, std::uint32_t> car_words[] = {{2060, 1}, {1480, 8}, {52, 2},  {60, 128},
                                                                   {56, 128}, {44, 128}, {64, 128}};
    constexpr std::pair<RaceWord, std::uint32_t> trailing[] = {
        {RaceWord::Player1Slot, 3}, {RaceWord::Player1Gearbox, 1}, {RaceWord::Mipmapping, 0},
        {RaceWord::CarCount, 1},    {RaceWord::PlayerCount, 1},    {RaceWord::RaceWord1, 1},
        {RaceWord::RaceWord2, 1},   {RaceWord::RaceWord3, 1},      {RaceWord::RaceWord4, 0},
        {RaceWord::RaceWord5, 1},   {RaceWord::CreditsByte, 1},    {RaceWord::Rally, 0},
        {RaceWord::Stage, 0}};
    std::vector<sc::SettingEntry> list;
    for (auto [word, value] : leading) list.push_back({sc::race_word(word), value});
    for (auto [offset, value] : car_words) list.push_back({sc::car0_word(offset), value});
    for (auto [word, value] : trailing) list.push_back({sc::race_word(word), value});
    for (sc::SettingEntry& entry : sc::repair_list(0)) list.push_back(std::move(entry));
    return list;
}

// random is advanced in place, once for the course and then once for the car, so swapping the two
// draws would give another pair from the same starting word. The drawn numbers are only places in
// two tables of the blocks store; the codes found there are what is returned, track first.
std::pair<std::uint32_t, std::uint32_t> draw_course_and_car(Session& session, std::uint32_t& random) {
    auto store = bs::blocks_store_ref(session);
    const std::uint32_t course = index_below(bs::stage_count, math::next_random(random));
    const std::uint32_t track = store->u32(bs::word_at(bs::stage_codes_word + course));
    const std::uint32_t pick = index_below(bs::credit_car_count, math::next_random(random));
    const std::uint32_t car = store->u32(bs::word_at(bs::credit_cars_word + pick));
    return {track, car};
}

// The developer launches call this too and set their own special race afterwards, as the Ordinary
// stored here would replace a kind chosen earlier.
void clear_for_demonstration(Session& session) {
    *session.race.special_race.write() = SpecialRace::Ordinary;
    session.race.shared_byte_2 = 0;
    session.race.arcade_seed = arcade_seed;
    session.split_record.write()->set_u32(sections::split_record::mode_word, start_at_back);
    owner_shared::settings::write(session)->set_u8(settings_cell::extra_plates, 0);
}

// The functions hold owners by reference and random points into its session, so the result must
// not outlive owners.
Neighbours owners_neighbours(Owners& owners) {
    Neighbours n;
    n.now = [&owners] { return system::milliseconds(owners.system->clock); };
    n.screen_height = [&owners] { return static_cast<std::int32_t>(owners.system->window_record.screen.height); };
    n.start_tune = [&owners]() -> Status {
        // The tune is requested first and the wait second; if the first request fails, no wait is
        // requested.
        ZELK_TRY(sound::sound_request(owners, audio::tune(2, 0, 64, 2)));
        return sound::sound_request(owners, sound::request_of(sound::sync_and_wait));
    };
    n.random = &owners.session->race.random_state[0];
    return n;
}

}  // namespace zelk::race::credits

namespace zelk::race {

Status credits_race(LaunchContext& context, const credits::Neighbours& neighbours) {
    namespace bs = blocks_store;
    Session& session = *context.owners.session;
    logfile::write_program_line("race::credits_race: the demonstration starts");
    credits::clear_for_demonstration(session);

    std::uint32_t kept_random = 0;
    // Without a random word the draw runs on a local one that starts at 0 and is dropped at the
    // end, so the draw does not move the game's own random state.
    std::uint32_t& random = neighbours.random != nullptr ? *neighbours.random : kept_random;
    const auto [track, car] = credits::draw_course_and_car(session, random);
    {
        auto shared = owner_shared::settings::write(session);
        shared->set_u32(settings_cell::track, track);
        shared->set_u32(settings_cell::car_kind(0), car);
    }
    const auto settings = credits::race_settings();
    settings_copy::apply_settings(settings, session);

    ZELK_TRY(set_up_arcade_cars(session));
    ZELK_TRY(check_chosen_cars(session, context.ops.chosen));
    // The word reads 1 while init_everything and the race loop run, and goes back to 0 before the
    // tidy-up.
    bs::borrow_blocks_store_mut(session)->set_u32(bs::word_at(bs::credits_race_word), 1);
    logfile::write_line("INIT CREDITS - track", false, 1);
    logfile::write_line(strings::format::signed_number_text(static_cast<std::int32_t>(track), 0, 0), false, 1);
    logfile::write_line("car", false, 1);
    logfile::write_line(strings::format::signed_number_text(static_cast<std::int32_t>(car), 0, 0), true, 1);

    ZELK_TRY(init_everything(context));
    // The clock is read after init_everything because credits_script scrolls one pixel for each 18
    // ms since this time and would otherwise count the loading time as scroll. A missing function
    // gives 0.
    credits::start(session, neighbours.now ? neighbours.now() : 0,
                   neighbours.screen_height ? neighbours.screen_height() : 0);
    if (neighbours.start_tune) ZELK_TRY(neighbours.start_tune());
    owner_shared::settings::write(session)->set_u32(settings_cell::word_1512, 0);
    ZELK_TRY(run_op(context.ops.race_loop));

    bs::borrow_blocks_store_mut(session)->set_u32(bs::word_at(bs::credits_race_word), 0);
    return tidy_everything(context, false);
}

// The temporary Neighbours lives until the called race returns, so the references inside it hold
// for the whole run.
Status credits_race(LaunchContext& context) {
    return credits_race(context, credits::owners_neighbours(context.owners));
}

}  // namespace zelk::race
