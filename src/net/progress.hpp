// How far each machine has come: its level load's percentage while the machines load a stage,
// its race progress during the race. Both travel as one byte and end in a process-wide list
// (one entry per player id, in order of first arrival, each percentage at most 100).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace zelk::net {

struct NetStore;

struct ProgressEntry {
    std::uint32_t player = 0;
    std::uint8_t percent = 0;
    friend bool operator==(const ProgressEntry&, const ProgressEntry&) = default;
};

class ProgressList {
  public:
    // The player's entry gets min(percent, 100); a new player's is added at the end.
    void note(std::uint32_t player, std::uint32_t percent);
    std::vector<ProgressEntry> entries();
    void clear();

  private:
    std::mutex lock_;
    std::vector<ProgressEntry> entries_;
};

ProgressList& load_progress_list();
ProgressList& race_progress_list();

void note_load_progress(std::uint32_t player, std::uint8_t percent);

// What a level load tells send_load_progress: whether and what it sent, and where it is now.
struct LoadProgressRecord {
    std::uint32_t sent = 0;
    std::uint32_t last_sent = 0;
    std::uint32_t current = 0;
    NetStore* store = nullptr;
};

// Each time the level load moves on: a changed percentage (or the first) is noted as this
// machine's and sent to the others, when the store holds a session with two or more human players.
void send_load_progress(LoadProgressRecord& record);

// Whether the store holds a session with two or more human players: a networked level load.
bool loads_networked(NetStore& store);

// Stops the program: a player index taken from the network or the set-up would reach the ninth
// player block.
[[noreturn]] void refuse_player_number();

}  // namespace zelk::net
