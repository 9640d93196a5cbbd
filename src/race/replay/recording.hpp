// Recording a race into the recording file, in the full form: the head and notes when the race
// starts, one block a second while it runs, the tail with the block index when it ends. The file
// is written beside the recording path and renamed over it once the tail is whole, so a race that
// is killed or runs out of disk leaves the last good recording as it was.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/open/open_files.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/replay_staging.hpp"
#include "zelk/core/race/replay_v2/replay_cell.hpp"
#include "zelk/core/race/replay_v2/state_stream.hpp"

namespace zelk::race::replay {

using replay_v2::ReplayCell;

inline constexpr std::string_view index_full = "the replay's index is full already";
inline constexpr std::string_view no_file_open = "a replay block written with no replay file open";
inline constexpr std::string_view no_layout_count = "a split screen of a count with no layout";
inline constexpr std::string_view recording_name = "savedata\\replay\\tmpreplay";
// The least free space of the current folder with which a race is recorded (30 MiB).
inline constexpr std::uint64_t least_free_space = 30u * 1024 * 1024;

// Packs a block image and writes it at the file's position: -(packed length) when the packed form
// is smaller and was written, +length when the plain bytes were; on a short write the bytes
// written, positive, with the short-write flag.
struct StoredSize {
    std::int32_t size = 0;
    bool short_write = false;
    friend bool operator==(const StoredSize&, const StoredSize&) = default;
};
StoredSize pack_rle(files::FileId file, std::span<const std::uint8_t> bytes);

// The thirteen setting words of the header (bytes 960-1023 but 992, 996 and 1000).
struct HeaderKind {
    std::int32_t arcade_random = 0, arcade_start = 0, arcade_cars = 0, track = 0, game_mode = 0, players = 0,
                 cars = 0;
    std::array<std::int32_t, 4> car_models{};
    std::array<std::int32_t, 2> game_over{};  // -1 state word 0, -2 state word 1, else the result word
};
void replay_header_kind(ReplayCell& cell, const HeaderKind& kind);

// What the start of a recording reads of the race, the game's settings and the system.
struct RecordingStart {
    // The cars list: the network race's players and this machine's, or the local players' names.
    bool networked = false;
    std::vector<std::string> network_names;  // one a network player
    std::uint32_t local_network_player = 0;
    std::vector<std::string> player_names;  // the names store's entries of the local players
    std::uint32_t cars = 1;
    std::array<std::int32_t, 8> car_models{};
    std::optional<std::vector<replay_v2::Rival>> rivals;
    bool league_present = false;
    std::array<std::uint8_t, replay_v2::league_size> league{};
    // The `noreplay` setting, or a launch that keeps no replay.
    bool no_replay = false;
    // The free bytes of the current folder; none when the query fails.
    std::function<std::optional<std::uint64_t>()> free_space;
    // The header's words and sealed settings.
    std::uint32_t sound_state = 0;
    std::array<std::uint32_t, 2> settings_words{};
    std::array<std::uint32_t, replay_v2::header::patch_count> patch{};
    std::uint32_t season_code = 0;
    std::string player_name;  // the names store's current player
    std::uint32_t race_choice = 0, names_flags = 0;
    std::array<std::uint32_t, 6> six_settings{};  // bytes 50-55; byte 54 is the door number
    std::array<std::uint32_t, 7> seven_settings{};
    // The recording path's game path, the instance's number after it when there is one.
    std::string recording_path;
};

// The free bytes of the current folder (available blocks times the fragment size), or none.
std::optional<std::uint64_t> current_folder_free_space();

// The cars list of a race: network players then "Computer n" in a network race; else the first
// player (or "Computer 1"), the other local players, then "Computer n".
replay_v2::CarsList cars_list(const RecordingStart& start);

// Starts the recording: the notes source always; the file unless `noreplay`, a launch that keeps
// none or too little free space say no. Ok also when nothing is recorded (a file that does not
// open is logged); a path the file layer refuses is its error. The start time comes from
// `os::local_time`.
Status save_replay(ReplayCell& cell, const RecordingStart& start);

// What the last step of a second hands over: the staging record (starting state and tapes), the
// kept state records of the second's steps, the layout's inputs and car 1's result code.
struct SecondInputs {
    const ReplayStaging* staging = nullptr;
    std::span<const std::array<std::uint8_t, replay_v2::state_record_size>> steps;
    bool networked = false;
    std::uint32_t local_player = 0, local_players = 1, split_choice = 0;
    std::int32_t result_code = -1;
};

// The layout code of a block's camera entry.
Result<std::uint8_t> layout_code(const SecondInputs& inputs, std::uint32_t sound_state, bool state_area);

// The block image of a second (63,732 bytes, less without the extension or the state area).
Result<std::vector<std::uint8_t>> block_image(const ReplayCell& cell, const SecondInputs& inputs);

// Writes the second as one block when a recording is open.
Status write_second(ReplayCell& cell, const SecondInputs& inputs);
// Packs the image into the file and enters it into the index; the 5,400th block, or a short
// write, finishes the recording.
Status write_block(ReplayCell& cell, std::span<const std::uint8_t> image, std::int32_t result_code);
// Seals and writes the tail, closes the file and puts it in place of the recording, and marks the
// recording done; nothing without an open recording. A tail that cannot be written whole leaves
// the old recording, and the recording not done.
Status finish_recording(ReplayCell& cell, std::int32_t result_code);

}  // namespace zelk::race::replay
