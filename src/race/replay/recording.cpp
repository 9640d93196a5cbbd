/*
 * Records a race into a replay file as it is driven. save_replay builds the head and notes and
 * opens a temporary file, write_second turns each hundred frames of staging into one block, and
 * finish_recording adds the tail and moves the file over the last recording. The steps share the
 * ReplayCell, where replay_file is 0 whenever nothing is being recorded, and write_second and
 * finish_recording then do nothing. Most file trouble gives up the recording with a logged reason
 * and still returns ok, so the race goes on. replay_header_kind has to run before save_replay,
 * which copies the header into the head.
 */
#include "race/replay/recording.hpp"

#include <sys/statvfs.h>

#include <algorithm>
#include <cstring>

#include "fatal/local_time.hpp"
#include "files/open/replace_file.hpp"
#include "files/open/write_whole.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/core/race/replay_v2/pack_runs.hpp"
#include "zelk/core/replay/format.hpp"

namespace zelk::race::replay {
namespace {

namespace v2 = replay_v2;
namespace hd = replay_v2::header;

// The index has room for this many blocks; write_block finishes the recording by itself on
// reaching it.
constexpr std::uint32_t full_blocks = v2::index_room;

std::uint32_t word_of_marks(std::string_view four) {
    return v2::tag_of(four);
}

// An entry takes 8 bytes, keys first and packed at 4. There is no bounds check, so the caller
// sizes the buffer for at + 8 bytes.
void put_entry(std::vector<std::uint8_t>& out, std::size_t at, const TapeEntry& entry) {
    std::memcpy(out.data() + at, &entry.keys, 4);
    std::memcpy(out.data() + at + 4, &entry.packed, 4);
}

std::string computer_driver_name(std::uint32_t n) {
    return "Computer " + std::to_string(n);
}

// A stored name: its bytes up to the first NUL, at most 31.
std::string stored_name(std::string_view name) {
    // Without a NUL find gives npos, and substr then keeps the whole name.
    name = name.substr(0, name.find('\0'));
    return std::string(name.substr(0, 31));
}

// The names store's player name for the sealed part: control characters dropped, at most 31 bytes.
std::string sealed_name(std::string_view name) {
    std::string kept;
    for (char c : name.substr(0, name.find('\0'))) {
        // The byte is compared unsigned, because a signed char would make 0x80 to 0x9F negative
        // and let them through. The limit counts kept bytes only: 33 bytes with two control
        // characters among them still keep 31.
        const auto byte = static_cast<std::uint8_t>(c);
        if ((byte >= 0x01 && byte <= 0x1F) || (byte >= 0x80 && byte <= 0x9F)) continue;
        if (kept.size() == 31) break;
        kept.push_back(c);
    }
    return kept;
}

// Fills the header fields that come from the race's start, leaving those of replay_header_kind
// alone. It must finish before seal_header runs, as the key and the stored image are made from the
// filled header.
Status fill_header(ReplayCell& cell, const RecordingStart& start, std::uint32_t time) {
    v2::ReplayHeader& h = cell.header;
    h.set_u32(hd::sound_state, start.sound_state);
    h.set_u32(hd::settings_words, start.settings_words[0]);
    h.set_u32(hd::settings_words + 4, start.settings_words[1]);
    h.set_u32(hd::patch_marker, hd::patch_marker_value);
    for (std::size_t n = 0; n < hd::patch_count; ++n) h.set_u32(hd::patch_words + 4 * n, start.patch[n]);
    h.set_u8(hd::layout_mark, hd::layout_mark_value);
    ZELK_TRY(v2::put_sealed(h, hd::start_time, time, 4));
    ZELK_TRY(v2::put_sealed(h, hd::season_code, start.season_code, 4));
    const std::string name = sealed_name(start.player_name);
    // All 32 bytes are written, so nothing of a longer earlier name remains, and the last is 0
    // because sealed_name keeps at most 31.
    for (std::size_t n = 0; n < 32; ++n)
        h.set_u8(hd::driver_name + n, n < name.size() ? static_cast<std::uint8_t>(name[n]) : 0);
    ZELK_TRY(v2::put_sealed(h, hd::race_choice, start.race_choice, 1));
    ZELK_TRY(v2::put_sealed(h, hd::names_flags, start.names_flags, 4));
    for (std::size_t n = 0; n < start.six_settings.size(); ++n)
        ZELK_TRY(v2::put_sealed(h, hd::six_settings + n, start.six_settings[n], 1));
    for (std::size_t n = 0; n < start.seven_settings.size(); ++n)
        ZELK_TRY(v2::put_sealed(h, hd::seven_settings + n, start.seven_settings[n], 1));
    // The patch is stored twice: above as plain 32-bit words, here sealed and close together, each
    // value at its own width. A value of width 2 puts the next one 2 bytes further on.
    std::size_t at = hd::patch_bytes;
    for (std::size_t n = 0; n < hd::patch_count; ++n) {
        ZELK_TRY(v2::put_sealed(h, at, start.patch[n], hd::patch_widths[n]));
        at += hd::patch_widths[n];
    }
    h.set_u8(hd::door_number, static_cast<std::uint8_t>(start.six_settings[4]));
    return ok();
}

// The recording is given up: its file closed and removed, the last recording left as it was.
void close_and_drop(ReplayCell& cell, std::string_view why) {
    // finish_recording clears replay_file before its own close, so a file it has already tried to
    // close is not closed again here. The close result is ignored because the temporary file is
    // dropped anyway.
    if (cell.replay_file != 0) (void)files::close_file(cell.replay_file);
    cell.replay_file = 0;
    files::drop_temporary(cell.writing_path);
    logfile::write_program_line("replay: the recording was not kept: " + std::string(why));
    cell.not_recorded = std::string(why);
}

// The folder of a game path as the player reads it ("savedata/replay").
std::string shown_folder(std::string_view game_path) {
    // Cuts at the last separator of either kind, so "savedata\replay\a.tmp" gives
    // "savedata/replay". A path with no separator makes find_last_of return npos, and the min then
    // keeps it whole.
    std::string shown(game_path.substr(0, std::min(game_path.find_last_of("\\/"), game_path.size())));
    std::replace(shown.begin(), shown.end(), '\\', '/');
    return shown;
}

}  // namespace

// Writes one block, packed only when that is strictly smaller, and tells which by the sign: 9000
// bytes packed to 5000 give -5000, while a packed size of 9000 or more stores the bytes plain and
// gives 9000. After a short write the size is just the count that reached the file.
StoredSize pack_rle(files::FileId file, std::span<const std::uint8_t> bytes) {
    const std::vector<std::uint8_t> packed = v2::pack_runs(bytes);
    const bool smaller = static_cast<std::uint32_t>(packed.size()) < static_cast<std::uint32_t>(bytes.size());
    const std::span<const std::uint8_t> stored = smaller ? std::span<const std::uint8_t>(packed) : bytes;
    const files::WholeWrite written = files::write_file_whole(file, stored);
    if (!written.whole) return {static_cast<std::int32_t>(written.count), true};
    const auto length = static_cast<std::int32_t>(stored.size());
    return {smaller ? -length : length, false};
}

void replay_header_kind(ReplayCell& cell, const HeaderKind& kind) {
    v2::ReplayHeader& h = cell.header;
    h.set_i32(hd::arcade_random, kind.arcade_random);
    h.set_i32(hd::arcade_start, kind.arcade_start);
    h.set_i32(hd::arcade_cars, kind.arcade_cars);
    h.set_i32(hd::track, kind.track);
    h.set_i32(hd::game_mode, kind.game_mode);
    h.set_i32(hd::players, kind.players);
    h.set_i32(hd::cars, kind.cars);
    for (std::size_t n = 0; n < 4; ++n) h.set_i32(hd::car_models + 4 * n, kind.car_models[n]);
    h.set_i32(hd::game_over, kind.game_over[0]);
    h.set_i32(hd::game_over + 4, kind.game_over[1]);
}

// Counts the blocks open to ordinary users, widened to 64 bits before the multiplication so a
// large disk does not overflow. None means the space could not be measured, and save_replay then
// records anyway.
std::optional<std::uint64_t> current_folder_free_space() {
    struct statvfs folder;
    if (::statvfs(".", &folder) != 0) return std::nullopt;
    return static_cast<std::uint64_t>(folder.f_bavail) * folder.f_frsize;
}

// Lists at least one and at most eight cars, players first. With 3 cars and 1 player, car 0 takes
// the player's name and cars 1 and 2 become "Computer 1" and "Computer 2". The subtraction cannot
// wrap, since it is reached only when c is at least players.
v2::CarsList cars_list(const RecordingStart& start) {
    v2::CarsList cars;
    const std::uint32_t count = std::clamp<std::uint32_t>(start.cars, 1, 8);
    const auto players = static_cast<std::uint32_t>(start.networked ? start.network_names.size() : start.player_names.size());
    for (std::uint32_t c = 0; c < count; ++c) {
        v2::CarEntry car;
        car.model = start.car_models[c];
        if (start.networked) {
            if (c < players) {
                car.name = stored_name(start.network_names[c]);
                car.kind = c == start.local_network_player ? v2::first_local_player : v2::remote_player;
            } else {
                car.name = computer_driver_name(c + 1 - players);
                car.kind = v2::network_computer_car;
            }
        } else if (c < players) {
            car.name = stored_name(start.player_names[c]);
            car.kind = c == 0 ? v2::first_local_player : v2::other_local_player;
        } else {
            car.name = computer_driver_name(c + 1 - players);
            car.kind = v2::computer_car;
        }
        cars.push_back(std::move(car));
    }
    return cars;
}

// Starts a recording. An ok result does not mean a file is open: no_replay, too little space or a
// file that cannot be opened or written also return ok, with replay_file at 0. Errors come from a
// refused path or a header field that cannot be sealed.
Status save_replay(ReplayCell& cell, const RecordingStart& start) {
    // A recording left open by a race that never finished it is given up; the last one stays.
    if (cell.replay_file != 0) close_and_drop(cell, "a new race began before its tail was written");
    // Cleared after the leftover recording is dropped, so that reason stays in the log and does
    // not pass for this race's. recording_done is reset before any early return, or the last
    // race's file could be taken for this one's.
    cell.not_recorded.clear();
    cell.recording_done = 0;
    cell.blocks_path.clear();
    cell.extension = 1;
    cell.state_area = 1;
    cell.notes.cars = cars_list(start);
    cell.notes.block_shape_valid = false;
    cell.notes.rivals = start.rivals;
    cell.notes.league_present = start.league_present;
    cell.notes.league = start.league;
    // The notes are already filled in at this point, so they describe this race even when no file
    // is made.
    if (start.no_replay) return ok();
    const std::optional<std::uint64_t> free = start.free_space ? start.free_space() : current_folder_free_space();
    if (free && *free < least_free_space) {
        cell.not_recorded = "too little free room on the disk";
        logfile::write_program_line("replay: the race is not recorded: " + cell.not_recorded);
        return ok();
    }

    // One reading of the clock serves both the head and the header, so the two start times agree.
    const std::uint32_t time = os::packed(os::local_time());
    cell.head = {};
    cell.head.put_bytes(v2::head::magic, std::span(reinterpret_cast<const std::uint8_t*>(replay_format::header_magic_zelk.data()), 4));
    cell.head.set_u32(v2::head::version, v2::full_version);
    cell.head.set_u32(v2::head::start_time, time);
    cell.head.put_bytes(v2::head::name, std::span(reinterpret_cast<const std::uint8_t*>(v2::fresh_name.data()), v2::fresh_name.size()));

    ZELK_TRY(fill_header(cell, start, time));
    // The key is kept in the cell because finish_recording seals the result word with it.
    cell.seal_key = v2::seal_header(cell.header);
    const Image<1024> image = v2::header_image(cell.header);
    cell.head.put_bytes(v2::head::image, image.all());
    const std::vector<std::uint8_t> notes = v2::write_replay_notes(cell.notes);
    cell.head.set_u32(v2::head::notes_length, static_cast<std::uint32_t>(notes.size()));

    // The four words are the mark, the sealed result, the count of whole blocks and the count of
    // frames; the last three are filled in as the recording goes on.
    cell.tail_head = {word_of_marks(replay_format::index_magic), 0, 0, 0};
    std::fill(cell.index.begin(), cell.index.end(), std::uint8_t{0});
    cell.block_bytes = 0;
    cell.frames_in_block = 0;

    cell.recording_path = start.recording_path;
    // Writing goes to a temporary file, so the last recording stays intact until finish_recording
    // has a complete one to replace it.
    cell.writing_path = files::temporary_of(start.recording_path);
    const files::OpenOutcome opened = files::open_file(cell.writing_path, files::open_write);
    if (opened.refused) return opened.error;
    // A folder that cannot take the file (missing, read-only, full) costs the race its replay only.
    if (!opened.opened()) {
        logfile::write_program_line("replay: the race is not recorded: " + cell.writing_path + ": " + opened.error.text);
        cell.not_recorded = shown_folder(cell.writing_path) + ": " + opened.error.text;
        return ok();
    }
    cell.replay_file = opened.id;
    // The first block follows the head and notes directly. From here on write_position is the end
    // of the last whole block, which is where the tail will go.
    cell.write_position = static_cast<std::uint32_t>(v2::head_size + notes.size());
    std::vector<std::uint8_t> first(cell.head.all().begin(), cell.head.all().end());
    first.insert(first.end(), notes.begin(), notes.end());
    // A head cut short would make a file no reader takes: the recording is given up instead.
    if (!files::write_file_whole(cell.replay_file, first).whole) close_and_drop(cell, "its head could not be written whole");
    return ok();
}

// Picks the code stored in byte 5 of a block. A networked slot of 2 or 3 becomes 4 or 5 with the
// state area, while without it only slot 1 gives 1 and the rest 0. Off the network, sound state 1
// gives 0 before the player count is checked. Three players choose among four codes, so split
// choice 5 gives 13; four players with the state area choose among the first three, so 5 gives 14.
// Other counts up to four give 2.
Result<std::uint8_t> layout_code(const SecondInputs& inputs, std::uint32_t sound_state, bool state_area) {
    if (inputs.networked) {
        const std::uint32_t p = inputs.local_player;
        if (state_area) return static_cast<std::uint8_t>(p < 2 ? p : p + 2);
        return static_cast<std::uint8_t>(p == 1 ? 1 : 0);
    }
    if (sound_state == 1) return std::uint8_t{0};
    const std::uint32_t players = inputs.local_players;
    if (players > 4) return Error::bad_input(std::string(no_layout_count));
    constexpr std::uint8_t codes[] = {10, 13, 14, 15};
    if (players == 3) return codes[inputs.split_choice % 4];
    if (players == 4 && state_area) return codes[inputs.split_choice % 3];
    return std::uint8_t{2};
}

// Builds a block before packing: the starting state and two tape columns, then the extension with
// two more, then the state area. A state area is included only together with the extension.
Result<std::vector<std::uint8_t>> block_image(const ReplayCell& cell, const SecondInputs& inputs) {
    const ReplayStaging& staging = *inputs.staging;
    const std::size_t length = v2::frame_area_size + (cell.extension != 0 ? v2::extension_size : 0) +
                               (cell.extension != 0 && cell.state_area != 0 ? v2::state_area_size : 0);
    std::vector<std::uint8_t> image(length, 0);
    std::memcpy(image.data(), staging.starting_state.data(), v2::starting_state_size);
    const std::uint8_t code = ZELK_TRY(layout_code(inputs, cell.header.u32(hd::sound_state), cell.state_area != 0));
    // Follows the copy of the starting state, which would otherwise overwrite the layout code.
    std::fill_n(image.begin(), 8, std::uint8_t{0});
    image[5] = code;
    for (std::size_t f = 0; f < tape_rows; ++f) {
        for (std::size_t c = 0; c < 2; ++c) {
            // A row holds two 8-byte entries, so row 3, column 1 lies 3 * 16 + 8 = 56 bytes into
            // the tape.
            put_entry(image, v2::starting_state_size + f * 16 + c * 8, staging.tape_01[f][c]);
            if (cell.extension != 0) put_entry(image, v2::frame_area_size + f * 16 + c * 8, staging.tape_23[f][c]);
        }
    }
    // A shorter shape has no state area, and the writes below would run past its end.
    if (length < v2::block_image_size) return image;

    const std::size_t area = v2::frame_area_size + v2::extension_size;
    std::array<v2::CarStateWords, 8> start{};
    for (std::size_t c = 0; c < 4; ++c) {
        const auto record = std::span<const std::uint8_t, v2::staging_record_size>(
            image.data() + c * v2::staging_record_size, v2::staging_record_size);
        // Taken from the image instead of the staging, so the words match the bytes as stored,
        // with the first eight already replaced.
        start[c] = v2::stream_form(v2::car_state_words(record));
        std::memcpy(image.data() + area + c * v2::staging_record_size, staging.side.snapshots[c].data(),
                    v2::staging_record_size);
        start[4 + c] = v2::stream_form(v2::car_state_words(staging.side.snapshots[c].all()));
    }
    // The state area's rows hold four entries, 32 bytes each, starting after the snapshots.
    for (std::size_t f = 0; f < tape_rows; ++f)
        for (std::size_t c = 0; c < 4; ++c) put_entry(image, area + 6672 + f * 32 + c * 8, staging.side.tape[f][c]);
    const std::vector<std::uint8_t> stream = v2::write_state_stream(v2::flagged_car_bits(cell.notes.cars), start, inputs.steps);
    const auto stream_length = static_cast<std::uint32_t>(stream.size());
    // The stream's length precedes it because the image has a fixed size and zeros fill what the
    // stream leaves. The stream has to fit in the rest of the state area.
    std::memcpy(image.data() + area + 9872, &stream_length, 4);
    std::memcpy(image.data() + area + 9876, stream.data(), stream.size());
    return image;
}

Status write_second(ReplayCell& cell, const SecondInputs& inputs) {
    if (cell.replay_file == 0) return ok();
    const std::vector<std::uint8_t> image = ZELK_TRY(block_image(cell, inputs));
    // Counted before the write, because write_block may finish the recording itself and the tail
    // must then include this block's frames.
    cell.tail_head[3] += 100;
    cell.frames_in_block = 100;
    ZELK_TRY(write_block(cell, image, inputs.result_code));
    cell.block_bytes = 0;
    cell.frames_in_block = 0;
    return ok();
}

// Appends one block and its index entry. The index and the open file are checked before anything
// is written, so a refusal changes nothing.
Status write_block(ReplayCell& cell, std::span<const std::uint8_t> image, std::int32_t result_code) {
    const std::uint32_t b = cell.tail_head[2];
    if (b >= full_blocks) return Error::bad_input(std::string(index_full));
    if (cell.replay_file == 0) return Error::bad_input(std::string(no_file_open));
    const StoredSize stored = pack_rle(cell.replay_file, image);
    if (stored.short_write) {
        cell.block_bytes = 0;
        cell.frames_in_block = 0;
        // The cut block is not counted: if the sixth block fails, b is 5 and the frames go back
        // from 600 to 500. The race so far is still kept, as the tail is written over the partial
        // block.
        cell.tail_head[3] = b * 100;
        return finish_recording(cell, result_code);
    }
    // Entered only after a whole write, with the position still at this block's start. The size
    // keeps its sign, while the position advances by its magnitude: -5000 at 3000 puts the next
    // block at 8000.
    std::memcpy(cell.index.data() + b * v2::index_entry_size, &cell.write_position, 4);
    std::memcpy(cell.index.data() + b * v2::index_entry_size + 4, &stored.size, 4);
    cell.write_position += static_cast<std::uint32_t>(stored.size < 0 ? -stored.size : stored.size);
    cell.tail_head[2] = b + 1;
    if (b + 1 == full_blocks) return finish_recording(cell, result_code);
    return ok();
}

// Ends the recording in a fixed order: tail, close, then the move into place. Calling it again
// does nothing, as replay_file is 0 by then. Failures come back as ok, so recording_done and
// not_recorded tell what happened.
Status finish_recording(ReplayCell& cell, std::int32_t result_code) {
    if (cell.replay_file == 0) return ok();
    cell.frames_in_block = 100;
    cell.tail_head[1] = v2::seal_word(result_code, cell.seal_key);
    std::vector<std::uint8_t> tail(v2::tail_size);
    std::memcpy(tail.data(), cell.tail_head.data(), v2::tail_head_size);
    std::memcpy(tail.data() + v2::tail_head_size, cell.index.data(), cell.index.size());
    const files::FileId file = cell.replay_file;
    // The tail goes after the last whole block, over what a block cut short left there; the file
    // ends with it, since readers find the tail at the file's end.
    const bool whole = files::seek_file(file, static_cast<std::int32_t>(cell.write_position), 0) &&
                       files::write_file_whole(file, tail).whole &&
                       files::end_file_at(file, std::uint64_t{cell.write_position} + tail.size());
    if (!whole) {
        close_and_drop(cell, "its tail could not be written whole");
        return ok();
    }
    // Cleared before the close, so that close_and_drop after a failed close does not close the
    // same id twice.
    cell.replay_file = 0;
    const Status closed = files::close_file(file);
    if (!closed.ok()) {
        close_and_drop(cell, closed.error().text);
        return ok();
    }
    // The move waits for a successful close, since closing can still report a failed write and the
    // last recording must not be replaced by a damaged one.
    const Status placed = files::put_in_place(cell.writing_path, cell.recording_path);
    if (!placed.ok()) {
        close_and_drop(cell, placed.error().text);
        return ok();
    }
    // Done only when the recording file holds this race: a recording given up leaves the last
    // race's, which must not be kept as this race's replay.
    cell.recording_done = 1;
    return ok();
}

}  // namespace zelk::race::replay
