// The loop steps by kind and the loop callbacks over the owners of a menu screen harness.
#include <gtest/gtest.h>

#include "zelk/test/audio_queue.hpp"
#include "zelk/test/menu_screen.hpp"

#include <cstring>
#include <vector>

#include "game_data/players_store.hpp"
#include "input/controller_table.hpp"
#include "input/player_choices.hpp"
#include "input/store.hpp"
#include "menu/loops/loop_callbacks.hpp"
#include "menu/loops/loop_table.hpp"
#include "menu/screen/screen_loop.hpp"
#include "menu/steps/run_loop_step.hpp"
#include "menu/steps/speech_steps.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "sound/car_stream.hpp"
#include "menu_state/menu_flags.hpp"
#include "owners/access.hpp"

namespace zelk::menu {
namespace {

// Each test builds its own harness, but the owners behind it outlive the test. The constructor
// therefore writes the state the steps read and doesn't count on what an earlier test left.
class LoopSteps : public ::testing::Test {
  protected:
    LoopSteps() {
        // No audio thread drains the queue here: the quit flag ends each audio wait at once.
        harness.owners.system->window.quit = 1;
        // 21 is the volume that has to reappear in the tune commands. The speech row is reset to
        // its defaults so that a row left playing by another test can't be stepped here.
        harness.owners.sounds->settings.value.music_volume = 21;
        harness.owners.sounds->speech_row.value = {};
    }
    // Each call takes the waiting commands off the queue, so the result is what was sent since the
    // call before. Tests depend on this when they check one step at a time, and an empty result
    // means that the latest steps sent nothing.
    std::vector<audio::TraceForm> sent() {
        std::vector<audio::TraceForm> forms;
        for (const auto& c : test::taken_commands(*harness.owners.audio)) forms.push_back(audio::command_trace_form(c));
        return forms;
    }
    // The Result tells whether the step succeeded, and the bool inside it is the step's answer.
    // ASSERT_TRUE(run(...)) therefore checks for success and says nothing about the answer.
    Result<bool> run(std::uint32_t kind, std::uint32_t number = 0) {
        return run_loop_step(LoopStep{kind, number}, harness.context);
    }
    void set_player_word(std::uint32_t player, std::size_t at, std::uint32_t value) {
        system::owner::write(harness.owners.players->players[player], [&](PlayerRecord& r) { r.set_u32(at, value); });
    }
    void set_current_player(std::uint32_t player) {
        system::owner::write(harness.menu.events, [&](EventStore& e) { e.current_player = player; });
    }
    void set_event_mode(std::uint8_t mode) { harness.menu.champ_store.write()->event_mode = mode; }
    SpeechRowState speech_row() {
        return system::owner::read(harness.owners.sounds->speech_row, [](const SpeechRowState& r) { return r; });
    }
    void set_speech_row(SpeechRowState row) {
        system::owner::write(harness.owners.sounds->speech_row, [&](SpeechRowState& r) { r = row; });
    }
    std::int32_t speech_volume() { return static_cast<std::int32_t>((*harness.menu.options_store.read())[speech_volume_word]); }
    // Builds the command expected for a speech entry with the same functions the audio code
    // offers, at the volume stored at the time of the call. Change the volume before the step and
    // the expectation follows it.
    audio::TraceForm speech_of(std::uint32_t entry) {
        return audio::command_trace_form(audio::stream_sample(sound::speech_name_key(entry), speech_volume(), 2));
    }
    test::MenuScreenHarness harness;
};

TEST_F(LoopSteps, TheTuneStepsSendTheirTuneThenTheSync) {
    struct Case {
        std::uint32_t kind;
        audio::TraceForm tune;
    };
    // The 21 in the fourth field is the music volume set by the fixture. The {10} expected after
    // each tune is the sync, with its other fields 0.
    const Case cases[] = {
        {9, {11, 0, 0, 0, 0}},   // stop_tune: every field 0
        {7, {11, 4, 4, 21, 2}},  // start_menu_tune at the menu music volume
        {8, {11, 9, 9, 21, 2}},  // start_service_tune
    };
    for (const Case& c : cases) {
        const Result<bool> ran = run(c.kind);
        ASSERT_TRUE(ran) << c.kind;
        EXPECT_FALSE(*ran);
        EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{c.tune, {10}})) << loop_step_name(c.kind);
    }
    // The function called directly has to send the same two commands as kind 9.
    stop_tune_and_wait(harness.owners);
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{{11, 0, 0, 0, 0}, {10}}));
}

