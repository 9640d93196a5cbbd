// The thirteen owners that hold the whole game state. They are built once, on a thread of their
// own with a large stack, before the first start-up step, and live at fixed addresses until the
// process ends: nothing ever frees them. Tables whose values come with the game's data hold
// placeholders of the right shape until their owning subsystems fill them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "files/open/scratch.hpp"
#include "gfx/owner.hpp"
#include "gfx/screen/window_record.hpp"
#include "gfx/textures/reload_system_textures.hpp"
#include "input/store.hpp"
#include "install/pages/vars.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/service_record.hpp"
#include "net/store_handle.hpp"
#include "records/stages_store.hpp"
#include "shell/window/game_clock.hpp"
#include "strings/language_owner.hpp"
#include "strings/load_language.hpp"
#include "zelk/base/memory/borrow_flag.hpp"
#include "zelk/base/memory/flagged.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/core/race/plain_slot.hpp"
#include "zelk/core/race/race_sounds.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"
#include "zelk/core/saves/best_times_store.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "zelk/core/saves/slot_store.hpp"
#include "zelk/core/scene/draw_lists.hpp"
#include "zelk/core/scene/menu_models.hpp"
#include "zelk/core/scene/object_tables.hpp"

namespace zelk {

using Bytes = std::vector<std::uint8_t>;


namespace owners {

inline constexpr std::size_t construction_stack = 18'612'232;

inline constexpr std::size_t sample_count = 1275;
inline constexpr std::size_t sound_record_count = 461;
inline constexpr std::size_t sound_record_size = 52;
inline constexpr std::size_t path_table_size = 464;
// The screens' locale text record (menu_state/menu_owner.hpp).
using menu::locale_pieces_at;
using menu::locale_record_size;
using menu::locale_text_flag;
using menu::locale_text_size;
// The fonts' memory list's size in kilobytes before it is scaled by the screen's bytes a pixel.
inline constexpr std::uint32_t fonts_kilobytes = 256;
inline constexpr std::size_t car_count = 34;
inline constexpr std::size_t driver_count = 180;
inline constexpr std::size_t player_record_size = 652;
inline constexpr std::size_t best_times_size = 3208;

}  // namespace owners

struct StartDate {
    std::uint8_t weekday = 0, day = 0, month = 0;
    std::uint16_t year = 0;
    std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
    // day | month << 8 | year << 16
    std::uint32_t day_to_year() const { return day | std::uint32_t{month} << 8 | std::uint32_t{year} << 16; }
};

struct ProcessorRecord {
    std::uint32_t family = 4, signature = 0;
    std::array<char, 12> vendor{};
    std::uint32_t fpu_present = 0;
    std::array<std::uint32_t, 4> features{};
    std::uint32_t amdk3d = 0, machine_type = 1, after_version = 0;
};

struct VersionRecord {
    std::uint32_t size = 148, major = 0, minor = 0, build = 0, platform = 2;
    std::array<char, 128> text{};
};

struct WindowFlags {
    std::atomic<std::uint32_t> quit{0};
    std::atomic<std::uint32_t> active{0};
    std::atomic<std::uint32_t> focus{0};
    std::atomic<std::uint32_t> key_thread{0};
    // The game's 20 ms input ticks, counted by the input thread.
    std::atomic<std::uint32_t> input_ticks{0};
};

struct SystemOwner {
    Flagged<records::StagesStore> stage_tables;
    std::array<char, 27> version_tag{};
    std::array<char, 90> credit_line{};
    StartDate start_date;
    // The file layer's 65,536-byte scratch buffer behind its borrow flag: paths are built in it.
    files::scratch::ScratchArea scratch;
    ProcessorRecord processor;
    VersionRecord version;
    std::array<char, 80> start_date_text{};
    std::uint32_t program_length = 0;
    std::array<std::uint32_t, 2> ones{1, 1};
    // The window's record: its quit switch, focus, processor flag and screen description.
    shell::WindowRecord window_record;
    WindowFlags window;
    ClockRecord clock;
    // The menu screens' frame clock, set-up time and shown time.
    menu::ScreenClock screen_clock;
    // The version text of the version box (at most 21 characters before its NUL).
    std::array<char, 22> version_text{};
    // The count of runs the options carry (the kept table's `runs`).
    std::uint32_t runs = 0;
    // The game variables the settings text's `notaskswitch` and `v3driverfix` set; nothing else
    // reads them.
    std::uint32_t notaskswitch = 0, v3driverfix = 0;
    // The shell's angle word: a whole turn as the race sound tables add it up when they are first
    // prepared.
    float angle = 0.0f;
};

struct ViewRecord {
    std::uint32_t view = 0;
    std::uint32_t last_column = 799, last_row = 599;
    std::uint32_t pair_a = 128, pair_b = 64;
    std::uint32_t low_a = 0x80000000u, low_b = 0x80000000u;
    std::uint32_t scale = 256, one = 1, two = 2;
    std::array<float, 4> unit{1.0f, 1.0f, 1.0f, 1.0f};
    // -1: a quad whose fourth corner repeats another stays a quad when the course's normals are
    // stored while this view is current.
    std::int32_t quad_corners = 0;
    Bytes work;  // the largest of 65,608 and 16,432 bytes
};

struct SceneOwner {
    draw_calls::DrawRecorders recorders;
    std::array<ViewRecord, 8> views;
    // The file numbers texts (scene::file_numbers_store).
    std::array<std::uint8_t, owners::path_table_size> path_texts{};
    std::array<Bytes, 3> work_records;
    // What the level-load steps set: the word several steps leave their last intermediate value
    // in, the copy of the race-level flag, the system-plate slots (0xFF: none), the two refresh
    // switches, the texts of the system-texture reload, the texture slot tables and the four
    // colour ramps of 256 ARGB entries.
    std::int32_t temporary = 0;
    std::uint8_t race_level = 0;
    // The view being drawn (-1: none).
    std::int32_t current_view = -1;
    std::array<std::uint8_t, 8192> system_plate_slots{};
    std::array<std::uint32_t, 2> refresh_switches{};
    scene::SystemTextureTables system_textures;
    scene::TextureSlots texture_slots;
    std::array<std::uint32_t, 4 * 256> colour_ramps{};
    // The objects' tables and the buffer object files are read into.
    scene::ObjectTables objects;
    Bytes object_buffer = Bytes(0x40000, 0);
    scene::DrawLists draw_lists;
    // The front end's turning models.
    scene::MenuModels menu_models;
};

template <std::size_t N>
constexpr std::array<std::uint32_t, N> filled_words(std::uint32_t value) {
    std::array<std::uint32_t, N> words{};
    words.fill(value);
    return words;
}

struct SoundSlot {
    std::uint32_t used = 1;
    std::uint32_t sample = 0;
};

struct CarSound {
    std::array<SoundSlot, 10> slots{};
    std::array<std::int32_t, 2> volumes{-111, -111};
    std::int32_t car_word = 0;
    std::uint32_t seventeen = 17, thousand = 1000;
    float one = 1.0f;
    std::uint8_t flag = 1;
};

struct SoundSettings {
    std::int32_t unread_option_f0 = 1;  // kept and saved with the options; nothing reads it
    std::int32_t race_music_on = 0;     // 1: a race plays its music
    std::int32_t music_volume = 32;     // 0..64, every menu tune
    std::int32_t race_music_volume = 32;
    // The option pages' volumes (0..64) that the options file keeps: the general volume (heard
    // as the master volume), the menu music's and race music's levels beside the tunes' own
    // volumes above (the main menu's opening makes the levels the tunes' volumes, so they start
    // at the tunes' own), the race effects, menu voices, co-driver's voice, engine and menu
    // effects, and the films' volume the films play at.
    std::int32_t general_volume = 0, menu_music_level = 32, race_music_level = 32, race_effects_volume = 0,
                 menu_voices_volume = 0, codriver_voice_volume = 0, engine_volume = 0, menu_effects_volume = 0,
                 film_volume = 64;
};

// The menus' speech row being played: the place of the last sample played within the row, the
// row's key (0x1000 + its first entry) and whether the row is still playing.
struct SpeechRowState {
    std::uint32_t row_position = 0;
    std::uint32_t row_key = 0;
    std::uint8_t row_playing = 0;
};

struct SoundsOwner {
    std::vector<SoundSlot> menu_slots, race_slots;
    std::vector<std::uint16_t> timings;
    std::array<CarSound, 8> cars;
    std::array<std::array<std::uint8_t, 120>, owners::car_count> engines{};
    std::vector<std::array<std::uint8_t, 64>> records64;
    // The race's sound objects, listeners, per-kind tables and sound clock.
    std::unique_ptr<race::RaceSounds> race_sounds = std::make_unique<race::RaceSounds>();
    // The sound sets store (ten sections of sample lists that the audio thread loads from) and the
    // ten-entry sample list beside it; -1 ends a list. Built with the game's own values
    // (audio/built_in_sounds.hpp), as are the race's per-kind sound sets and the engine records.
    std::array<std::uint32_t, 619> sets_store = filled_words<619>(0xFFFFFFFFu);
    std::array<std::uint32_t, 10> ten_list = filled_words<10>(0xFFFFFFFFu);
    // The sound settings the options and the menus read and write.
    Flagged<SoundSettings> settings;
    Flagged<SpeechRowState> speech_row;
    // The game clock's time before which no further menu sound plays.
    std::int32_t next_menu_sound_time = 0;
    // The two race counters the input thread is handed: 1 when a single local player races (else
    // 2), and the race's active sound objects (0 outside a race).
    std::atomic<std::uint32_t> single_player{1};
    std::atomic<std::uint32_t> sound_objects{0};
};

// The audio side's shared record: the queue, the device words, the trace switch, the samples'
// name keys, facts and names store.
struct AudioOwner : audio::AudioShared {
    std::uint32_t sounds_stopped = 0;
    // (The race-level flag that the audio command queue reads is the shared record's trace switch.)
};

struct ControlBlock {
    std::int64_t none = -1;
    std::array<std::int64_t, 6> bindings{-1, -1, -1, -1, -1, -1};
    std::uint32_t player = 0;
    std::array<std::uint32_t, 3> figures{75, 10, 10};
    std::array<std::uint8_t, 4> bytes{0x00, 0x10, 0x01, 0x02};
    std::array<std::uint32_t, 2> words{1, 2};
    std::uint8_t last = 0xFF;
};

struct TextEntryOwner {
    std::mutex blocks_lock;
    std::array<ControlBlock, 4> blocks;
    std::mutex settings_lock;
    std::array<std::string, 4> rows, shifted_rows;
    std::string keypad;
    std::array<std::array<std::optional<std::string>, 5>, 4> texts;
};

struct PictureOwner {
    // The picture buffers, each behind its holder's lock ("no picture buffer" while absent).
    std::array<memory::BlockHolder, 3> buffers;
    std::uint32_t width = 800, height = 600;
    // The graphics owner: the screen-mode table with its sizes and listed modes, the chosen
    // menu and race modes, and the picture fields.
    gfx::GfxOwner gfx;
    std::uint32_t screen_mode = 0, picture_mode = 0;
    std::uint32_t picture_size = 0;
    std::uint32_t picture_present = 0;
    std::atomic<std::uint32_t> picture_generation{0};
    memory::OwnerCount counted_bytes;  // the bytes counted in for the buffers
    std::uint32_t holding_block = 0;
    std::array<std::uint32_t, 4> masks{};
    std::array<std::uint32_t, 2> layout{};
    std::uint32_t white = 0, white_second = 0;
    std::array<std::uint32_t, 4> textures{0xCC000003u, 0xCC000003u, 0xCC000003u, 0xCC000004u};
    std::uint32_t screen_handle = 0xCD000000u;
    std::uint32_t palette_sheet = 0;
    // The jade font's file; its bytes live in the glyph store's jade font window.
    std::string font_bundle = "files\\d\\gfx\\jade.bun";
    // The scratch list the font sheets are cut in, with its size in kilobytes before scaling.
    gfx::ListFields font_scratch;
    std::uint32_t font_scratch_kilobytes = 1024;
    // The installer's palette, packed for the open screen.
    std::array<std::uint32_t, 256> install_palette{};
};

// One local player's 652 bytes (players_store.hpp gives the layout).
using PlayerRecord = Image<owners::player_record_size>;

// The names area: four parts of 320 bytes in all, each behind its own flag (names_store.hpp).
struct NameStore {
    Flagged<Image<128>> names;   // four names of 32 bytes
    Flagged<Image<128>> second;  // reached only byte by byte
    Flagged<Image<32>> edited;   // the name being typed
    Flagged<Image<32>> last;
};

// The 180 computer drivers' records of 148 bytes, then the end word (drivers_store.hpp).
inline constexpr std::size_t driver_record_size = 148;
inline constexpr std::size_t drivers_table_size = owners::driver_count * driver_record_size + 4;
using DriversTable = Image<drivers_table_size>;

// The cheats store's four words: the pending flag, the kept shown-car index, the cheat bits (bit n:
// cheat n on) and the start word.
struct CheatWords {
    std::uint32_t pending = 0;
    std::uint32_t kept_shown_car = 0;
    std::uint32_t bits = 0;
    std::uint32_t start_word = 0;
};

struct PlayersOwner {
    std::array<Flagged<PlayerRecord>, 4> players;
    std::array<std::array<std::uint8_t, 120>, owners::car_count> cars{};
    std::array<std::uint32_t, owners::car_count> handles{};
    // The car figures' area of the game data (its tables are named by their game addresses) with
    // the fourteen thresholds of the figures.
    Image<4224> figures_area;
    std::array<std::uint32_t, 14> figure_thresholds{};
    Flagged<DriversTable> drivers;
    // The lists of cars the menus offer, and the kept and shown lists as car numbers.
    std::unique_ptr<saves::car_lists::CarLists> car_lists = std::make_unique<saves::car_lists::CarLists>();
    std::uint32_t state = 0;
    std::uint32_t flags = 0;
    NameStore names;
    Flagged<CheatWords> cheats;  // the cheat switch word they turn on is race::owner_shared's
    // The car set-ups' word the options carry (the kept table's `set_ups`).
    std::uint32_t set_ups = 0;
    // The service area's repairs and set-up values (menu_state/service_record.hpp).
    Flagged<menu::ServiceRecord> service;
    // What loading a language sets for the players: their keyboard layout behind its mutex,
    // their locale values, and the font word the font building reads.
    language::LanguageTargets language_targets;
};

// The options state's own cell: four words that the options carry unread.
using OptionsCellWords = std::array<std::uint32_t, 4>;

struct SavesOwner {
    // The nine saved tables, their set-up record and the six rally lists.
    std::unique_ptr<saves::BestTimesStore> best_times_store;
    // The rally lists' first contents: two words, then twenty entries of 40 words, each a word
    // before a best-time row.
    std::array<Bytes, 6> best_times;
    // The slot lists, the save buffer and the automatic files' order.
    saves::SlotStore slots;
    std::int32_t minus_one = -1;
    std::uint32_t save_notice = 0;
    Flagged<OptionsCellWords> options_cell;
    // Two words of the saved games that the options carry (the kept table's `saved_games_a`, `_b`).
    std::uint32_t saved_games_a = 0, saved_games_b = 0;
    // The settings text's `usesavegamekeys`: a loaded game also brings back its players' keys.
    std::uint32_t use_save_game_keys = 0;
    // The replay cell: the recording of the last race, its header, index and notes.
    std::unique_ptr<race::replay_v2::ReplayCell> replay_cell = std::make_unique<race::replay_v2::ReplayCell>();
};

// The thirteen members in their fixed order, and the input store beside them.
struct Owners {
    std::unique_ptr<Session> session;
    std::unique_ptr<SystemOwner> system;
    std::unique_ptr<SceneOwner> scene;
    // The race's live plain slot: the game thread's own copy of the plain variables, which the
    // frame drawing, the menus and the race start-up are given (scene workers draw with copies).
    std::unique_ptr<race::PlainSlot> plain;
    std::unique_ptr<SoundsOwner> sounds;
    std::unique_ptr<AudioOwner> audio;
    std::unique_ptr<TextEntryOwner> text_entry;
    net::NetStoreHandle network;  // the net store (net/store.hpp)
    std::unique_ptr<PictureOwner> picture;
    // The menus' state (the menu owner with its stores).
    std::unique_ptr<menu::MenuOwner> screens;
    std::unique_ptr<PlayersOwner> players;
    std::unique_ptr<install::InstallVars> install_vars;
    std::unique_ptr<SavesOwner> saves;
    // The one language record every text lookup reads: the strings owner, the lexicon's
    // header and room, the locale record and the base letters.
    std::unique_ptr<strings::LanguageOwner> language;
    // The input store the game thread shares with the input thread: the keyboard state the window
    // pump keeps, the players' devices and state words, the controller table and the profiles.
    std::unique_ptr<input::InputStore> input;
};

// Builds the owners on a thread with an 18,612,232-byte stack and waits for it. The result is
// never freed. Panics "a thread to build the owners on" or "the owners are built" on failure.
Owners& build_owners();

namespace owners {

Owners construct_owners();
ViewRecord build_view_record(std::uint32_t view);
// The 461 sound records as 52-byte rows of thirteen words.
std::vector<std::array<std::uint8_t, sound_record_size>> build_sound_records();
// The 23 texts of the file-number store at their positions.
std::array<std::uint8_t, path_table_size> build_path_texts();
// The text of saves table n while it is absent.
std::string_view missing_table_text(std::size_t n);
// The twelve key codes player n (0-3) starts with when the options give none: left, right,
// accelerate, brake, then the buttons'.
std::array<std::uint8_t, 12> starting_player_keys(std::uint32_t n);

// The game thread's slots: the thirteen members and the first recorder; null elsewhere.
struct Slots {
    Owners* owners = nullptr;
    draw_calls::DrawRecorder* recorder = nullptr;
};
void fill_slots(Owners& owners);
const Slots& slots();

}  // namespace owners

}  // namespace zelk
