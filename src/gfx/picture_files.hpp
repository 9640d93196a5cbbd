// STAND-IN until the game's file layer lands on main: the least of it that picture loading
// uses, in the same shape (open by game path to a small id, read, seek, close, load_into, the
// size of an open file). Switch the alias `pf` in the picture code to `files` when it lands.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::gfx::picture_files {

using FileId = std::uint32_t;
inline constexpr std::uint32_t open_read = 0;

struct OpenOutcome {
    FileId id = 0;         // not 0 when the file is open
    bool refused = false;  // with a failure: a refusal text rather than a host error
    Error error;           // the failure; empty text when the file is simply not there
    bool opened() const { return id != 0; }
};

struct LoadResult {
    bool opened = false;
    std::uint32_t count = 0;
    bool ok = false;  // the read and the close both worked
};

// Game paths ("files\d\x.pcx", any case) are taken below the working folder; a path that is
// absolute or climbs out with ".." is refused, so no outside text can reach another file.
OpenOutcome open_file(std::string_view game_path, std::uint32_t mode);
Result<std::size_t> read_file(FileId id, std::span<std::uint8_t> buffer);
// Origin 0 the start, 1 the current position, else the end.
bool seek_file(FileId id, std::int32_t offset, std::uint32_t origin);
Status close_file(FileId id);
Result<LoadResult> load_into(std::string_view game_path, std::span<std::uint8_t> buffer);
// The size of an open file, or none when the id is not open or the size cannot be read.
std::optional<std::uint32_t> open_file_size(FileId id);

inline OpenOutcome open_for_game(std::string_view game_path, std::uint32_t mode) { return open_file(game_path, mode); }
inline Result<std::size_t> read_for_game(FileId id, std::span<std::uint8_t> buffer) { return read_file(id, buffer); }
inline Status close_for_game(FileId id) { return close_file(id); }

}  // namespace zelk::gfx::picture_files
