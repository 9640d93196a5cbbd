// The records of the menus' stores: the variables the menus keep between screens, grouped by what
// they serve. Each store lies in a borrow cell of the menu owner (menu_owner.hpp); readers take a
// shared borrow and writers the exclusive one, each for one field access.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menu_state/event_store.hpp"
#include "zelk/core/scene/carousel_record.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::menu {

inline constexpr std::size_t loop_count = 88;
inline constexpr std::size_t remembered_choices = 103;

// Page numbers of the paged screens (0 the saved-games page, 1 the replays page, the others the
// slot and list pages) and the answer of the leave question or of a text entry (1 yes, 0 no).
struct PagesStore {
    std::array<std::uint32_t, 8> pages{};
    std::uint8_t answer = 0;
};
// Which page word is which page's.
namespace page_word {
inline constexpr std::size_t savegame = 0, replay = 1, scores = 2, setup = 3;
}

// The screens' captions and `ask_before_leaving` (Escape or the end of a text entry happened).
struct CaptionsStore {
    std::array<std::uint32_t, 4> captions{};
    std::uint8_t ask_before_leaving = 0;
    // The player pages' caption ids: slots 7 and 8 show the two colours, chosen from the runs
    // at 21 (colour A) and 13 (colour B).
    std::array<std::uint32_t, 97> caption_ids{};
    // The folder the event flows' pictures lie in (their names are menu texts).
    std::string common_picture = "files\\g\\graphics\\screens\\";
};

// The five program slots: 0 not set, all ones the flag key, else (list << 16) + position + 1.
enum class ProgramSlot : std::uint8_t { Screen, Scene, Overlay, Setup, Spare };
inline constexpr std::size_t program_slot_count = 5;

// The screen flow: the question keys (the screen takes its answer from typed letters) with the
// two bytes around them, the gearing shown, the program slots, the kept stack, `input_off` (1: the
// screen takes no keys) and the byte that has a Left or Right move turn the car carousel.
struct FlowStore {
    std::uint8_t flag_12 = 0;
    std::uint8_t question_keys = 0;
    std::uint8_t flag_13 = 0;
    std::uint32_t gearing_shown = 0;
    std::array<std::uint32_t, program_slot_count> programs{};
    std::vector<std::uint32_t> kept;
    std::uint32_t input_off = 0;
    std::uint8_t carousel_follows_choice = 0;
    // The event flows' words: the progress kept of the championship and of the A8 championship
    // (0 none), the word a race carries from the flow and back, and the car choice's mode (1: the
    // choice carries 0).
    std::array<std::uint32_t, 2> championship_progress{};
    std::uint32_t race_word = 0;
    std::uint8_t car_choice_mode = 0;
    // The event word the options file keeps.
    std::uint32_t event_kept = 0;
    // The player pages' two colour choices (0..6), kept in player 1's record by a saved game.
    std::uint32_t colour_a = 0, colour_b = 0;
};

// Drawing scratch: the two result words a loop's leave function answers, the blink phases, the
// picked item's "the screen goes on unchanged" and `escape_flag`.
struct DrawWorkStore {
    std::uint32_t screen_result = 0, second_result = 0;
    std::uint32_t ranked_count = 0;  // 179 once a ranking sort has run
    std::uint8_t blink_fast = 0, blink_slow = 0;
    std::uint8_t keep_screen = 0;
    std::uint8_t escape_flag = 0;
    // Where the caption box under the menu put its caption: x after the box's last middle piece.
    std::int32_t caption_x = 0, caption_y = 0;
};

// The running screen: the highlighted item's value, the idle byte (no key for more than
// 299,999 ms), the leaving bytes, the D key's toggle, the running screen's menu + 1 (0 none), the
// game address of the glyph table whose glyph 160 is drawn over pictures, and the records-loaded
// byte (bit 0: the options in force, with their records, were loaded rather than made).
struct LoopStore {
    std::uint32_t current_value = 0;
    std::uint8_t idle = 0;
    std::uint8_t event_left = 0;
    std::uint8_t leave_screen = 0;
    // Menu flag 6: set with `leave_screen` by a review's go-on item (the arcade's next level or
    // retry); the standings keep it 1 while the standings of a class with players are prepared
    // and shown. The arcade flow goes on after its reviews only while it is 1.
    std::uint8_t class_shown = 0;
    std::uint8_t ask_leave = 0;
    std::uint8_t d_toggle = 1;
    std::uint32_t current_menu = 0;
    std::uint32_t overlay_glyph_table = 0;
    std::uint8_t records_loaded = 0;
    // A name entry's maximum: a character is taken while the entry's length is at most this, so
    // a name reaches one more character than it (31, its slot's room before the NUL).
    std::uint32_t entry_max = 30;
    // The controls screen's page and the axis the axes page opened.
    std::uint32_t controls_page = 0;
    std::uint32_t axis_number = 0;
    // The control the controls page is learning: 1 while one is, its code and row, and the game
    // clock when the learning began.
    std::uint8_t learning_control = 0;
    std::uint16_t learned_code = 0;
    std::uint32_t learned_row = 0;
    std::uint32_t learning_since = 0;
    // The place after the last row a standings page drew.
    std::uint32_t first_shown = 0;
};

