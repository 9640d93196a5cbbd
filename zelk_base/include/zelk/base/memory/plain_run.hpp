// Plain runs: fixed arrays of a few 32-bit values (or one flag, or one three-state value), each
// reached through the count, read and write operations of WordOps; and the re-entry guard, a
// locked table that knows which thread holds it and refuses that thread instead of waiting for
// itself for ever.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/byte_ops.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/plain_buffer.hpp"

namespace zelk {

// The runs of N values (N = 1, 2, 3, 4, 5, 6, 8, 9, 16 and 64 in the game's tables). An index at
// or past N stops the thread.
template <std::size_t N>
using PlainRun = PlainWords<N>;
using RunOps = WordOps;

// One flag byte: reads give the byte, a write stores 1 for any nonzero value and 0 otherwise.
struct FlagRun {
    static constexpr std::size_t count = 1;
    std::uint8_t byte = 0;
    std::uint32_t read_word(std::size_t index) const;
    void write_word(std::size_t index, std::uint32_t value);
};

// One three-state byte: 0 reads as 1, 2 as 0, anything else as all bits set; a write stores 0
// for 1, 1 for all bits set and 2 for anything else.
struct ThreeStateRun {
    static constexpr std::size_t count = 1;
    std::uint8_t byte = 0;
    std::uint32_t read_word(std::size_t index) const;
    void write_word(std::size_t index, std::uint32_t value);
};

}  // namespace zelk

namespace zelk::plain_run {

inline constexpr std::string_view reached_again = "a table reached again inside its own step";
inline constexpr std::size_t ranking_entries = 90;
inline constexpr std::size_t guarded_entry_size = 84;

// The guarded value: the game's table of 90 entries of 84 bytes, or a stored error text.
using GuardedRanking = std::array<std::uint8_t, ranking_entries * guarded_entry_size>;
struct StoredError {
    std::string_view text;
};
using GuardedValue = std::variant<GuardedRanking, StoredError>;

struct RankingEntry {
    std::uint32_t first = 0, second = 0, third = 0;
    friend bool operator==(const RankingEntry&, const RankingEntry&) = default;
};
using RankingTable = std::array<RankingEntry, ranking_entries>;

// Unique to each live thread and cheap to compare: the address of a per-thread variable.
const void* this_thread_marker();

// A locked table that knows which thread holds it: a thread that finds itself the holder is
// inside its own step and is refused ("a table reached again inside its own step") instead of
// waiting for itself for ever. The value is absent (answered with the absent text) until set.
template <typename Value>
class TableGuard {
  public:
    // Holds the lock with this thread recorded as the owner; the owner is cleared before the lock
    // is released.
    class Step {
      public:
        explicit Step(TableGuard& guard) : guard_(guard), lock_(guard.lock_) {
            guard_.owner_.store(this_thread_marker(), std::memory_order_relaxed);
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        ~Step() { guard_.owner_.store(nullptr, std::memory_order_relaxed); }
        std::optional<Value>& value() const { return guard_.value_; }

      private:
        TableGuard& guard_;
        PoisonGuard lock_;
    };

    explicit TableGuard(std::string_view absent_text) : absent_text_(absent_text) {}
    TableGuard(const TableGuard&) = delete;
    TableGuard& operator=(const TableGuard&) = delete;
    std::string_view absent_text() const { return absent_text_; }
    bool held_by_this_thread() const { return owner_.load(std::memory_order_relaxed) == this_thread_marker(); }
    bool poisoned() const { return lock_.poisoned(); }

    // Runs work(value) under the lock and gives its result (a Result or a Status): the re-entry
    // refusal comes first, without waiting for the lock, then the absent text.
    template <typename Work>
    auto with(Work&& work) -> std::invoke_result_t<Work, Value&> {
        if (held_by_this_thread()) return Error::bad_input(std::string(reached_again));
        Step step(*this);
        if (!step.value()) return Error::bad_input(std::string(absent_text_));
        return work(*step.value());
    }

  private:
    std::string_view absent_text_;
    PoisonLock lock_;
    std::optional<Value> value_;
    std::atomic<const void*> owner_{nullptr};
};

using ReentryGuard = TableGuard<GuardedValue>;

// Entry i is (1445 + i, i mod 23, 12,000 + 1,000 i): a driver name's text id and two values.
RankingTable default_ranking_table();

// The split ranking table: the default when the guarded table is not asked for; else the
// guarded table, refused at once on the thread that already holds it, waited for on others.
Result<RankingTable> run_table_step(ReentryGuard& guard, bool take_guarded);

}  // namespace zelk::plain_run
