// The queue through which every other thread drives the audio thread: a ring of at most 1,024
// commands under one lock, with the condition the audio thread sleeps on between turns and the
// condition waiting senders sleep on. A sender never waits for its commands; one that must know
// they were carried out puts the sync mark behind them and waits until the queue is drained.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/hash/siphash.hpp"
#include "zelk/core/audio/audio_command.hpp"

namespace zelk::audio {

inline constexpr std::size_t queue_limit = 1024;

// A ring that grows by doubling and keeps its storage, so a send after the first growth
// allocates nothing.
class CommandRing {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void clear() { first_ = count_ = 0; }
    void push_back(const AudioCommand& command);
    const AudioCommand& front() const { return storage_[first_]; }
    void pop_front();

private:
    std::vector<AudioCommand> storage_;
    std::size_t first_ = 0, count_ = 0;
};

struct AudioQueue {
    std::condition_variable work;     // the audio thread sleeps on it between turns
    std::condition_variable drained;  // waiting senders sleep on it
    std::atomic<std::uint32_t> waiters{0};
    bool busy = false;  // set while the audio thread is in a turn; written under the lock
    std::mutex lock;
    CommandRing ring;
};

struct AudioShared;

// The sound hash of a run of commands as the sound-hash trace keeps it: keyed the same in every
// run, so equal command streams give equal hashes. The sync mark closes a line.
class SoundHash {
public:
    // Feeds one command's trace form; with the trace flag its first word counts as 7. Gives the
    // line's hash and its command count when the form is the sync mark's, and starts a new line.
    std::optional<std::pair<std::uint64_t, std::uint32_t>> feed(const TraceForm& form, bool trace_flag = false);

private:
    hash::SipHasher13 hasher_{0x7a656c6b736f756eull, 0x6468617368313333ull};
    std::uint32_t commands_ = 0;
};

// Appends the command (dropped silently when 1,024 wait); while audio is off the ring is emptied
// instead. Never wakes the audio thread. The trace flag changes only the sound-hash trace.
void send_audio_command(AudioShared& shared, const AudioCommand& command, bool trace = false);

// True when the ring is empty and the audio thread is between turns; false when the limit in
// nanoseconds (or a whole second) passed first. Wakes the audio thread while it waits.
bool wait_audio_drained(AudioShared& shared, std::uint32_t limit_nanoseconds);

// The audio thread's side. Between turns: clears the busy flag, wakes the waiting senders and
// sleeps at most the time, leaving early only when someone waits and commands are queued; then
// sets the busy flag.
void wait_between_turns(AudioQueue& queue, std::chrono::nanoseconds most);
// The first queued command, copied under the lock; it stays counted until removed.
std::optional<AudioCommand> first_command(AudioQueue& queue);
void remove_first_command(AudioQueue& queue);

// Carries out queued commands one at a time, each removed only after the handler ran, until the
// ring is empty or a sync mark was carried out; the first error of the handler ends it.
template <typename Handler>
Status take_commands(AudioQueue& queue, Handler&& handler) {
    while (auto command = first_command(queue)) {
        Status done = handler(*command);
        remove_first_command(queue);
        if (!done.ok()) return done;
        if (command->u32(0) == static_cast<std::uint32_t>(CommandKind::Sync)) break;
    }
    return ok();
}

}  // namespace zelk::audio