// What a saved game is built from, `menu_blocked` (bit 0: the screen takes no keys), two flag
// bytes and the `sensiblesaving` word.
struct StateStore {
    Image<64> saved_game_source;
    std::uint8_t menu_blocked = 0;
    std::uint8_t flag_7 = 0, flag_8 = 0;
    std::uint32_t sensiblesaving = 0;
    std::uint8_t class_mode = 1;  // 1 or 2 (the results by class)
    // The review screens' kind and the results-pending byte of the event flows.
    std::uint32_t review_kind = 0;
    std::uint8_t results_pending = 0;
    // The service area's box: bit 0 of `box_locked` while a box is open, the box's kind (1 gear
    // ratio, 2 tyre, 3 steering, 4 brakes, 5 ride height, 6 suspension stiffness) and the
    // over-time mark the service screen shows (0 none).
    std::uint8_t box_locked = 0;
    std::uint32_t box_kind = 0;
    std::uint32_t over_time = 0;
    // The stage best times list's switch (not 0: each line shows its seal code instead of its
    // time; the best-times view's details choice, which also picks its caption) and the leader's
    // time its first line keeps for the gaps of the others.
    std::uint8_t seal_codes = 0;
    std::uint32_t leader_time = 0;
    // The inspection: each of items 2..15's damage limit and the penalty it costs at or above
    // it, the inspection panel's marks (items 2..5, 7..14, then the end word -1) and the service
    // penalty word the service screen's clock writes.
    std::array<std::uint32_t, 14> inspection_limits{}, inspection_penalties{};
    std::array<std::uint32_t, 13> inspection_marks{};
    std::uint32_t service_penalty = 0;
    // The fades between the service screens (level 0 clear, 238 dark) and 1 while the chosen
    // repairs are carried out.
    std::uint32_t fade_start = 0, fade_elapsed = 0, fade_level = 0;
    std::uint8_t repairs_running = 0;
    // The stage group (0 or 1) the time trial's stage screens last showed: the group the race
    // is chosen from.
    std::uint32_t chosen_group = 0;
};

// The carousel of 3D models: its record (entries, wanted textures, placement, position and the
// phase of the turn in hand) and the turn's clock: the time of the last step, the time it used
// and the turn's state (0 at rest, 2 turning back, any other turning on). The lists it was filled
// from and the pictures it keeps are the event store's carousel.
struct CarouselStore {
    scene::CarouselRecord record;
    // The captions' group the highlighted item's caption is taken from (0..6 and 21; any other
    // value: no caption box).
    std::uint8_t caption_group = 255;
    std::uint32_t last_time = 0, elapsed = 0;
    std::uint8_t state = 0;
};

using ScreenItemsStore = std::array<std::uint32_t, remembered_choices>;
// Until a screen remembers a choice of its own it opens on its first item (item numbers count
// from 1: a remembered 0 would name no item, and the first move on that screen would fail).
inline constexpr ScreenItemsStore first_choices = [] {
    ScreenItemsStore choices{};
    choices.fill(1);
    return choices;
}();

// The pick byte (bit 0: the highlighted item was picked), `no_blink` and the key being learnt.
struct EntryStore {
    std::uint8_t pick = 0;
    std::uint8_t no_blink = 0;
    // The key capture of the redefine-keys pages: bit 0 of `key_word` while a key is awaited, and
    // the place (0..11) of the binding the key goes to.
    std::optional<std::uint32_t> key_row;
    std::uint32_t key_word = 0;
};

// The running name entry: the characters typed so far, the name as it was when the entry began
// (put back by Escape, or by Return on an empty name) and the active byte (1 while the entry
// runs). Read and written as one record.
struct NameEntryState {
    std::uint32_t length = 0;
    std::array<std::uint8_t, 31> saved{};
    std::uint8_t active = 0;
    friend bool operator==(const NameEntryState&, const NameEntryState&) = default;
};

// The option values the option pages step, words 0..17; word 11 is `audio_quality`, 12 and 13
// the sound modes chosen for it.
inline constexpr std::size_t option_word_count = 18;
inline constexpr std::size_t audio_quality_word = 11;
// Word 14: the volume the flows' spoken introductions play at (0..64).
inline constexpr std::size_t speech_volume_word = 14;
using OptionsStore = std::array<std::uint32_t, option_word_count>;

// The keys being redefined: a player's twelve keys and the one being learnt.
struct KeysCell {
    std::array<std::uint32_t, 12> keys{};
    std::uint32_t learning = 0;
    // The key bindings being edited: eleven key codes, as a player record holds them at 80..123.
    std::array<std::uint32_t, 11> bindings{};
    // The keys a capture passes over unless they are already bound: codes ended by a 0 byte.
    std::array<std::uint8_t, 31> reserved{};
};

