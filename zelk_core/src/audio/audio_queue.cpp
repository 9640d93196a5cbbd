// The audio command queue and the sound-hash trace.
#include "zelk/core/audio/audio_queue.hpp"

#include <cstdlib>
#include <mutex>

#include <fmt/format.h>

#include "zelk/base/hash/siphash.hpp"
#include "zelk/base/program_log.hpp"
#include "zelk/core/audio/audio_shared.hpp"
#include "zelk/core/video/run_environment.hpp"

namespace zelk::audio {

// Appends behind the newest command, doubling the storage when it is full (8 slots at first). With
// first_ at 6 and 8 of 8 slots used, slots 6, 7, 0 to 5 are copied to 0 to 7 and the new command
// lands in slot 8.
void CommandRing::push_back(const AudioCommand& command) {
    if (count_ == storage_.size()) {
        // Unroll the ring into storage twice the size, the first command at 0.
        std::vector<AudioCommand> grown(storage_.empty() ? 8 : storage_.size() * 2);
        for (std::size_t k = 0; k < count_; ++k) grown[k] = storage_[(first_ + k) % storage_.size()];
        storage_ = std::move(grown);
        first_ = 0;
    }
    storage_[(first_ + count_) % storage_.size()] = command;
    ++count_;
}

void CommandRing::pop_front() {
    // An empty ring may have no storage at all, and the modulo below would then divide by zero.
    if (count_ == 0) return;
    first_ = (first_ + 1) % storage_.size();
    --count_;
}

// Adds one command to the running hash. The command with tag 10 is hashed and counted too, then
// ends the line: the hash and count are returned and both start afresh. With trace_flag set, word
// 1 is hashed as 7 instead of its own value.
std::optional<std::pair<std::uint64_t, std::uint32_t>> SoundHash::feed(const TraceForm& form, bool trace_flag) {
    hasher_.write_u32(form[0]);
    hasher_.write_u64(7);  // the count of words that follow
    for (std::size_t k = 1; k < form.size(); ++k) hasher_.write_u32(k == 1 && trace_flag ? 7 : form[k]);
    ++commands_;
    if (form[0] != 10) return std::nullopt;
    const std::pair<std::uint64_t, std::uint32_t> line{hasher_.finish(), commands_};
    hasher_.reset();
    commands_ = 0;
    return line;
}

namespace {

// One trace for the whole process.
struct SoundHashTrace {
    std::mutex lock;
    SoundHash hash;
    std::uint32_t lines = 0;
};

SoundHashTrace& trace_state() {
    static SoundHashTrace state;
    return state;
}

void feed_trace(const TraceForm& form, bool trace_flag) {
    SoundHashTrace& trace = trace_state();
    // Held over both the hashing and the log write, so line numbers appear in the log in order.
    std::lock_guard hold(trace.lock);
    if (const auto line = trace.hash.feed(form, trace_flag)) {
        program_log::write_line(fmt::format("sound hash {}: {} commands, {:016x}", trace.lines, line->second, line->first));
        ++trace.lines;
    }
}

}  // namespace

void send_audio_command(AudioShared& shared, const AudioCommand& command, bool trace) {
    const TraceForm form = command_trace_form(command);
    // The trace is fed before the queue is looked at, so the hash also covers commands that are
    // then dropped because audio is off or the queue is full.
    if (video::sound_hash_wanted() && shared.trace_switch.load() != 0) feed_trace(form, trace);
    AudioQueue& queue = shared.queue;
    std::lock_guard hold(queue.lock);
    if (shared.device.audio_off.load() != 0) {
        queue.ring.clear();
        return;
    }
    // At queue_limit the new command is dropped and the caller is not told.
    if (queue.ring.size() < queue_limit) queue.ring.push_back(command);
}

bool wait_audio_drained(AudioShared& shared, std::uint32_t limit_nanoseconds) {
    AudioQueue& queue = shared.queue;
    std::unique_lock hold(queue.lock);
    if (shared.device.audio_off.load() != 0) {
        queue.ring.clear();
        return true;
    }
    // Raised before the notification, because wait_between_turns ends its wait early only when it
    // sees a waiter and a queued command.
    queue.waiters.fetch_add(1);
    queue.work.notify_all();
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds limit(limit_nanoseconds);
    auto drained = [&] { return queue.ring.empty() && !queue.busy; };
    bool result = false;
    while (true) {
        if (drained()) {
            result = true;
            break;
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed >= std::chrono::seconds(1) || elapsed > limit) {
            result = drained();
            break;
        }
        queue.drained.wait_for(hold, limit - elapsed);
    }
    queue.waiters.fetch_sub(1);
    return result;
}

// Marks the consumer idle for the length of the wait and busy again before returning, all under
// the queue lock. A queued command alone does not cut the wait short.
void wait_between_turns(AudioQueue& queue, std::chrono::nanoseconds most) {
    std::unique_lock hold(queue.lock);
    queue.busy = false;
    queue.drained.notify_all();
    queue.work.wait_for(hold, most, [&] { return queue.waiters.load() != 0 && !queue.ring.empty(); });
    queue.busy = true;
}

// Gives a copy and leaves the command queued, so wait_audio_drained does not see an empty ring
// until remove_first_command runs.
std::optional<AudioCommand> first_command(AudioQueue& queue) {
    std::lock_guard hold(queue.lock);
    if (queue.ring.empty()) return std::nullopt;
    return queue.ring.front();
}

void remove_first_command(AudioQueue& queue) {
    std::lock_guard hold(queue.lock);
    queue.ring.pop_front();
}

}  // namespace zelk::audio
