/*
 * Steps the car choice values and speaks the name of a newly shown car. An action first changes
 * the stored choice, then reloads a picture, and just for a car change asks for the car's stream
 * number. That number leads through the speech keys to an entry of two tables, and the entry to a
 * name key, which is sent to the audio as a stream command. The tables are built from the names
 * store on first use and shared by later calls.
 */
#include "sound/car_stream.hpp"

#include <map>
#include <string>

#include "audio/sample_table.hpp"
#include "sound/requests.hpp"
#include "zelk/core/audio/audio_command.hpp"
#include "zelk/core/audio/audio_queue.hpp"

namespace zelk::sound {
namespace {

constexpr std::uint8_t start_mode = 2;
constexpr std::int32_t last_page = 3, last_picture = 99;

// The speech names of the names store's last field: each file's stem with its key, and the
// car speech names in their order.
struct SpeechNames {
    std::map<std::string, std::uint32_t> stems;
    std::vector<std::uint32_t> car_names;
};

// Walks the names of the last field, each key being the position of a name, until the field ends
// or a name is empty or cannot be read. A stem is the text between the last backslash and the last
// dot; if two files share a stem, emplace keeps the first key.
SpeechNames speech_names() {
    SpeechNames names;
    const auto& bytes = audio::names_store_bytes();
    const auto [first, size] = audio::name_fields.back();
    for (std::uint32_t key = first; key < first + size;) {
        const Result<std::string_view> name = audio::sample_name(bytes, key);
        if (!name.ok() || name.value().empty()) break;
        const std::string_view path = name.value();
        const std::size_t slash = path.rfind('\\');
        const std::size_t dot = path.rfind('.');
        names.stems.emplace(std::string(path.substr(slash + 1, dot - slash - 1)), key);
        if (path.find("\\cars\\") != std::string_view::npos) names.car_names.push_back(key);
        // The extra 1 steps over the byte that ends the name.
        key += static_cast<std::uint32_t>(path.size()) + 1;
    }
    return names;
}

std::uint32_t stem_key(const SpeechNames& names, const std::string& stem) {
    const auto at = names.stems.find(stem);
    if (at == names.stems.end()) panic("a speech name is not in the names store: " + stem);
    return at->second;
}

std::string stage_stem(std::uint32_t stage) {
    return (stage < 10 ? "stage0" : "stage") + std::to_string(stage);
}

// The car whose two names row r holds: row 6 repeats car 10, later rows are one car behind.
std::size_t row_car(std::size_t row) {
    if (row < 6) return row;
    if (row == 6) return 10;
    return row - 1;
}

// Wraps at both ends: with last = 3, up from 3 gives 0 and down from 0 gives 3. A value already
// outside the range lands on an end too.
void step(std::int32_t& value, bool up, std::int32_t last) {
    if (up) value = value >= last ? 0 : value + 1;
    else value = value <= 0 ? last : value - 1;
}

}  // namespace

const SpeechTables& speech_tables() {
    static const SpeechTables tables = [] {
        const SpeechNames names = speech_names();
        SpeechTables made;
        for (std::size_t r = 0; r < made.cars.size(); ++r) {
            const std::size_t car = row_car(r);
            // Car names lie in pairs, so car 10 takes names 20 and 21. The last row, 23, is car 22
            // and needs 46 names in the store.
            if (2 * car + 1 >= names.car_names.size()) panic("the names store lacks a car's speech names");
            made.cars[r] = {names.car_names[2 * car], names.car_names[2 * car + 1], no_speech};
        }
        for (std::uint32_t r = 0; r < made.stages.size(); ++r) {
            // Row 7 takes "st2" (7 % 6 + 1), "stage08t" and "stage08".
            made.stages[r] = {stem_key(names, "st" + std::to_string(r % 6 + 1)), stem_key(names, stage_stem(r + 1) + "t"),
                              stem_key(names, stage_stem(r + 1)), no_speech};
        }
        return made;
    }();
    return tables;
}

// Entry 77 lies past the 72 car entries: 77 - 72 = 5, which is row 1, column 1 of the stage table.
// The entry is not checked here, so callers must keep it below 216.
std::uint32_t speech_name_key(std::uint32_t entry) {
    const SpeechTables& t = speech_tables();
    if (entry < car_speech_entries) return t.cars[entry / 3][entry % 3];
    entry -= car_speech_entries;
    return t.stages[entry / 4][entry % 4];
}

Status speak_car(const CarSpeech& c, std::uint32_t stream) {
    if (stream >= car_streams) return Error::bad_input(std::string(stream_past_speeches));
    const std::uint32_t key =
        stream < first_table_streams ? c.keys.first[stream] : c.keys.second[stream - first_table_streams];
    // Tested before the unsigned subtraction below, which would wrap for a low key and report the
    // other error.
    if (key < first_speech_key) return Error::bad_input(std::string(key_below_rows));
    if (key - first_speech_key >= speech_entries) return Error::bad_input(std::string(entry_past_rows));
    const std::uint32_t name_key = speech_name_key(key - first_speech_key);
    // The name is looked up before the menu speech is written, so a failed lookup leaves that
    // speech unchanged.
    if (name_key != 0 && name_key != no_speech) ZELK_TRY(audio::sample_name(c.shared.names_store, name_key));
    c.speech = {0, key, 1};
    // The speech stays pending under its key, but there is no sample to stream or wait for.
    if (name_key == no_speech) return ok();
    audio::send_audio_command(c.shared, audio::stream_sample(name_key, c.speech_volume, start_mode));
    drain_wait(c.shared, c.closing, c.follow_window);
    return ok();
}

// Actions 4 and 5 step the car in the opposite order to 0 and 1: 4 goes back and 5 forward. An
// action above 7 succeeds and changes nothing.
Status play_car_stream(CarStreamContext& c, std::uint8_t action) {
    CarChoice& v = c.choice;
    const bool car_changes = action == 0 || action == 1 || action == 4 || action == 5;
    switch (action) {
        case 0: step(v.shown_car, true, c.last_car); break;
        case 1: step(v.shown_car, false, c.last_car); break;
        case 2: step(v.page, true, last_page); break;
        case 3: step(v.page, false, last_page); break;
        case 4: step(v.shown_car, false, c.last_car); break;
        case 5: step(v.shown_car, true, c.last_car); break;
        case 6: step(v.picture, false, last_picture); break;
        case 7: step(v.picture, true, last_picture); break;
        default: return ok();
    }
    if (car_changes) v.car_byte = 0;
    if (action == 4 || action == 5) v.picture = 0;

    // Just action 6 loads the slide show backwards; a car change by 4 or 5 loads forwards, after
    // its picture was set to 0.
    if (action <= 3) ZELK_TRY(c.reload_car_page());
    else ZELK_TRY(c.load_slideshow_picture(action != 6));
    if (!car_changes) return ok();
    const std::uint32_t stream = ZELK_TRY(c.shown_car_stream());
    return speak_car({c.shared, c.speech, c.keys, c.speech_volume, c.closing, c.follow_window}, stream);
}

}  // namespace zelk::sound
