/*
 * Follows the presence from race facts to the activity a writer would take. Names and picture keys
 * come from a table by number, compose_activity turns a PresenceFacts into the lines shown, and
 * refresh_presence gathers facts and puts the activity in the mailbox when they call for a new
 * one. The step and mailbox tests share that mailbox and its wake count with the whole process, so
 * they drain it before they measure. The step test also replaces the gather and writer-start hooks
 * and clears both at its end.
 */
#include "shell/presence/presence.hpp"

#include <gtest/gtest.h>

#include "discord/presence_names.hpp"

namespace zelk::shell {
namespace {

// What the frame step handed the writer, the mailbox emptied without waiting: none when nothing
// (or no activity) came.
std::optional<discord::Activity> taken_activity() {
    // The zero wait makes an empty mailbox answer at once, so the drain loops end and a test that
    // expects nothing does not stall.
    auto taken = discord::presence_mailbox().take(std::chrono::milliseconds(0));
    if (!taken) return std::nullopt;
    return std::move(*taken);
}

// Numbers into the table of names. The quoted text is the raw entry; the car names expected below
// have lost the bracketed ending.
constexpr std::int32_t alvena = 551;  // "Nakura Alvena (A7)"
constexpr std::int32_t fawley = 547;  // "Fawley Escala RS2000 (A7)"
constexpr std::int32_t ae = 1017;     // "Ae"
constexpr std::int32_t dicemobile = 572;

// An absent car or stage becomes 0 in the state but stays absent in the name ids, which is how the
// cases below get a line without that part. Fields not set here keep their defaults.
PresenceFacts race(std::int32_t mode, std::optional<std::int32_t> car, std::optional<std::int32_t> stage) {
    PresenceFacts facts;
    facts.state.racing = true;
    facts.state.mode = mode;
    facts.state.car = car.value_or(0);
    facts.state.stage = stage.value_or(0);
    facts.car_name_id = car;
    facts.stage_name_id = stage;
    return facts;
}

TEST(PresenceNames, CarNamesAreTrimmedAndTheirKeysSlugged) {
    EXPECT_EQ(discord::car_name_for_number(alvena).value_or(""), "Nakura Alvena");
    EXPECT_EQ(discord::car_name_for_number(569).value_or(""), "Tractor");
    EXPECT_EQ(discord::car_name_for_number(832).value_or(""), "Simulation");
    EXPECT_EQ(discord::car_name_for_number(4152).value_or(""), "Ravenne Clea");
    // A number outside the table gives no name at all, not an empty one.
    EXPECT_FALSE(discord::car_name_for_number(9999));
    EXPECT_EQ(discord::trim_car_name("Fell Rambler"), "Fell Rambler");
    // Only a closed bracket is cut off; an open one belongs to the name.
    EXPECT_EQ(discord::trim_car_name("Open (bracket"), "Open (bracket");
    EXPECT_EQ(discord::picture_key("Nakura Alvena (A7)"), "nakura_alvena");
    EXPECT_EQ(discord::picture_key("Corvel's Dicemobile"), "corvel_s_dicemobile");
    // Letters become lower case and each run of other characters becomes one underscore, with none
    // left at either end: the dot in "1.8bse" gives 1_8bse, and the trailing "!! " gives nothing.
    EXPECT_EQ(discord::picture_key("  Moo 1.8bse Turbo!! "), "moo_1_8bse_turbo");
    // The two UTF-8 bytes of the accented letter and the space after them form one run, so a
    // single underscore stands for all three.
    EXPECT_EQ(discord::picture_key("Caf\xc3\xa9 Racer"), "caf_racer");
    EXPECT_EQ(discord::presence_name(1035).value_or(""), "Cringle");
    EXPECT_EQ(discord::presence_name(543).value_or(""), "Manual");
}

TEST(PresenceText, TheLinesFollowTheFirstRuleThatFits) {
    struct Case {
        const char* what;
        PresenceFacts facts;
        const char* details;
        const char* state;  // "" none
        const char* large_key;
    };
    // A network race still has mode 0, a car and a stage, like a single rally, so this case shows
    // that the network flag is asked before the mode. The two copies below inherit its three
    // players.
    PresenceFacts network = race(0, alvena, ae);
    network.state.networked = true;
    network.state.players = 3;
    // With one player the count is left out, and the separator with it.
    PresenceFacts alone = network;
    alone.state.players = 1;
    // Only the name id goes; state.stage still holds 1017. The line must therefore depend on the
    // name id.
    PresenceFacts lost = network;
    lost.stage_name_id.reset();
    PresenceFacts replay = race(0, alvena, ae);
    replay.state.replay = true;
    // The level counts from zero: 2 is shown as "level 3", and the untouched level of the next
    // case as "level 1".
    PresenceFacts arcade = race(0, alvena, ae);
    arcade.state.race_type = 2;
    arcade.state.level = 2;
    // Arcade is also reached through mode 20 with event kind 4, without the race type set above.
    PresenceFacts arcade_kind = race(20, fawley, std::nullopt);
    arcade_kind.state.event_kind = 4;
    PresenceFacts a8 = race(9, fawley, ae);
    a8.state.event_kind = 3;
    // Mode 14 takes its text from the sub-mode, here 15, which reads "Championship".
    PresenceFacts sub = race(14, alvena, ae);
    sub.state.sub_mode = 15;
    // 1036 has no name in the table, so the state line falls back to "Time trial" alone, although
    // a stage id is present.
    PresenceFacts bad_stage = race(3, alvena, 1036);
    const Case cases[] = {
        {"menus", PresenceFacts{}, "In the menus", "", "logo"},
        {"network", network, "Network race", "Ae \u00B7 3 players", "logo"},
        {"network alone", alone, "Network race", "Ae", "logo"},
        {"network no stage", lost, "Network race", "3 players", "logo"},
        {"replay", replay, "Watching a replay", "Ae", "logo"},
        {"arcade", arcade, "Arcade, level 3", "Nakura Alvena at Ae", "nakura_alvena"},
        {"arcade kind", arcade_kind, "Arcade, level 1", "Fawley Escala RS2000", "fawley_escala_rs2000"},
        {"single", race(2, alvena, ae), "Rallying a Nakura Alvena", "Single rally \u00B7 Ae",
         "nakura_alvena"},
        {"time trial", race(6, fawley, std::nullopt), "Rallying a Fawley Escala RS2000", "Time trial",
         "fawley_escala_rs2000"},
        {"a8", a8, "Rallying a Fawley Escala RS2000", "A8 championship \u00B7 Ae", "fawley_escala_rs2000"},
        {"sub-mode", sub, "Rallying a Nakura Alvena", "Championship \u00B7 Ae", "nakura_alvena"},
        {"no car", race(0, std::nullopt, ae), "Rallying", "Single rally \u00B7 Ae", "logo"},
        {"stage off the table", bad_stage, "Rallying a Nakura Alvena", "Time trial", "nakura_alvena"},
    };
    for (const Case& c : cases) {
        const discord::Activity made = compose_activity(c.facts, 77);
        EXPECT_EQ(made.details, c.details) << c.what;
        EXPECT_EQ(made.state.value_or(""), c.state) << c.what;
        EXPECT_EQ(made.large_key, c.large_key) << c.what;
        // The start time and the small picture go with racing alone: the menus case has neither,
        // and a network race, a replay and a rally have both.
        EXPECT_EQ(made.started_at.has_value(), c.facts.state.racing) << c.what;
        EXPECT_EQ(made.small_key.has_value(), c.facts.state.racing) << c.what;
    }
}

TEST(PresenceText, TheArticleFollowsTheCarNamesFirstLetterAndLinesAreCut) {
    discord::Activity made = compose_activity(race(0, dicemobile, ae), 1);
    EXPECT_EQ(made.details, "Rallying a Corvel's Dicemobile");
    EXPECT_EQ(made.large_text, "Corvel's Dicemobile");
    // Every name of the table is a car name to the presence; two begin with a vowel.
    EXPECT_EQ(compose_activity(race(0, 833, ae), 1).details, "Rallying an Arcade");
    EXPECT_EQ(compose_activity(race(0, 545, ae), 1).details, "Rallying an Automatic");
    // The count is above 2147483647, the largest signed 32-bit value, so it would come out
    // negative if it passed through a signed number on its way to the text.
    PresenceFacts network = race(0, alvena, 1000);
    network.state.networked = true;
    network.state.players = 4000000000u;
    made = compose_activity(network, 1);
    EXPECT_EQ(made.state.value_or(""), "Clocaenog Mid \u00B7 4000000000 players");
}

TEST(PresenceStep, SendsOnlyWhenTheStateChanges) {
    std::optional<PresenceFacts> now = PresenceFacts{};
    // The lambda reads the local by reference, so assigning to it changes what the next refresh
    // sees. The hook must be cleared before the local goes.
    set_presence_gather([&] { return *now; });
    // This test reads the mailbox itself: no writer may empty it.
    static std::optional<std::string> started_with;
    detail::set_writer_start([](std::optional<std::string_view> id) { started_with = std::string(id.value_or("none")); });
    set_presence_options(true, std::nullopt);
    // Other tests may have run in this process. The remembered presence and any waiting activity
    // go first, so the menus count as a change below.
    forget_presence();
    while (taken_activity()) {
    }
    refresh_presence();
    auto sent = taken_activity();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->details, "In the menus");
    EXPECT_EQ(sent->large_text, "Oskevar");
    EXPECT_EQ(started_with, "none");
    // Counting wakes also catches a repeated hand-over that an empty-looking mailbox alone would
    // not explain.
    const std::uint64_t wakes = discord::wake_count();
    refresh_presence();
    refresh_presence();
    EXPECT_EQ(discord::wake_count(), wakes);