TEST_F(LoopSteps, StopSpeechStopsTheStreamAndLeavesTheRowPlaying) {
    // The row stands at position 1 of key 0x1003 and is playing. The stop is a stream command with
    // its three arguments 0, and row_playing must still be 1 afterwards: the step silences the
    // stream without ending the row.
    set_speech_row({1, 0x1003, 1});
    ASSERT_TRUE(run(6));
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{audio::command_trace_form(audio::stream_sample(0, 0, 0)), {10}}));
    EXPECT_EQ(speech_row().row_playing, 1);
}

// The controller pages hand the current player's controller to the input thread and take it back.
class ControllerSteps : public LoopSteps {
  protected:
    ControllerSteps() {
        // The real count has to be kept before set_listed overwrites it, since the destructor puts
        // it back for the tests that follow.
        kept_count_ = static_cast<std::uint32_t>(input::store::controller_table(store()).size());
        set_listed(2);
        set_current_player(1);
        set_player_word(1, player_field::controller, 2);
        set_player_word(1, player_field::sensitivity_level, 3);
        set_player_word(1, player_field::controller_mode, 1);
        // The sevens are there to be wiped: if the watch step left old state words in place, the
        // comparison with zeros would fail.
        store().choice.lock()->state_words = {7, 7, 7};
    }
    // The harness's owners serve every test of the program: what a test watched goes with it.
    ~ControllerSteps() override {
        set_listed(kept_count_);
        *store().choice.lock() = {};
    }
    input::InputStore& store() { return *harness.owners.input; }
    // Changes how many controllers count as listed, not the entries themselves, and does so under
    // the table's lock.
    void set_listed(std::uint32_t count) {
        std::lock_guard guard(store().table_lock);
        store().table.count = count;
    }
    // Reads the posted command and clears it in one step, so a second call gives 0 until something
    // new is posted.
    std::uint32_t pending() { return store().pending_command.exchange(0); }
    std::uint32_t kept_count_ = 0;
};

TEST_F(ControllerSteps, WatchingAControllerSetsItUpThenPostsCommandOne) {
    ASSERT_TRUE(run(3));
    const input::ControllerChoice watched = *store().choice.lock();
    // The player's record counts controllers from 1, with 0 for the keyboard, while active counts
    // from 0. Controller 2 therefore becomes 1, and -1 means that none is watched.
    EXPECT_EQ(watched.active, 1);
    EXPECT_EQ(watched.level, 3u);
    EXPECT_EQ(watched.response_mode, 2) << "level 3 steps by 2";
    EXPECT_EQ(watched.controller_mode, 1u);
    EXPECT_EQ(watched.state_words, (std::array<std::uint32_t, 3>{}));
    EXPECT_EQ(pending(), 1u);
    // Kind 4 is the counterpart that takes the controller back, and it posts command two. The
    // earlier pending() has already cleared command one, so this value can come from kind 4 alone.
    ASSERT_TRUE(run(4));
    EXPECT_EQ(pending(), 2u);
}

