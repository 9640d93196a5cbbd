// The session's replay fields that opening a slot reads and writes: the open replay file, the
// header, the index, the play-back positions and words, and the shared replay notes. Kept in one
// record here until the session record holds them at their places.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "files/open/open_files.hpp"
#include "zelk/core/race/replay_v2/notes.hpp"
#include "zelk/core/replay/format.hpp"

namespace zelk::race::replay {

struct ReplayIndex {
    std::uint32_t working_replay = 0;     // 1 when the working replay file holds a replay
    std::array<std::uint32_t, 4> head{};  // magic, _, entry count, _
    std::array<std::uint8_t, replay_format::index_room * replay_format::index_entry_size> entries{};
};

struct ReplayNotes {
    std::mutex lock;
    std::vector<std::uint32_t> words;
    std::array<std::uint8_t, 9880> table{};
    std::optional<replay_v2::NotesSource> notes;  // a chunked replay's
};

struct ReplayState {
    std::optional<std::string> named_replay;  // the replay file slot 221 plays, when one is named
    std::string working_name;                 // the working replay file's game path, before the instance
    files::FileId open_replay = 0;
    std::uint64_t pending_frame = 0;
    std::array<std::uint8_t, replay_format::header_size> header{};
    bool chunked = false;
    bool newer_format = false;
    std::uint64_t block_words[2] = {0, 0};
    ReplayIndex index;
    std::array<std::uint64_t, replay_format::index_room> positions{};
    std::uint64_t playback_word = 0;  // left by a move to a replay frame
    std::uint32_t playback_frame = 0;
    std::uint32_t playback_step = 0;
    std::uint32_t playback_count = 0;
    std::array<std::uint32_t, replay_format::settings_size / 4> settings{};
    ReplayNotes notes;
};

}  // namespace zelk::race::replay
