/*
 * Builds the whole game state and makes it reachable from the game thread. build_owners allocates
 * one Owners and starts a thread that fills it through construct_owners, which gives each member
 * its starting values; it waits for that thread, so a caller gets complete owners or a panic. The
 * game thread must then call fill_slots, because the slots are thread local and stay null on a
 * thread that has not filled them. The tables at the top feed the builders by position, so their
 * order matters as much as their values.
 */
#include "owners/owners.hpp"

#include "shell/frame/frame_services.hpp"

#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/handles/platform_handles.hpp"

#include <pthread.h>

#include <fmt/format.h>
#include <cstring>
#include <exception>

#include "audio/built_in_sounds.hpp"
#include "audio/sample_table.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
namespace owners {
namespace {

// Stores the word in the machine's own byte order. Going through memcpy lets `at` be any byte
// address, aligned or not.
void put_word(std::uint8_t* at, std::uint32_t word) {
    std::memcpy(at, &word, 4);
}

// `at` is the text's first byte in the path table; `text` carries no NUL, which the zeroed table
// supplies.
struct PathText {
    std::size_t at;
    std::string_view text;
};

// Each position is the one before plus that text's length and one byte for its NUL: the first text
// has 25 characters, so the next starts at 26. Changing a text's length means moving all the
// positions after it. The last text ends at byte 461, inside the 464-byte table.
constexpr PathText path_texts[] = {
    {0, "files\\s\\data\\titledem.pcx"},  {26, "files\\a\\obj????.ro3"},
    {46, "files\\a\\obj????.lwo"},        {66, "files\\b\\obj????.ro3"},
    {86, "files\\b\\obj????.lwo"},        {106, "files\\g\\frnt\\obj????.ro3"},
    {131, "files\\g\\frnt\\obj????.lwo"}, {156, "files\\s\\extr\\obj????.ro3"},
    {181, "files\\s\\extr\\obj????.lwo"}, {206, "files\\r\\errorxx"},
    {222, "srcmaps\\mapxx.pcx"},          {240, "srcmaps\\keyxx.pcx"},
    {258, "files\\a\\textinfo"},          {275, "files\\m\\markinfo"},
    {292, "files\\b\\textinfo"},          {309, "files\\a\\objsinfo"},
    {326, "files\\b\\carsinfo"},          {343, "files\\s\\extr\\extrinfo"},
    {365, "files\\g\\frnt\\frntinfo"},    {387, "files\\b\\tx1822.pcx"},
    {406, "files\\b\\tx1823.pcx"},        {425, "files\\b\\tx1824.pcx"},
    {444, "files\\b\\tx1825.pcx"},
};

// The place in this list is the saves table's number, both for build_saves and for
// missing_table_text, so entries can't be reordered on their own.
constexpr std::string_view table_texts[] = {
    "no standings summary",       "no best-score table",        "no stage best times table",
    "no level best scores table", "no course best times table", "no standings table",
    "no championship history",    "no other stage times table", "no time trial times table",
};

// starting_player_keys narrows these codes to single bytes, so each must stay at 255 or below; the
// largest in the two lists is 107.
constexpr std::uint32_t player_two_keys[] = {79, 80, 77, 81, 82, 78, 83, 74, 72, 73, 76, 75};
constexpr std::uint32_t other_player_keys[] = {44, 45, 102, 107, 57, 105, 104, 38, 39, 46, 25, 40};
// The players' race numbers before anyone sets one, the project's own choice inside the numbers a
// player can step through (1 to 90): each player its own, its place among the four.
constexpr std::uint32_t starting_race_numbers[] = {1, 2, 3, 4};
// One sample for each of a car's ten sound slots, in slot order; build_sounds gives all eight cars
// the same ten.
constexpr std::uint32_t car_sample_numbers[] = {214, 213, 211, 212, 210, 235, 233, 232, 227, 228};

template <std::size_t N>
void put_text(std::array<char, N>& room, std::string_view text) {
    // At most N - 1 characters are copied, and the NUL is the zero already in the room, so the
    // room must start cleared. The version tag's 26 characters exactly fill its 27 bytes; a longer
    // text would be cut.
    std::memcpy(room.data(), text.data(), std::min(text.size(), N - 1));
}

std::unique_ptr<SystemOwner> build_system() {
    auto system = std::make_unique<SystemOwner>();
    // The tables are filled directly, past their borrow flag: no one else can hold the owner while
    // it is being built.
    records::build_stage_tables(system->stage_tables.value);
    put_text(system->version_tag, "Oskevar Rally 1.0.0 (zelk)");
    put_text(system->credit_line, "Oskevar Rally: written by the zelk developers");
    put_text(system->version_text, "zelk 1.0.0");
    return system;
}

std::unique_ptr<SceneOwner> build_scene() {
    auto scene = std::make_unique<SceneOwner>();
    // The eight slots carry only five view numbers: slots 5 to 7 start as view 0 again.
    constexpr std::uint32_t views[] = {0, 1, 2, 3, 4, 0, 0, 0};
    for (std::size_t n = 0; n < 8; ++n) scene->views[n] = build_view_record(views[n]);
    // The game thread's recorder starts with every state value and its texture at -957.
    scene->recorders.slots[0].states.values.fill(draw_calls::no_texture);
    // The path texts must be built before this copy, as the texture reload tables take their texts
    // from the scene's own table.
    scene->path_texts = build_path_texts();
    scene->system_textures.texts = scene->path_texts;
    for (auto& record : scene->work_records) record.assign(393392, 0);
    return scene;
}

std::unique_ptr<SoundsOwner> build_sounds() {
    auto sounds = std::make_unique<SoundsOwner>();
    for (std::uint32_t n : {433, 434, 435, 436, 437, 438, 439, 441, 442, 443, 432})
        sounds->menu_slots.push_back({1, n});
    for (std::uint32_t n : {445, 446, 447, 448, 449, 450, 451, 440, 444})
        sounds->race_slots.push_back({1, n});
    sounds->timings = {0, 1000, 5000, 3000, 2000, 6000, 500, 4000};
    for (std::int32_t car = 0; car < 8; ++car) {
        CarSound& record = sounds->cars[car];
        for (std::size_t s = 0; s < 10; ++s) record.slots[s] = {1, car_sample_numbers[s]};
        // Cars 0 and 1 keep their number and the others get it negated: car 1 has 1, car 2 has -2,
        // car 7 has -7.
        record.car_word = car <= 1 ? car : -car;
    }
    sounds->records64.resize(72);
    // The game's own sound data: the lists the audio thread loads and each car kind's sound set;
    // a car model's engine record holds its set's three engine layers.
    const audio::BuiltInSounds& data = audio::built_in_sounds();
    sounds->sets_store = data.sets_store;
    sounds->ten_list = data.ten_list;
    race::RaceSounds& race = *sounds->race_sounds;
    race.kind_to_set = data.kind_to_set;
    race.car_sound_sets = data.car_sound_sets;
    race.shared_engine_layer = data.shared_engine_layer;
    // The engine record is reached in two steps, model to set number to set, so models of one kind
    // of set start with equal bytes. The copy takes the engine record's size, 120 bytes, from the
    // start of the set, which must therefore hold at least that many.
    for (std::size_t model = 0; model < sounds->engines.size(); ++model)
        std::memcpy(sounds->engines[model].data(), data.car_sound_sets[data.kind_to_set[model]].data(),
                    sounds->engines[model].size());
    return sounds;
}

std::unique_ptr<AudioOwner> build_audio() {
    auto audio = std::make_unique<AudioOwner>();
    for (std::size_t i = 0; i < sample_count; ++i) {
        // The key belongs to the sample's record, so samples that share a record get the same key.
        audio->name_keys[i].store(audio::sample_records_table()[audio::record_of_sample(i)].name_key);
    }
    audio->names_store = audio::names_store_bytes();
    return audio;
}

std::unique_ptr<TextEntryOwner> build_text_entry() {
    auto entry = std::make_unique<TextEntryOwner>();
    for (std::uint32_t n = 0; n < 4; ++n) entry->blocks[n].player = n;
    // The two sets of rows match place by place: in the first row `2` pairs with a double quote
    // and `3` with the single byte 0xA3. Writing that character as two UTF-8 bytes would shift the
    // rest of its row by one.
    entry->rows = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'#", "\\zxcvbnm,./"};
    entry->shifted_rows = {"!\"\xA3$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:@~", "|ZXCVBNM<>?"};
    entry->keypad = "789-456+1230.";
    return entry;
}

std::unique_ptr<PictureOwner> build_picture() {
    auto picture = std::make_unique<PictureOwner>();
    picture->gfx.glyph_store.fonts_kilobytes = owners::fonts_kilobytes;
    return picture;
}

}  // namespace

std::array<std::uint8_t, 12> starting_player_keys(std::uint32_t n) {
    // Only player 1 has a list of its own; players 0, 2 and 3 start with the same twelve codes.
    const std::uint32_t* keys = n == 1 ? player_two_keys : other_player_keys;
    std::array<std::uint8_t, 12> codes{};
    for (std::size_t k = 0; k < codes.size(); ++k) codes[k] = static_cast<std::uint8_t>(keys[k]);
    return codes;
}

namespace {

std::unique_ptr<PlayersOwner> build_players() {
    auto players = std::make_unique<PlayersOwner>();
    // Each player's number (its name slot), its race number and its twelve key codes.
    for (std::uint32_t n = 0; n < 4; ++n) {
        // The value is written without taking the borrow flag, since the record is not shared yet.
        // The twelve key bytes fill 28 to 39 and end just before the race number at 40.
        PlayerRecord& record = players->players[n].value;
        record.set_u32(24, n + 1);
        record.set_u32(40, starting_race_numbers[n]);
        const std::array<std::uint8_t, 12> keys = starting_player_keys(n);
        for (std::size_t k = 0; k < keys.size(); ++k) record.set_u8(28 + k, keys[k]);
    }
    // Each car gets a distinct handle, the fixed base plus its index: car 33 has 0xCA000021.
    for (std::uint32_t n = 0; n < car_count; ++n) players->handles[n] = 0xCA000000u + n;
    // Driver d names driver name d and starts running, in full condition, with no points yet:
    // at 4 the 1 after its number, at 28 the class of its slot group (90, 50, 30 and 10
    // drivers of classes 0 to 3), at 36 the running state, at 44 twelve words of 100, and two
    // points runs of six words of -1 and a 0. The end word after the table is -1. (The built-in
    // per-driver figure and float at 8 and 20 are not known here and stay 0.)
    DriversTable& drivers = players->drivers.value;
    for (std::uint32_t d = 0; d < driver_count; ++d) {
        const std::size_t at = std::size_t{d} * driver_record_size;
        drivers.set_u32(at, d);
        drivers.set_u32(at + 4, 1);
        // The bounds are running totals of the group sizes: 90, then 90 + 50 = 140, then 170.
        // Driver 100 is thus in class 1 and driver 170 the first of class 3.
        drivers.set_u32(at + 28, d < 90 ? 0 : d < 140 ? 1 : d < 170 ? 2 : 3);
        drivers.set_u32(at + 36, 1);
        for (std::size_t w = 0; w < 12; ++w) drivers.set_u32(at + 44 + 4 * w, 100);
        // Each run takes 28 bytes, six words and the closing 0, so the runs cover 92 to 119 and
        // 120 to 147 and end exactly at the record's 148 bytes. For driver 1, whose record starts
        // at 148, they begin at 240 and 268.
        for (const std::size_t points : {std::size_t{92}, std::size_t{120}}) {
            for (std::size_t w = 0; w < 6; ++w) drivers.set_i32(at + points + 4 * w, -1);
            drivers.set_u32(at + points + 24, 0);
        }
    }
    // This is byte 26,640, the last word of the image, which is why the table's size has 4 bytes
    // beyond its 180 records.
    drivers.set_i32(driver_count * driver_record_size, -1);
    return players;
}

std::unique_ptr<SavesOwner> build_saves() {
    auto saves = std::make_unique<SavesOwner>();
    // The best-times template: two words, then 20 entries of 40 words.
    Bytes best(best_times_size, 0);
    for (std::size_t e = 0; e < 20; ++e) {
        // An entry is 160 bytes after an 8-byte head, so entry 1 starts at 168 and entry 19 ends
        // at 3,208, the template's full size.
        std::uint8_t* entry = best.data() + 8 + e * 160;
        put_word(entry, 1);
        put_word(entry + 24, 131000);
        put_word(entry + 28, 131000);
        put_word(entry + 32, 99);
        // Words 24 to 39 are the entry's last 64 bytes; the words not written here or above stay
        // 0.
        for (std::size_t w = 24; w < 40; ++w) put_word(entry + w * 4, 0xFFFFFFFFu);
    }
    saves->best_times.fill(best);
    std::array<std::string_view, saves::table_count> absent;
    for (std::size_t n = 0; n < absent.size(); ++n) absent[n] = table_texts[n];
    std::array<saves::RallyList, saves::rally_list_count> lists;
    // Every list gets the same rows. A row leaves out its entry's leading word, the 1 set above,
    // so row 0 is read from byte 12 and row 1 from byte 172.
    for (std::size_t r = 0; r < lists.size(); ++r)
        for (std::size_t row = 0; row < saves::rally_list_rows; ++row)
            lists[r].put_bytes(row * saves::best_time_row_size,
                               std::span(best).subspan(8 + row * 160 + 4, saves::best_time_row_size));
    saves->best_times_store = std::make_unique<saves::BestTimesStore>(absent, lists);
    return saves;
}

// The driver names, the text buffer, the lexicon header and room start cleared; the base
// letters hold their values for the time before a language is loaded; imageheapsize is 1,024.
std::unique_ptr<strings::LanguageOwner> build_language() {
    return std::make_unique<strings::LanguageOwner>();
}

// No exception may leave a thread's start function, so a failure goes back as the thread's result:
// null for success, else a heap-allocated exception_ptr that the joining thread must delete.
void* construct_on_thread(void* out) {
    try {
        *static_cast<Owners*>(out) = construct_owners();
        return nullptr;
    } catch (...) {
        return new std::exception_ptr(std::current_exception());
    }
}

// Each thread has its own copy, null until fill_slots runs on that very thread.
thread_local Slots game_thread_slots;

}  // namespace

ViewRecord build_view_record(std::uint32_t view) {
    ViewRecord record;
    record.view = view;
    // The work bytes are cleared here; all the other fields keep the defaults of ViewRecord.
    record.work.assign(65608, 0);
    return record;
}

std::vector<std::array<std::uint8_t, sound_record_size>> build_sound_records() {
    std::vector<std::array<std::uint8_t, sound_record_size>> records(sound_record_count);
    for (std::size_t r = 0; r < sound_record_count; ++r) {
        const audio::SampleRecord& record = audio::sample_records_table()[r];
        std::uint8_t* at = records[r].data();
        // Thirteen words make the 52-byte row. The 0 in word 8 only holds the place of the
        // loudness.
        const std::uint32_t words[] = {static_cast<std::uint32_t>(record.kind), static_cast<std::uint32_t>(record.sound),
                                       record.rate_class, 0, record.name_key, static_cast<std::uint32_t>(record.priority),
                                       record.voices, record.amplification, 0, record.volume,
                                       static_cast<std::uint32_t>(record.pan), static_cast<std::uint32_t>(record.rate),
                                       record.group};
        for (std::size_t w = 0; w < 13; ++w) put_word(at + 4 * w, words[w]);
        // Byte 32 is word 8. The loudness is copied as its raw four bytes, not converted to an
        // integer, and must come after the loop, which would overwrite it with 0.
        std::memcpy(at + 32, &record.loudness, 4);
    }
    return records;
}

std::array<std::uint8_t, path_table_size> build_path_texts() {
    // Starting from zeros ends every text: the bytes between two entries are never written and
    // serve as NULs.
    std::array<std::uint8_t, path_table_size> table{};
    for (const PathText& entry : path_texts) {
        for (std::size_t n = 0; n < entry.text.size(); ++n) {
            const std::size_t at = entry.at + n;
            if (at >= path_table_size) {
                panic(fmt::format("index out of bounds: the len is {} but the index is {}", path_table_size,
                                  at));
            }
            table[at] = static_cast<std::uint8_t>(entry.text[n]);
        }
    }
    return table;
}

std::string_view missing_table_text(std::size_t n) {
    // The index is not range checked, so n must be below nine.
    return table_texts[n];
}

// The owners held by unique_ptr keep their addresses when the result is moved into its final
// place, so pointers to what they hold stay valid.
Owners construct_owners() {
    Owners owners;
    owners.session = session::build_session();
    owners.system = build_system();
    owners.scene = build_scene();
    owners.plain = std::make_unique<race::PlainSlot>();
    owners.sounds = build_sounds();
    owners.audio = build_audio();
    owners.text_entry = build_text_entry();
    owners.network = net::build_store();
    owners.picture = build_picture();
    owners.screens = menu::build_menu_owner();
    owners.players = build_players();
    owners.install_vars = std::make_unique<install::InstallVars>();
    owners.saves = build_saves();
    owners.language = build_language();
    owners.input = std::make_unique<input::InputStore>();
    return owners;
}

// The running menu screen's menu + 1 for the frame's checks, from the game thread's owners.
std::uint32_t current_menu_of_slots() {
    // A thread whose slots were not filled reads 0 instead of following a null pointer.
    if (!game_thread_slots.owners) return 0;
    return game_thread_slots.owners->screens->loop_store.read()->current_menu;
}

// Must run on the game thread itself, after the owners are built. The slots and the drawing code
// are given the same first recorder, whose states build_scene prepared; the pointers are kept, so
// the owners must stay alive.
void fill_slots(Owners& owners) {
    game_thread_slots.owners = &owners;
    shell::set_current_menu_reader(&current_menu_of_slots);
    game_thread_slots.recorder = &owners.scene->recorders.slots[0];
    draw_calls::fans::set_thread_recorder(game_thread_slots.recorder);
    draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
}

const Slots& slots() {
    return game_thread_slots;
}

}  // namespace owners