    now = race(2, alvena, ae);
    refresh_presence();
    sent = taken_activity();
    ASSERT_TRUE(sent);
    // A missing start time becomes 0 here and fails the check below.
    const auto started = sent->started_at.value_or(0);
    EXPECT_GT(started, 0u);
    // A new car on the same stage keeps the start time.
    now = race(2, fawley, ae);
    refresh_presence();
    sent = taken_activity();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->started_at.value_or(0), started);
    // The sub-mode counts only for mode 14.
    now->state.sub_mode = 9;
    refresh_presence();
    EXPECT_FALSE(taken_activity());

    // The facts go back to the menus, which would be a change worth sending, so the empty mailbox
    // shows that the switched-off option holds it back.
    set_presence_options(false, std::nullopt);
    now = PresenceFacts{};
    refresh_presence();
    EXPECT_FALSE(taken_activity());
    set_presence_gather(nullptr);
    detail::set_writer_start(nullptr);
}

TEST(PresenceMailbox, OnlyTheNewestUnsentActivityWaits) {
    while (taken_activity()) {
    }
    discord::Activity first;
    first.details = "one";
    // The copy differs from the first only in its details, which is enough to make it a new
    // activity.
    discord::Activity second = first;
    second.details = "two";
    const std::uint64_t wakes = discord::wake_count();
    // The same activity handed over twice wakes the writer once.
    discord::hand_to_writer(first);
    discord::hand_to_writer(first);
    EXPECT_EQ(discord::wake_count(), wakes + 1);
    // The first activity is still unsent, so this one takes its place. The empty mailbox after the
    // next take shows that the two were not queued.
    discord::hand_to_writer(second);
    EXPECT_EQ(taken_activity().value_or(discord::Activity{}).details,
              "two");
    EXPECT_FALSE(taken_activity());
}

}  // namespace
}  // namespace zelk::shell
