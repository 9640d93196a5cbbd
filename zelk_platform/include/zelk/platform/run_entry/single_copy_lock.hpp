// The single-copy lock: one lock file per copy of the program in a game folder ("zelk.lock" for
// the first, "zelk.lock.{n}" for copy or instance n), held with flock until the process exits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelk::run_entry {

inline constexpr std::uint32_t most_copies = 8;

enum class LockState { Taken, Held, Failed };

struct LockFile {
    LockState state = LockState::Failed;
    int descriptor = -1;  // open and holding the lock when Taken; -1 otherwise
};

// "zelk.lock" for 1, "zelk.lock.{n}" for any other number.
std::string lock_file_name(std::uint32_t number);

// Opens the file for writing (created when missing, 0666, never truncated) and locks it
// exclusively without waiting. Held: another open file holds it. Failed: it could not be opened
// or locked for another reason.
LockFile lock_file(const std::string& path);

struct CopyLock {
    std::uint32_t copy = 1;                 // the number this process runs under in the folder
    int descriptor = -1;                    // the lock kept open, or -1 when running without one
    std::optional<std::string> early_end;   // the text to end early with, when this copy may not run
};

// Takes the lock of `--instance` n, or the first copy's lock, or (with --allow-another) the first
// free lock of copies 2..8, in the current folder.
CopyLock take_copy_lock(std::optional<std::uint32_t> instance, bool allow_another);

}  // namespace zelk::run_entry
