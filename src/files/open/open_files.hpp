// The game's file calls: files are opened by game path and then named by a small id, kept in
// one process-wide map from id to open host file. Any thread may use these operations.
//
// Host I/O errors are Error values whose text is the host's ("No such file or directory (os
// error 2)") and whose code is the errno; an id that is not open gives "entity not found" with
// code 0.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::files {

using FileId = std::uint32_t;

// The open modes the game uses: 0 read only; 1 write only, emptied or created (0666 less umask).
inline constexpr std::uint32_t open_read = 0;
inline constexpr std::uint32_t open_write = 1;

inline constexpr std::string_view not_found_text = "entity not found";
inline constexpr std::string_view ids_ran_out_text = "the file ids ran out";

// An open gives an id, or a refusal (path resolution, "the file ids ran out"), or a host error.
struct OpenOutcome {
    FileId id = 0;         // not 0 when the file is open
    bool refused = false;  // with a failure: a refusal text rather than a host error
    Error error;           // the failure; its text is what callers report
    bool opened() const { return id != 0; }
};

OpenOutcome open_file(std::string_view game_path, std::uint32_t mode);
// The same for a path from outside the player's hands, resolved through the checked form.
OpenOutcome open_checked_file(std::string_view game_path, std::uint32_t mode);
// One host read: the count (0 at the end), or the host error.
Result<std::size_t> read_file(FileId id, std::span<std::uint8_t> buffer);
// One host write: the count (may be short), or the host error.
Result<std::size_t> write_file(FileId id, std::span<const std::uint8_t> bytes);
// Origin 0 the start (a negative offset fails at once), 1 the current position, else the end.
// True only when the id is open, the seek worked and the new position is below 0xFFFFFFFF.
bool seek_file(FileId id, std::int32_t offset, std::uint32_t origin);
// Empties the name in hand, then removes the id; the host file closes when no operation in
// progress still holds it.
Status close_file(FileId id);

// The for-game forms: the same operations; their failures are reported by their text.
inline OpenOutcome open_for_game(std::string_view game_path, std::uint32_t mode) {
    return open_file(game_path, mode);
}
inline Result<std::size_t> read_for_game(FileId id, std::span<std::uint8_t> buffer) {
    return read_file(id, buffer);
}
inline Status close_for_game(FileId id) {
    return close_file(id);
}

struct LoadResult {
    bool opened = false;
    std::uint32_t count = 0;
    bool ok = false;  // the read and the close both worked
};
struct SaveResult {
    bool opened = false;
    std::uint32_t count = 0;
    bool complete = false;  // all written and closed
};
// Open, one read (or write), close. Only refusals are failures; a host open failure gives
// opened = false.
Result<LoadResult> load_into(std::string_view game_path, std::span<std::uint8_t> buffer);
Result<SaveResult> save_from(std::string_view game_path, std::span<const std::uint8_t> bytes);

// Keeps the name in hand: the game path being opened or open last and not yet closed (the fault
// report reads it with `fatal::last_file::name`).
void remember_name(std::optional<std::string> name);

// Runs fn(fd) -> Result<T> on the open host file of an id under the file's own lock (for
// operations of other parts on open ids: sizes, times). The not-found error for an id that is not
// open.
template <typename Fn>
auto with_open_file(FileId id, Fn&& fn) -> decltype(fn(0));

namespace detail {
// The host error of an errno value, and the error of an id that is not open.
Error io_error(int errnum);
Error not_open_error();
// Tests start the id counter near its end.
void set_next_file_id(FileId next);

// The descriptor of an open id with its lock held, or none.
class HeldFile {
  public:
    explicit HeldFile(FileId id);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool open() const { return fd_ >= 0; }
    int fd() const { return fd_; }

  private:
    struct Impl;
    Impl* impl_ = nullptr;
    int fd_ = -1;
};
}  // namespace detail

template <typename Fn>
auto with_open_file(FileId id, Fn&& fn) -> decltype(fn(0)) {
    detail::HeldFile held(id);
    if (!held.open()) return detail::not_open_error();
    return fn(held.fd());
}

}  // namespace zelk::files
