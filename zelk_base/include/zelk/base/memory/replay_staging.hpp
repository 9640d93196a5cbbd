// The replay staging record of the Session: built on its first lock (LazyLocked), used by
// replay play-back, the camera choice and the drive step, which tapes every step's input into it
// and compares a play-back with the starting state it holds for each whole second.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "zelk/base/memory/image.hpp"

namespace zelk {

// A clock of the staging record: whole seconds and the hundredth (0..99) within them.
struct StagingClock {
    std::uint32_t second = 0;
    std::uint32_t hundredth = 0;
    friend bool operator==(const StagingClock&, const StagingClock&) = default;
};

// One taped input: the key bits as they stood and the packed word (B << 22 | C << 13 | A << 4).
struct TapeEntry {
    std::uint32_t keys = 0;
    std::uint32_t packed = 0;
    friend bool operator==(const TapeEntry&, const TapeEntry&) = default;
};

inline constexpr std::size_t tape_rows = 100;  // one row a hundredth
inline constexpr std::size_t starting_state_words = 2164;
inline constexpr std::size_t side_snapshot_size = 1668;

// Cars 4 to 7 of an eight-car replay: their snapshots and their own tape.
struct ReplaySide {
    std::array<Image<side_snapshot_size>, 4> snapshots{};
    std::uint32_t fill = 0;
    std::array<std::array<TapeEntry, 4>, tape_rows> tape{};
};

struct ReplayStaging {
    static constexpr std::int64_t nothing_staged = -1;
    std::vector<std::uint32_t> words;
    Image<3200> area;
    std::int64_t staged = nothing_staged;

    StagingClock playback;    // advanced by a hundredth each drive step of a play-back
    StagingClock recording;   // car 0's step clock as seconds and hundredths while recording
    StagingClock step_clock;  // the play-back clock as it stood at the start of the step
    std::array<std::uint32_t, starting_state_words> starting_state{};
    std::array<std::array<TapeEntry, 2>, tape_rows> tape_01{};
    std::array<std::array<TapeEntry, 2>, tape_rows> tape_23{};
    ReplaySide side;
};

namespace session {
// The record as the first lock builds it: no words, a zero area, nothing staged, clocks at 0.
ReplayStaging new_replay_staging();
}  // namespace session

}  // namespace zelk