// Championship state, the clock at the last key press on a screen, the clock base of
// `blink_slow`, four words after it and the championship byte.
struct ChampStore {
    std::array<std::uint32_t, 4> state{};
    std::uint32_t key_time = 0;
    std::uint32_t blink_base = 0;
    std::array<std::uint32_t, 4> words{};
    std::uint8_t champ_byte = 0;
    // 1 when the best-times store held its tables filled as the main menu opened, else 0.
    std::uint32_t best_times_present = 0;
    // The first row (from 1) of the ten the results tables show, and the event mode (2, 3, or 19
    // for the mode with three standings tables).
    std::uint32_t first_row = 1;
    std::uint8_t event_mode = 0;
    // The first row of the standings page after the one drawn.
    std::uint32_t next_page_row = 0;
    // The first player's place the standings screens open at, capped by the screen.
    std::uint32_t shown_place = 0;
    // The service areas passed in the championship and whether the players gave the event up.
    std::uint32_t service_count = 0;
    std::uint8_t given_up = 0;
    // The championship's services word the options file keeps.
    std::uint32_t kept_services = 0;
    // The stage choice's flag, which the stage tables of the choice read (0 on opening the choice).
    std::uint8_t stage_choice_flag = 0;
    // The best-times view's choice: the stage group (0 to 3), the entry of its stage list, the
    // stage's record index and the second set's flag (1: the time trial's records). The view
    // opens on the first stage: stage numbers count from 1, and the championship table's walk
    // refuses a stage 0.
    struct BestTimesChoice {
        std::uint32_t group = 0, stage = 0, number = 1;
        std::uint8_t second_set = 0;
    } best_times_choice;
};

// The word of `ChampStore::words` whose player the class times page lights.
inline constexpr std::size_t highlighted_player_word = 0;

// A player's result of a stage: place 1..4, time bonus, position points, the stage's figure, the
// stage score (bonus + points + figure), the total before the stage and the total after it.
namespace result_word {
inline constexpr std::size_t place = 0, time_bonus = 1, position_points = 2, figure = 3, stage_score = 4,
                             total_before = 5, total_after = 6;
}
using PlayerResult = std::array<std::int32_t, 7>;

// The results after a race, as the results screens keep them: the finishing order (places 1..4
// as the players' byte offsets 0, 4, 8, 12), the four players' results, the rallies done and the
// four time-trial figures.
struct ResultsStore {
    std::array<std::uint32_t, 4> order{};
    std::array<PlayerResult, 4> players{};
    std::uint32_t rallies_done = 0;
    std::array<std::uint32_t, 4> time_trial_figures{};
};

// The arcade run: its level, stage and words, the level's progress word and the levels won
// (one flag a level 1..8).
struct ArcadeStore {
    // 1 when the race just run is followed at once by the next player's (the event runner's flag).
    std::uint32_t next_player = 0;
    std::uint32_t arcade_level = 0, arcade_stage = 0;
    // 1 when the current level is lost.
    std::uint8_t failed = 0;
    std::array<std::uint32_t, 4> words{};
    std::uint32_t progress = 0;
    std::array<std::uint8_t, 8> levels_won{};
};

// The network screens' selection (their lists, the lobby's buttons, the settings rows): whether a
// row is lit and which, the row drawn at the top, the input tick of the last turn and the tick at
// which the highlight last moved (the blink counts from it).
struct ListState {
    std::uint32_t highlight_on = 0;
    std::uint32_t highlighted = 0;
    std::uint32_t first_shown = 0;
    std::uint32_t now_tick = 0;
    std::uint32_t blink_base = 0;
};

// The menu drawing's own words: the button cursor (where the last remembering button began
// and then where its run ended), the paging switch (1: sideways moves turn the pages of
// `page_turner`) and the one-shot notice flag the menu frame prints made text 0x1000 under.
struct MenuDrawStore {
    std::int32_t cursor_x = 0, cursor_y = 0;
    std::uint8_t paging = 0;
    std::uint8_t notice = 0;
};

// A paging menu's pages: the count, the page shown, the last step (0 after a move to the next
// page, -1 after one to the previous) and the last direction (1 next, 2 previous).
struct PageTurner {
    std::int32_t count = 0, page = 0, last_step = 0;
    std::uint8_t last_direction = 0;
};

}  // namespace zelk::menu

namespace zelk::menu {

// The window words the screen loop keeps: the clock at the frame's idle poll, the clock when the
// screen was set up, and the time the screen has shown since (kept beside the window words until
// the race's shared owner holds it).
struct ScreenClock {
    std::uint32_t frame_clock = 0;
    std::uint32_t screen_start = 0;
    std::uint32_t screen_time = 0;
};

}  // namespace zelk::menu