Owners& build_owners() {
    // Never freed: detached workers may hold members until the process ends.
    auto* owners = new Owners;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, owners::construction_stack);
    pthread_t thread;
    const int started = pthread_create(&thread, &attributes, owners::construct_on_thread, owners);
    // The attributes serve only the create call, so they can go before its result is checked,
    // whichever way it went.
    pthread_attr_destroy(&attributes);
    if (started != 0) panic("a thread to build the owners on");
    void* outcome = nullptr;
    // The join also makes all the building thread's writes visible here. pthread calls return
    // their error code rather than setting errno, so the code itself goes to strerror.
    if (const int joined = pthread_join(thread, &outcome); joined != 0) {
        panic(fmt::format("failed to join thread: {}", std::strerror(joined)));
    }
    if (outcome != nullptr) {
        auto* failure = static_cast<std::exception_ptr*>(outcome);
        // This text stands alone when the failure is not a Panic; a Panic's own message is added
        // after a colon.
        std::string why = "the owners are built";
        try {
            std::rethrow_exception(*failure);
        } catch (const Panic& fault) {
            why = fmt::format("the owners are built: {}", fault.what());
        } catch (...) {
        }
        // The message was already copied into `why`, so the exception can be freed before the
        // panic leaves the function.
        delete failure;
        panic(why);
    }
    return *owners;
}

}  // namespace zelk
