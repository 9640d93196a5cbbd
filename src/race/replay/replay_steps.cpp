#include "race/replay/replay_steps.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/paths/host_path.hpp"
#include "files/paths/instance_path.hpp"

namespace zelk::race::replay {
namespace {

// Copies n bytes. An empty block (a chunked replay with no notes, an index of no bytes) may have
// no data pointer at all, and memcpy must never be handed one: nothing is copied then.
void copy_bytes(void* to, const void* from, std::size_t n) {
    if (n != 0) std::memcpy(to, from, n);
}

}  // namespace

void close_replay(ReplayState& state) {
    if (state.open_replay == 0) return;
    (void)files::close_file(state.open_replay);
    state.open_replay = 0;
}

std::string working_replay_path(const ReplayState& state) {
    return working_replay_path(std::string_view(state.working_name));
}

std::string working_replay_path(std::string_view stored_name) {
    std::string path(stored_name.substr(0, stored_name.find('\0')));
    if (auto instance = shell::instance_number()) path += "." + std::to_string(*instance);
    return path;
}

std::string with_replay_extension(std::uint32_t slot, std::string_view game_path) {
    if (slot == 221 || slot == 222) return std::string(game_path);
    std::string extended = std::string(game_path) + std::string(replay_format::file_extension);
    const std::string host = files::host_path(shell::instance_path(extended).value_or(extended));
    struct stat status;
    return ::stat(host.c_str(), &status) == 0 ? extended : std::string(game_path);
}

IndexRead read_replay_index(ReplayIndex& index, files::FileId id, std::uint32_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::size_t got = 0;
    while (got < bytes.size()) {
        auto read = files::read_file(id, std::span(bytes).subspan(got));
        if (!read.ok()) return {static_cast<std::uint32_t>(got), false};
        if (*read == 0) break;
        got += *read;
    }
    const std::size_t head = std::min(got, replay_format::index_head_size);
    copy_bytes(index.head.data(), bytes.data(), head);
    const std::size_t entries = std::min(got - head, index.entries.size()) / 4 * 4;
    copy_bytes(index.entries.data(), bytes.data() + head, entries);
    return {static_cast<std::uint32_t>(got), true};
}

Result<FrameMove> goto_replay_frame(ReplayState& state, std::uint32_t position, std::uint32_t step) {
    if (position > replay_format::index_room || step > 100) {
        return Error::bad_input("a replay frame is past what a replay holds");
    }
    if (state.open_replay == 0) return FrameMove{true};
    std::uint64_t word = 0;
    if (position < replay_format::index_room) {
        std::memcpy(&word, state.index.entries.data() + position * replay_format::index_entry_size,
                    sizeof word);
    }
    state.playback_word = word;
    return FrameMove{false};
}

void load_replay_settings(ReplayState& state, std::span<const std::uint8_t> settings) {
    const std::size_t words = std::min(settings.size() / 4, state.settings.size());
    copy_bytes(state.settings.data(), settings.data(), words * 4);
}

Status start_replay_playback(ReplayState&) {
    return ok();
}

}  // namespace zelk::race::replay