TEST_F(ControllerSteps, WatchingPostsNothingWithoutAListedControllerAndRefusesBadRecords) {
    struct Case {
        std::uint32_t controller, level, player;
        std::string_view refusal;
    };
    // The first two cases succeed without watching anything; the last two are refused. Each
    // refusal has one cause: level 4 is one past the highest level, and player 4 is one past
    // indices 0 to 3 while player 1's record stays valid.
    const Case cases[] = {
        {0, 0, 1, ""},  // the keyboard
        {3, 0, 1, ""},  // past the two listed
        {2, 4, 1, "a controller sensitivity level past 3"},
        {2, 0, 4, "no current player"},
    };
    for (const Case& c : cases) {
        set_player_word(1, player_field::controller, c.controller);
        set_player_word(1, player_field::sensitivity_level, c.level);
        set_current_player(c.player);
        const Result<bool> ran = run(3);
        if (c.refusal.empty()) ASSERT_TRUE(ran) << c.controller;
        else EXPECT_EQ(ran.error().text, c.refusal);
        EXPECT_EQ(pending(), 0u) << c.controller;
        EXPECT_EQ(store().choice.lock()->active, -1) << "nothing is watched";
    }
}

TEST_F(ControllerSteps, RefreshingBindingsWaitsItsQuarterSecondOnlyAsItsOwnStep) {
    // The fixture's quit flag would end the wait at once, so it is lowered to let the quarter
    // second pass on the harness clock. The upper bound of 260 would catch a second wait.
    harness.owners.system->window.quit = 0;
    ASSERT_TRUE(run(12, 1));
    EXPECT_EQ(harness.pumps, 0u) << "a step with a number does nothing, not even its wait";
    const std::uint32_t start = harness.clock;
    ASSERT_TRUE(run(12, 0));
    EXPECT_GT(harness.pumps, 0u);
    EXPECT_GE(harness.clock - start, 250u);
    EXPECT_LT(harness.clock - start, 260u);
    harness.owners.system->window.quit = 1;
}

// The speech rows: a car's row started by kind 11 and stepped by kind 10, the welcome speech of kind 18.
class SpeechSteps : public LoopSteps {
  protected:
    // This sets up the path from the carousel to a speech key: shown_car 0 is the kept list's
    // first entry, its handle names description 5, the description's first four bytes give car
    // number 2, and word 2 of stage_speech_list is that car's key. The list is filled with end
    // marks first, so no other car remains in it.
    SpeechSteps() {
        (*harness.menu.options_store.write())[speech_volume_word] = 40;
        // Car description 5 is car number 2 and the carousel shows the kept list's first entry.
        std::uint32_t number = 2;
        std::memcpy(harness.owners.players->cars.at(5).data(), &number, 4);
        auto entries = harness.owners.players->car_lists->store_lists.at(saves::car_lists::kept_list).write();
        std::fill(entries->begin(), entries->end(), saves::car_lists::end_mark);
        (*entries)[0] = saves::car_lists::handle_base | 5;
    }
    // Kind 1 shows the list the constructor filled; 255 is used below as a kind that the carousel
    // refuses.
    void show_carousel(std::uint8_t kind) {
        system::owner::write(harness.menu.events, [&](EventStore& e) {
            e.carousel.list_kind = kind;
            e.shown_car = 0;
        });
    }
};

TEST_F(SpeechSteps, ACarsRowStartsAtItsFirstSample) {
    show_carousel(1);
    // A key is 0x1000 plus a speech entry, so 0x1003 starts at entry 3. The row then keeps the key
    // unchanged and counts its progress in row_position, from 0.
    lists::set(harness.menu.lists_store, stage_speech_list, 2, 0x1000 + 3);
    ASSERT_TRUE(run(11));
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{speech_of(3), {10}}));
    const SpeechRowState row = speech_row();
    EXPECT_EQ(row.row_position, 0u);
    EXPECT_EQ(row.row_key, 0x1003u);
    EXPECT_EQ(row.row_playing, 1);
}

// The lists the menus start with: a car of stream 0 to 23 speaks its own car speech row, a car of
// a later stream the table's last word (nothing).
TEST_F(SpeechSteps, TheSpeechKeysTheMenusStartWithGiveEachCarItsRow) {
    show_carousel(1);
    ASSERT_TRUE(run(11));
    // Rows are three entries long, so row 2 starts at entry 2 * 3 = 6, which is key 0x1006.
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{speech_of(6), {10}})) << "car 2, row 2's first name";
    EXPECT_EQ(speech_row().row_key, 0x1006u);
    // 30 lies past the last stream with a row, 23. The step still succeeds and stores the key that
    // stands for no speech.
    std::uint32_t number = 30;
    std::memcpy(harness.owners.players->cars.at(5).data(), &number, 4);
    ASSERT_TRUE(run(11));
    EXPECT_EQ(speech_row().row_key, no_car_speech_key);
    EXPECT_EQ(sound::speech_name_key(no_car_speech_key - 0x1000), sound::no_speech);
}

