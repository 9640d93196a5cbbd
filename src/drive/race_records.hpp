// The records a race runs on and the RaceContext that bundles them: the race's own words beside
// the owners' cells, the cars' draw records and the hooks into the subsystems that draw, sound,
// read devices and step the cars. Each holds the fields the race loop and the drive step use,
// under the names the game gives them. The network race reads the net store.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "draw_calls/states/states.hpp"
#include "shell/input/take_screenshot.hpp"
#include "drive/computer_driving.hpp"
#include "drive/replay_cameras.hpp"
#include "drive/quit_preparation.hpp"
#include "drive/replay_step.hpp"
#include "drive/two_car_order.hpp"
#include "input/layouts.hpp"
#include "drive/tyre_change_game.hpp"
#include "owners/owners.hpp"
#include "physics/course/broken_parts.hpp"
#include "physics/course/damage_notices.hpp"
#include "physics/course/race_camera.hpp"
#include "physics/probe_points.hpp"
#include "physics/race_slot.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::net {
struct NetStore;
}
namespace zelk::string_table {
struct TextContext;
}
namespace zelk::race::replay_v2 {
struct ReplayCell;
}
namespace zelk::physics {
struct CarLightingSources;
struct CourseTracking;
struct FaceTables;
struct SoundFeed;
struct SplitRanking;
}

