/*
 * Runs drive steps on a hosted network race and checks the player messages that go out and come
 * in. A test puts messages in a player's inbox through receive or receive_bytes, sets the step
 * clocks, then calls drive::replay_check and reads the result from the car blocks, the program
 * lines or the bytes queued for player 1. Messages wait in the inbox until a step takes them, so
 * clocks and player counts have to be set before that call. Two tests need no race: they check the
 * word limits and the progress percentage as plain functions. Some log flags outlive a race, so a
 * few tests read or reset them first.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "drive/drive_step.hpp"
#include "drive/player_messages.hpp"
#include "net/dropped_message.hpp"
#include "net/inboxes.hpp"
#include "net/race_message.hpp"
#include "race_fixture.hpp"
#include "zelk/test/game_log.hpp"
#include "zelk/test/hosted_race.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk {
namespace {

namespace car = drive::car;

// A network race of two players on this machine's car 0, hosted here: what car 0 sends is
// queued for the second player.
struct NetworkRace : test::RaceFixture {
    // Three cars: this machine's car 0, the second player's car 1, and car 2, which the computer
    // car test needs.
    NetworkRace() : test::RaceFixture(3) {}
    // The tags of the player messages sent (the sequence byte, then the tag), in order.
    std::vector<std::string> player_tags() {
        std::vector<std::string> tags;
        // A first byte of 0x80 or more is a sequence byte. Computer car messages start with 0x62
        // and carry their tag two bytes later, so they are left out here.
        for (const auto& bytes : sent())
            if (bytes[0] >= 0x80) tags.emplace_back(bytes.begin() + 1, bytes.begin() + 5);
        return tags;
    }
    std::vector<net::Bytes> sent() { return session.sent_to(1); }
    // Stores a message (tag and words) from a player in its inbox.
    void receive(std::uint32_t player, std::string_view tag, const std::vector<std::uint32_t>& words) {
        net::Bytes message(tag.begin(), tag.end());
        for (const std::uint32_t word : words) dp_session_put_u32(message, word);
        receive_bytes(player, message);
    }
    // Takes the bytes as they are, so a test can store a message of the wrong length. One sequence
    // counter serves every sender, and it moves on before each store.
    void receive_bytes(std::uint32_t player, const net::Bytes& message) {
        sequence = net::next_sequence(sequence);
        net::with_inboxes(net, [&](net::Inboxes& inboxes) {
            // The assertion returns from the lambda only: a failed store marks the test as failed,
            // but the test still runs on.
            ASSERT_TRUE(net::inbox::store_received(inboxes[player], sequence, 0, message).ok());
        });
    }
    static void dp_session_put_u32(net::Bytes& out, std::uint32_t word) {
        // Low byte first, so 0x100 goes out as 00 01 00 00.
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(word >> shift));
    }
    // Built on the base class's net, which exists by then because bases are constructed before
    // members.
    test::HostedRace session{net, 2};
    std::uint8_t sequence = 0;
};

TEST(PlayerMessages, EachMessageGoesAtItsStepClocks) {
    for (auto [clock, tag] : {std::pair{0, "JGSM"}, {2, "PGSM"}, {1, "XGSM"}, {34, "PGSM"}, {257, "XGSM"}, {4, "JGSM"}}) {
        // A new race for each clock, so that the queue holds the messages of one step and the
        // comparison proves that exactly one went out.
        NetworkRace race;
        race.set_car_i32(0, car::step_clock, clock);
        race.set_car_i32(0, car::last_step_clock, clock - 1);
        ASSERT_TRUE(drive::replay_check(race.context).ok());
        EXPECT_EQ(race.player_tags(), std::vector<std::string>{tag}) << clock;
    }
}

TEST(PlayerMessages, ChecksOfReceivedWords) {
    struct Case {
        std::uint8_t check;
        std::uint32_t word;
        bool passes;
    };
    // Pairs on both sides of a limit. Check 1 takes 0xFFFFFFFF, which is -1 when signed, and ends
    // at 7; check 4 also reads its word as signed. In check 6, 999999995904 is the float nearest
    // to 1e12, so it stands for the limit itself.
    const Case cases[] = {
        {1, 0xFFFFFFFF, true},
        {1, 7, true},
        {1, 8, false},
        {2, std::bit_cast<std::uint32_t>(-2.0f), true},
        {2, std::bit_cast<std::uint32_t>(2.0001f), false},
        {2, 0x7FC00000, false},  // not a number
        {3, std::bit_cast<std::uint32_t>(1e7f), true},
        {4, 0xC0000000, true},
        {4, 0x80000000, false},
        {5, 5144, true},
        {5, 5145, false},
        {6, std::bit_cast<std::uint32_t>(999999995904.0f), true},
        {6, std::bit_cast<std::uint32_t>(1.1e12f), false},
    };
    for (const auto& c : cases) EXPECT_EQ(net::passes_check(c.check, c.word), c.passes) << int(c.check) << " " << c.word;
}

// The position fills words 0 to 2 and the other 37 stay 0, so a test can spoil one word and know
// that it alone causes the refusal.
std::vector<std::uint32_t> pgsm_words(std::array<std::int32_t, 3> position) {
    std::vector<std::uint32_t> words(40, 0);
    for (std::size_t i = 0; i < 3; ++i) words[i] = static_cast<std::uint32_t>(position[i]);
    return words;
}

TEST(PlayerMessages, AMessageWithValuesNoCarCouldHoldIsDroppedWhole) {
    NetworkRace race;
    test::ProgramLines lines;
    // The refusal is logged once per process, not per race. If an earlier test has already caused
    // it, this one must expect no line; otherwise the two bad messages give one line.
    const bool logged_before = drive::message_state().refused_values_logged;
    auto bad_gear = pgsm_words({1000, 0, 0});
    bad_gear[26] = 8;
    auto bad_checkpoint = pgsm_words({1000, 0, 0});
    bad_checkpoint[24] = 5145;
    race.receive(1, "PGSM", bad_gear);
    race.receive(1, "PGSM", bad_checkpoint);
    race.set_car_i32(0, car::step_clock, 5);
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    EXPECT_EQ(race.car_i32(1, car::position), 0);
    std::size_t refusals = 0;
    for (const auto& line : lines.lines())
        if (line == "net: player 1's message has values no car could hold: not applied") ++refusals;
    EXPECT_EQ(refusals, logged_before ? 0u : 1u);
}

TEST(PlayerMessages, NearPositionsEaseOverThirtyTwoSteps) {
    NetworkRace race;
    race.receive(1, "PGSM", pgsm_words({3200, 6400, 0}));
    race.set_car_i32(0, car::step_clock, 5);
    race.set_car_i32(1, car::step_clock, 5);
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    // Car 1 drives after car 0 took the message: its first easing step came in the same step.
    EXPECT_EQ(race.car_i32(1, car::position_steps_left), 31);
    // 3200 spread over 32 steps is 100 a step, and one step is done.
    EXPECT_EQ(race.car_i32(1, car::position), 100);
    // More steps than the 31 left, which also shows that the car stops at its target and does not
    // overshoot.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(drive::replay_check(race.context).ok());
    EXPECT_EQ(race.car_i32(1, car::position), 3200);
    EXPECT_EQ(race.car_i32(1, car::position + 4), 6400);
    EXPECT_EQ(race.car_i32(1, car::position_steps_left), 0);

    // Far away after the first 1,000 steps: the car is put there at once.
    race.set_car_i32(1, car::step_clock, 2000);
    race.receive(1, "PGSM", pgsm_words({0x100000, 0, 0}));
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    EXPECT_EQ(race.car_i32(1, car::position), 0x100000);
}

TEST(PlayerMessages, PlacesOnTheNegativeSideOfTheCourseAreTakenAndNoNumberIsNot) {
    NetworkRace race;
    // Past the first 1,000 steps a far place is set at once, so the exact values can be read after
    // a single step.
    race.set_car_i32(1, car::step_clock, 2000);
    race.receive(1, "PGSM", pgsm_words({-0x100000, -1, -70000}));
    race.set_car_i32(0, car::step_clock, 5);
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    EXPECT_EQ(race.car_i32(1, car::position), -0x100000);
    EXPECT_EQ(race.car_i32(1, car::position + 4), -1);
    EXPECT_EQ(race.car_i32(1, car::position + 8), -70000);

    // A float's NaN as a place lies past any course and is refused.
    const auto nan = static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()));
    race.receive(1, "PGSM", pgsm_words({nan, 0, 0}));
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    EXPECT_EQ(race.car_i32(1, car::position), -0x100000);
}

TEST(PlayerMessages, ShortAndUnknownMessagesAndTheOwnCar) {
    net::forget_dropped_messages();  // an earlier test's line of the last ten seconds would hold this one back
    NetworkRace race;
    test::ProgramLines lines;
    net::Bytes short_jgsm{'J', 'G', 'S', 'M'};
    // Four tag bytes and 15 more: one byte short of the four words a JGSM carries.
    short_jgsm.resize(19, 0);
    race.receive_bytes(1, short_jgsm);
    race.receive(1, "ABCD", {1, 2, 3, 4});
    race.receive(0, "JGSM", {9, 9, 9, 9});  // an echo of this machine's own car is not applied
    race.set_car_i32(0, car::step_clock, 5);
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    // Two unusable messages, one line, as the repeat is held back. This line counts players from
    // 1, so inbox 1 is "player 2", while the refused values line calls the same sender player 1.
    EXPECT_EQ(lines.lines(),
              std::vector<std::string>{"net: a message of player 2 cannot be used and is dropped: a received message"});
    EXPECT_EQ(race.car_i32(0, car::network_controls), 0);

    race.receive(1, "JGSM", {1, 2, 3, 4});
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    EXPECT_EQ(race.car_i32(1, car::network_controls + 12), 4);

    // An X message's byte field is applied as 1 for any word but 0.
    std::vector<std::uint32_t> x_words(9, 0);
    // The low byte of 0x100 is 0, so cutting the word down to a byte would wrongly give 0.
    x_words[8] = 0x100;
    race.receive(1, "XGSM", x_words);
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    EXPECT_EQ(race.car_u8(1, car::lights_on), 1);

    // 5 players and 4 computer cars make 9, one more than the 8 blocks.
    net::store::set_human_players(race.net, 5);
    net::store::set_computer_cars(race.net, 4);
    const Status refused = drive::replay_check(race.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "no players, or more than the blocks' 8");
}

// Each message taken is logged with this machine's player number, the race's copy of it that
// the network race set-up wrote, the message's first byte and its sender.
TEST(PlayerMessages, EachMessageTakenIsLoggedWithBothOwnNumbersAndItsSender) {
    NetworkRace race;
    test::GameLog log;
    // The sender is player 0, so this machine has to be another player, or the message would count
    // as its own echo.
    net::store::set_own_slot(race.net, 1);
    race::owner_shared::settings::write(race.context.session)->set_u32(race::settings_cell::local_car, 1);
    race.receive(0, "JGSM", {1, 2, 3, 4});
    ASSERT_TRUE(drive::take_messages(race.context).ok());
    // 74 is the character code of "J". The sender is counted from 0 here.
    EXPECT_NE(log.text().find("1 1 74 rcvd fm plyr 0\r\n"), std::string::npos) << log.text();
}

TEST(PlayerMessages, ComputerCarsSendCarStateWithTheirSequence) {
    NetworkRace race;
    net::store::set_human_players(race.net, 1);
    net::store::set_computer_cars(race.net, 2);
    // This machine is marked as host, and with one human player cars 1 and 2 are the computer's.
    race.net.own_record.lock()->at(0) = net::player_flags::hosts;
    race.set_car_i32(1, car::step_clock, 2);
    race.set_car_i32(2, car::step_clock, 1);
    ASSERT_TRUE(drive::replay_check(race.context).ok());
    std::vector<std::vector<std::uint8_t>> states;
    for (const auto& bytes : race.sent())
        if (bytes[0] == 0x62) states.push_back(bytes);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0][1], 1);  // car 1's PGSM, then car 2's XGSM
    EXPECT_EQ(std::string(states[0].begin() + 3, states[0].begin() + 7), "PGSM");
    EXPECT_EQ(states[1][1], 2);
    EXPECT_EQ(std::string(states[1].begin() + 3, states[1].begin() + 7), "XGSM");
    EXPECT_GE(states[0][2], 0x80);
    // Both cars draw on one sequence, so car 2's message carries the number after car 1's.
    EXPECT_EQ(states[1][2], (states[0][2] + 1) | 0x80);
}

TEST(PlayerMessages, Progress) {
    // A total of 0 gives 0 and not a division by zero. 3 of 7 is 42.86 and is cut to 42, and 9 of
    // 7 is held at 100. In the last case a product wrapped to 32 bits would give 0.
    EXPECT_EQ(drive::progress_percent(10, 0), 0u);
    EXPECT_EQ(drive::progress_percent(3, 7), 42u);
    EXPECT_EQ(drive::progress_percent(9, 7), 100u);
    EXPECT_EQ(drive::progress_percent(0xFFFFFFFF, 0xFFFFFFFE), 100u);
}

}  // namespace
}  // namespace zelk