TEST_F(SpeechSteps, ACarsRowRefusesKeysOffTheRowsAndSendsNothing) {
    struct Case {
        std::uint32_t key;
        std::string_view refusal;
    };
    // These are the nearest bad keys on either side: entries run from 0 to 215, so 216 is one too
    // many, and 0xFFF is one below the base. Both must be refused before the row is written or
    // anything is queued, hence the checks on row_playing and sent().
    const Case cases[] = {{0x1000 + 216, "a speech entry off the speech rows"},
                          {0xFFF, "a speech row's key off the speech rows"}};
    show_carousel(1);
    for (const Case& c : cases) {
        lists::set(harness.menu.lists_store, stage_speech_list, 2, c.key);
        const Result<bool> ran = run(11);
        ASSERT_FALSE(ran);
        EXPECT_EQ(ran.error().text, c.refusal);
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(speech_row().row_playing, 0);
    }
    show_carousel(255);
    EXPECT_FALSE(run(11)) << "the carousel's refusal is passed up";
}

TEST_F(SpeechSteps, SteppingARowSendsItsNextSampleAndEndsAtItsMinusOne) {
    set_event_mode(2);
    // The position is advanced before the entry is read. From position 0 of key 0x1003 the first
    // step moves to 1 and sends entry 4; the second moves to 2, finds -1 at entry 5 and clears
    // row_playing; the third finds the row ended and changes nothing.
    set_speech_row({0, 0x1003, 1});
    ASSERT_TRUE(run(10));
    EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{speech_of(4), {10}}));
    EXPECT_EQ(speech_row().row_position, 1u);
    ASSERT_TRUE(run(10));
    EXPECT_TRUE(sent().empty()) << "the row's -1 is never sent";
    EXPECT_EQ(speech_row().row_position, 2u);
    EXPECT_EQ(speech_row().row_playing, 0);
    ASSERT_TRUE(run(10));
    EXPECT_EQ(speech_row().row_position, 2u) << "a row that ended stays";
}

TEST_F(SpeechSteps, SteppingWaitsForTheStreamAndTheEventMode) {
    // The row could go on, but each of the next two steps meets one obstacle: first event mode 3,
    // then a stream still playing. Both succeed, send nothing and leave the position at 0, so the
    // row can continue later.
    set_speech_row({0, 0x1003, 1});
    set_event_mode(3);
    ASSERT_TRUE(run(10));
    set_event_mode(2);
    // No audio thread runs here, so the test sets the stream's playing mark by hand and has to
    // lower it again before the next step.
    harness.owners.audio->device.speech_stream.value.playing = 1;
    ASSERT_TRUE(run(10));
    harness.owners.audio->device.speech_stream.value.playing = 0;
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(speech_row().row_position, 0u);
    // Entry 215 is the last one, so stepping on from it asks for 216 and is refused.
    set_speech_row({0, 0x1000 + 215, 1});
    EXPECT_EQ(run(10).error().text, "a speech entry off the speech rows");
}