namespace zelk::drive {

// One car's entry of ShownCars: whether a view shows it, and which.
struct ShownCar {
    std::uint32_t shown = 0;
    std::uint32_t view = 0;
    friend bool operator==(const ShownCar&, const ShownCar&) = default;
};
using ShownCars = std::array<ShownCar, 8>;

// A 32-byte entry of the replay's car list: the word at byte 24 and the flags at byte 28.
using CarListEntry = Image<32>;
inline constexpr std::size_t car_list_word = 24;
inline constexpr std::size_t car_list_flags = 28;

// The picture series of a replay captured to pictures: a NUL-ended name whose characters 5 to 10
// (from 1) are a six-digit counter, as the viewer's pattern "rpl\000000.png" has them, and the
// capture interval.
inline constexpr std::size_t picture_name_size = 16;
using PictureName = std::array<char, picture_name_size>;
struct PictureSeries {
    std::uint32_t on = 0;
    PictureName name{};
    std::uint32_t interval_ms = 0;
};

// The stuck-car watch of one car: the off-course mark its last physics step left, the steps it
// has stood still off the course, and the recovery values set while it is counted.
struct StuckWatch {
    std::uint32_t off_course = 0;
    std::uint32_t count = 0;
    std::uint32_t recovery = 0;
    std::array<std::uint32_t, 2> recovery_pair{};
};

// The race's own words, held with its records for one race (drive::OwnedRace): the words that
// have a cell of the Session are the cells' (race::owner_*, named below where they sit); the live
// plain slot is the owners' (Owners::plain).
struct RaceWords {
    // The display record the frame's 3D states read (its dithering word) and raise their flag in.
    draw_calls::states::DisplayStates display;
    // The due steps' clock words.
    std::uint32_t race_time = 0;
    std::uint32_t stepped_time = 0;
    std::uint32_t last_clock = 0;
    std::uint32_t steps_due = 0;
    std::uint32_t race_ticks = 0;
    float step_blend = 1.0f;
    // Each player's buttons pressed since the last turn that stepped (taken from the input store
    // as a turn's steps begin): every step of the turn reads them as held, so a button let go
    // before the turn is still seen once, at the end of the turn too.
    std::array<std::uint32_t, input::player_count> pressed_buttons{};
    // The car and player counts, the game mode, the views and their cars, the view switch, the
    // slow-motion word "morvarps", the split mode and layout, the pause byte and the race's copy
    // of this machine's player number (the local car) are the race cells' (race::owner_shared).
    // The quit question.
    std::uint8_t third_answer_offered = 0;
    std::uint8_t quit_pictures = 0;              // the option: the pad's pictures in the question
    std::optional<PreparedQuestion> question;  // from the question's opening to its closing
    // The views: the car list's entry of the first view, this machine's car in a network race.
    std::uint32_t first_entry = 0;
    std::uint32_t viewed_car = 0;
    std::uint8_t view_labels_off = 0;
    ShownCars shown_cars{};
    // The replay owner's car list, used while car_list_used is 1. Its lock also guards the step
    // table; a holder that fails marks it broken, and later holders take it all the same.
    std::uint8_t car_list_used = 0;
    std::uint8_t show_listed_cars = 0;
    PoisonLock car_list_lock;
    std::optional<std::vector<CarListEntry>> car_list;
    // The replay's width: the four-car flag tapes cars 2 and 3, the eight-car flag cars 4 to 7.
    std::uint8_t four_car_flag = 0;
    std::uint8_t eight_car_flag = 0;
    std::uint32_t sound_views = 2;  // the race sound tables' view count, never below 2
    // The overlay's countdown of players 1 and 2.
    std::array<std::uint8_t, 2> countdown_on{};
    std::array<std::uint32_t, 2> countdown_digit{};
    // The frame.
    // (The credits race's word is the blocks store's, its rolled-off flag the credits state's.)
    std::uint32_t skip_drawing = 0;
    std::uint32_t screen_width = 800, screen_height = 600;
    std::uint32_t race_start = 0, race_elapsed = 0;
    float frame_rate = 0.0f;
    PictureSeries pictures;
    bool loop_running = false;
    // The replay owner's step table of eight-car replays: while recording the second's steps so
    // far, while playing the staged block's decoded state records.
    StepTable step_table;
    // The race sound record's duel levels and the Session's second random word.
    DuelSounds duel;
    std::uint32_t second_random = 0;
    // The Session's word of the last step's keys. (The computer-driving record and the drive
    // settings are the race cells', the word that hands every car to the computer the blocks
    // store's.)
    std::uint32_t previous_keys = 0;
    // The contact class of each object kind (the kind table and its material records), the race
    // slots of the blocks store with their resting rows, and the ground query and skip mask the
    // race's searches share.
    std::array<std::uint8_t, 256> contact_classes{};
    physics::RaceSlots race_slots;
    // The race's part settings the falling parts read (their slots are race_slots; their fall
    // limits and throw factor are the blocks store's, the cars' notice queues and the race
    // camera's records the race cells').
    physics::PartFall part_fall;
    physics::GroundRecords ground;
    // The replay cameras' words: the replay work, the camera records' classes (the camera
    // block's), the wishes of cars 4 to 7 (the replay block store's), the players' car word, the
    // further players' offset and the random word (Cameras 1 and 2 are the replay owner's; the
    // two view switches and the players' option bits the race view cell's).
    struct ReplayCameraState {
        ReplayWork work;
        std::array<std::uint32_t, 52> camera_classes{};
        std::array<std::uint32_t, 4> later_wishes{};
        std::uint32_t players_car_word = 0x00010000;
        std::uint32_t further_offset = 0;
        std::uint32_t random = 0;
    } replay_cameras;
    // The tyre-change game: its record, the best time and holder, the last result and the first
    // player's name record. No game data gives the factors A, B, C, D and U: with these a change
    // costs from 1 to 8 seconds.
    struct TyreChangeWords {
        TyreChangeRecord record;
        TyreChangeFactors factors{1.0, 1.0, 0.0, 1.0, 1.0};
        TyreChangeBest best;
        std::uint32_t last_time = 0;
        std::array<std::uint8_t, 32> first_player_name{};
    } tyre_change;
    // The stuck-car watch of each car, and the race's reset time that each reset moves on.
    std::array<StuckWatch, 8> stuck_watch{};
    std::uint32_t stuck_reset_time = 0;
};

// The car draw records: per car the previous and the current 280-byte record, under the lock
// that the frame drawing takes too.
inline constexpr std::size_t draw_record_size = 280;
using DrawRecord = Image<draw_record_size>;
struct DrawRecords {
    std::mutex lock;
    std::array<std::array<DrawRecord, 2>, 8> records{};  // [car][0 previous, 1 current]
};

// The input record of the current car is the replay owner's (the Session's race cells); the
// keys, the typed key, the pads' presses and answers and the tyre-change button are the input
// store's (`RaceContext::input_store`).
using InputRecord = race::InputRecord;
namespace controls = race::controls;

struct RaceContext;

// The hooks into the subsystems the race calls. They are callbacks, not stand-ins: the race runs
// on its context, which holds no owners, so what reaches the owners is handed in by the race's
// maker: `owned_race` fills them with the owners' own steps (the window, the screen's 2D, the
// frame, the sounds, the input, the texts, the tyre change, the question's pad and hints), and
// tests script them. Every hook has a default that does the least the race needs (see
// default_hooks).
struct RaceHooks {
    // The turn's key step: by default `gfx::take_screenshot` over the context's loop handles (the
    // key tables, the race freeze pair and a screenshot while keypad 0 is held); an error ends
    // the race.
    std::function<Status(RaceContext&)> key_step;
    std::function<Status(RaceContext&)> sound_step;
    std::function<Status(RaceContext&)> read_player_input;
    std::function<Status(RaceContext&)> car_physics_step;  // empty: the physics step
    std::function<void(RaceContext&)> follow_window;
    std::function<bool(RaceContext&)> window_closed;
    std::function<void(RaceContext&)> leave_on_close;
    std::function<Status(RaceContext&)> draw_race_frame;
    std::function<bool(RaceContext&)> lock_screen;
    std::function<bool(RaceContext&)> show_frame;
    std::function<Status(RaceContext&, std::string_view name)> write_picture;
    std::function<Status(RaceContext&, std::string_view text, std::int32_t x, std::int32_t y)> draw_text;
    std::function<void(RaceContext&, std::string_view text, std::array<std::int32_t, 4> box, std::int32_t y)>
        draw_scaled_text;
    std::function<std::string(std::uint32_t id)> text_of;
    std::function<bool(RaceContext&, std::uint32_t notice_id)> prepare_question;
    // The player's pad for the question's pictures; the yes/no hints of the plate without them;
    // the locked screen the plate draws on (none: it cannot be locked, no plate this frame).
    std::function<QuestionPad(RaceContext&)> question_pad;
    std::function<std::optional<shell::PlayerHints>(RaceContext&)> question_hints;
    std::function<PlateCanvas*(RaceContext&)> plate_canvas;
    // The race's sounds stopped while the quit question asks and started again after it.
    std::function<Status(RaceContext&)> stop_sounds;
    std::function<Status(RaceContext&)> start_sounds;
    // Each second of the start's countdown, its sample (the sample itself is queued through the
    // race's audio, `RaceContext::audio`).
    std::function<Status(RaceContext&, std::int32_t sample)> countdown_sound;
    // One turn of car 0's tyre change (0 while it goes on, else its cost), and its screen.
    std::function<Result<std::uint32_t>(RaceContext&, bool start)> tyre_change;
    std::function<Status(RaceContext&, const TyreChangeRecord&, std::uint32_t screen_state)> tyre_change_screen;
};

// The hooks with their defaults: nothing drawn or heard, no device input (the input record
// kept as it is), a window that never closes, every frame shown. The car step is left empty:
// the physics step of the car dynamics runs then; a set car step replaces it.
RaceHooks default_hooks();

// The bundle of owner references a race runs on, handed unchanged to every step.
struct RaceContext {
    Session& session;
    RaceWords& race;
    ClockRecord& clock;
    InputRecord& input;  // the replay owner's input record (Session::race.input_record)
    input::InputStore& input_store;
    net::NetStore& net;  // the network race's players, flags and inboxes
    DrawRecords& draws;
    RaceHooks& hooks;
    audio::AudioShared* audio = nullptr;  // the countdown's samples go here when given
    // The race's light colours for car lighting (the step adds the race's pause switch); none: the
    // cars keep their light.
    const physics::CarLightingSources* lighting = nullptr;
    // The scene's object tables the contact faces read; none: no object has a material or points.
    const physics::FaceTables* face_tables = nullptr;
    // The race's car-to-player table and the split crossing's words; none: no player hears a cue.
    physics::CourseTracking* tracking = nullptr;
    // The cheats record's flag word as the race started.
    std::uint32_t cheat_bits = 0;
    // The race's split ranking record; none: no split is ranked, the split gaps stay as they are.
    physics::SplitRanking* split_ranking = nullptr;
    // The race's sound words and sound objects the physics step hands over to; none: the cars'
    // physics is not heard.
    physics::SoundFeed* sound_feed = nullptr;
    // The language's answer texts the quit question's keys are read against; none: every text
    // empty, so only the default letter answers.
    const input::layouts::AnswerTexts* answer_texts = nullptr;
    // The replay cell a recording writes its seconds into; none: nothing is recorded.
    race::replay_v2::ReplayCell* replay_cell = nullptr;
    // The loop handles the key step reads the keys through and writes screenshots with; none: no
    // keys are taken.
    shell::LoopHandles* loop_handles = nullptr;
    // The lexicon the credits print their texts from; none: the credits scroll unprinted.
    const string_table::TextContext* texts = nullptr;
};

// Process-wide flags of the race.
std::atomic<bool>& steps_while_waiting();  // the due steps run behind the quit question
std::atomic<bool>& race_loop_done();       // the loop ended normally

// A race notice: a text, when it was first shown (-1 until then) and the added text's id.
struct RaceNotice {
    std::string text;
    std::int64_t shown_at = -1;
    std::uint32_t text_id = 0;
};
inline constexpr std::size_t race_notice_room = 4;
struct RaceNotices {
    std::mutex lock;
    std::deque<RaceNotice> list;
};
RaceNotices& race_notices();
// The added text of the notice of a race that is not recorded ("This race is not recorded: {}").
inline constexpr std::uint32_t not_recorded_text = 0x21F7;
// Appends a notice; the oldest goes when the list already holds four.
void add_race_notice(RaceNotice notice);

}  // namespace zelk::drive