TEST_F(SpeechSteps, TheWelcomeSpeechReadsOnPastTheRallySpeeches) {
    // Different numbers go into the three lists so that the sample sent tells which list was read.
    // Section 7 lands on entry 0 of the stage list and section 32 on entry 1 of the further list.
    // The list word is used directly as the sample, without speech_name_key as for the car rows.
    for (std::size_t k = 0; k < 6; ++k) lists::set(harness.menu.lists_store, rally_speech_list, k, 100 + k);
    lists::set(harness.menu.lists_store, stage_speech_list, 0, 200);
    lists::set(harness.menu.lists_store, further_speech_list, 1, 300);
    struct Case {
        std::uint32_t section;
        std::uint32_t sample;
    };
    set_event_mode(2);
    for (const Case& c : {Case{0, 100}, Case{5, 105}, Case{7, 200}, Case{32, 300}}) {
        system::owner::write(harness.menu.events, [&](EventStore& e) { e.section = c.section; });
        ASSERT_TRUE(run(18)) << c.section;
        EXPECT_EQ(sent(), (std::vector<audio::TraceForm>{
                              audio::command_trace_form(audio::stream_sample(c.sample, 40, 2)), {10}}))
            << c.section;
    }
    // 32 is the last section accepted, so 33 is the first to be refused.
    system::owner::write(harness.menu.events, [&](EventStore& e) { e.section = 33; });
    EXPECT_EQ(run(18).error().text, "a section past 0x20 (a table read unchecked)");
    set_event_mode(3);
    // The count is taken just before the step because the earlier runs may have added to it.
    const std::size_t forgotten = harness.count("forget key");
    ASSERT_TRUE(run(18));
    EXPECT_TRUE(sent().empty()) << "outside event mode 2 nothing plays";
    EXPECT_EQ(harness.count("forget key"), forgotten + 1) << "the last key is forgotten all the same";
}

TEST_F(LoopSteps, TheStageChoiceFlagIsClearedOnItsScreensSetUp) {
    harness.menu.champ_store.write()->stage_choice_flag = 1;
    ASSERT_TRUE(run(21));
    EXPECT_EQ(harness.menu.champ_store.read()->stage_choice_flag, 0);
}

TEST_F(LoopSteps, RequirePictureBufferFailsOnlyWithoutOne) {
    // 0 counts as having no buffer. For the passing case the test needs just a non-zero address,
    // and it puts 0 back at the end because the owner is shared.
    harness.owners.picture->gfx.picture_buffer = 0;
    const Result<bool> without = run(30);
    ASSERT_FALSE(without);
    EXPECT_EQ(without.error().text, "no picture buffer");
    harness.owners.picture->gfx.picture_buffer = 0x1000;
    const Result<bool> with = run(30);
    ASSERT_TRUE(with);
    EXPECT_FALSE(*with);
    harness.owners.picture->gfx.picture_buffer = 0;
}

TEST_F(LoopSteps, AKindPastTheTableStopsTheProgram) {
    EXPECT_EQ(loop_step_name(33), "load_scene_objects");
    // Kind 33 is the last in the table, so 34 is the first past it. The death test runs its
    // statement in a child process, which leaves this process and its harness as they were.
    EXPECT_DEATH(test::as_game_thread([&] { (void)run(34); }), "past the 33");
}

TEST_F(LoopSteps, TakeAskFlagAnswersThreeOnceThenZero) {
    // The flag is set once and asked for twice; the 0 on the second call shows that the first
    // answer also cleared it.
    set_menu_flag(MenuFlag::AskBeforeLeaving, harness.menu, 1);
    EXPECT_EQ(*cb::take_ask_flag(harness.context), 3);
    EXPECT_EQ(*cb::take_ask_flag(harness.context), 0);
}

TEST_F(LoopSteps, StartAtChoiceWritesTheLoopsOwnSlotAndClearsItsFlag) {
    harness.menu.draw_work_store.write()->escape_flag = 1;
    ASSERT_TRUE(cb::start_at_choice<31>(harness.context).ok());
    // Loop 31's row puts 11 into slot 8 and clears the escape flag, which was raised above to make
    // the clearing visible.
    EXPECT_EQ((*harness.menu.screen_items_store.read())[8], 11u);
    EXPECT_EQ(harness.menu.draw_work_store.read()->escape_flag, 0);
    ASSERT_EQ(cb::start_rows().size(), 10u);
    // Each row repeats its loop's slot number. If it differed from the descriptor's choice_slot,
    // the starting choice would be written to a slot that the loop doesn't use for its choice.
    for (const cb::StartRow& row : cb::start_rows())
        EXPECT_EQ(row.slot, loop_descriptor(row.loop).choice_slot) << "loop " << int(row.loop);
    for (const cb::CarouselRow& row : cb::carousel_rows())
        EXPECT_EQ(row.slot, loop_descriptor(row.loop).choice_slot) << "loop " << int(row.loop);
    EXPECT_EQ(cb::carousel_rows().size(), 23u);
}

TEST_F(LoopSteps, ClampPageComparesUnsigned) {
    struct Case {
        std::uint32_t page, limit, left;
        std::size_t which;
    };
    // The limit also decides which page is clamped: 4 goes with pages[1] and 9 with pages[0]. A
    // page equal to its limit stays. 0xFFFFFFFF comes down to 9, where a signed comparison would
    // take it for -1 and leave it.
    const Case cases[] = {{7, 4, 4, 1}, {3, 4, 3, 1}, {0xFFFFFFFFu, 9, 9, 0}, {9, 9, 9, 0}};
    for (const Case& c : cases) {
        harness.menu.pages_store.write()->pages[c.which] = c.page;
        ASSERT_TRUE(cb::clamp_page_to(harness.context, c.limit).ok());
        EXPECT_EQ(harness.menu.pages_store.read()->pages[c.which], c.left) << c.page;
    }
}

TEST_F(LoopSteps, ReplayLoadResultOnChoice22LoadsNothing) {
    harness.menu.pages_store.write()->pages[1] = 2;
    // Choice 3 loads, giving 1 as the first value. Choice 22 gives 0, and so does a raised ask
    // flag; the choice is set back to 3 before the flag is raised so that the last 0 has the flag
    // as its one cause.
    harness.menu.loop_store.write()->current_value = 3;
    EXPECT_EQ(cb::replay_load_result(harness.menu), (std::pair<std::uint32_t, std::uint32_t>{1, 42}));
    harness.menu.loop_store.write()->current_value = 22;
    EXPECT_EQ(cb::replay_load_result(harness.menu).first, 0u);
    harness.menu.loop_store.write()->current_value = 3;
    set_menu_flag(MenuFlag::AskBeforeLeaving, harness.menu, 1);
    EXPECT_EQ(cb::replay_load_result(harness.menu).first, 0u);
}

TEST_F(LoopSteps, SelectCarRefusesAPlayerPastTheFour) {
    system::owner::write(harness.menu.events, [](EventStore& e) { e.current_player = 4; });
    // The 7 is a mark that any write would replace. Finding it afterwards shows that the player is
    // checked before this field is touched, so a refusal leaves no half-made change.
    harness.menu.flow_store.write()->carousel_follows_choice = 7;
    const Status refused = cb::carousel_set_up<65>(harness.context);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, ErrorKind::BadInput);
    EXPECT_EQ(refused.error().text, "a current player past the four");
    EXPECT_EQ(harness.menu.flow_store.read()->carousel_follows_choice, 7) << "nothing is changed";
}

TEST_F(LoopSteps, TheKeptStackPopsWhatWasPushedAndAnEmptyPopIsFatal) {
    cb::push_kept(harness.menu, 5);
    cb::push_kept(harness.menu, 6);
    // Last in, first out: 6 comes back before 5. After these two pops the stack is empty, and one
    // more ends the program instead of returning a value, so each pop needs a push before it.
    EXPECT_EQ(cb::pop_kept(harness.menu), 6u);
    EXPECT_EQ(cb::pop_kept(harness.menu), 5u);
    EXPECT_DEATH(test::as_game_thread([&] { (void)cb::pop_kept(harness.menu); }), "a pop without its push");
}

TEST_F(LoopSteps, ALoopWithoutALeaveFunctionAnswersTwo) {
    // A null leave means that the loop has no leave function, so code that calls it has to test
    // the pointer first. Loop 62 is the opposite case.
    EXPECT_EQ(loop_descriptor(38).leave, nullptr);
    EXPECT_NE(loop_descriptor(62).leave, nullptr);
    EXPECT_TRUE(is_settings_page(38));
    EXPECT_FALSE(is_settings_page(main_menu_loop));
}

}  // namespace
}  // namespace zelk::menu
