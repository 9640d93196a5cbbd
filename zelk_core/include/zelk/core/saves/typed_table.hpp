// The game's saved tables (best times, scores, entries, start entries, ranked lists) as typed
// tables: a lock-guarded copy of the records whose player-name references are held in their
// typed form, turned into the records' byte image in the game's layout and back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "zelk/base/error.hpp"
#include "zelk/base/memory/memory_lists.hpp"

namespace zelk::saves {

using Bytes = std::vector<std::uint8_t>;

// The game address of player-name entry k is names_address + 32 * k (k = 0..3).
inline constexpr std::uint32_t names_address = 0x755784;

struct PlayerNameRef {
    std::uint8_t raw_flag = 1;  // 0: one of the four entries' addresses
    std::uint8_t entry = 0;     // the entry when raw_flag is 0
    std::uint32_t raw = 0;      // the word as read

    static PlayerNameRef decode(std::uint32_t word);
    std::uint32_t encode() const;
    friend bool operator==(const PlayerNameRef&, const PlayerNameRef&) = default;
};

enum class TableKind : std::uint8_t { StartEntries, BestScores, RowBlocks, Entries, TimeRows, RankedRecords };

struct TableShape {
    std::size_t record_size;
    std::size_t records;     // the fixed count; for row blocks the rows of one block
    std::size_t ref_offset;  // the player-name reference's offset, or no_ref
    bool end_word;
};
inline constexpr std::size_t no_ref = static_cast<std::size_t>(-1);
inline constexpr std::size_t rows_per_block = 10;
inline constexpr std::size_t best_time_row_size = 156;
inline constexpr std::size_t row_block_size = rows_per_block * best_time_row_size;  // 1,560

const TableShape& shape_of(TableKind kind);

inline constexpr std::string_view wrong_size = "a typed table asked for at a size it cannot be";
inline constexpr std::string_view reentered = "a table reached again inside its own step";
inline constexpr std::string_view short_image = "a typed table's image shorter than its records";

// The typed records: the carried bytes of every record one after another (the reference field
// zero), each record's reference, and the end word of the kinds that have one.
struct TableRecords {
    std::size_t record_size = 0;
    std::size_t count = 0;
    Bytes carried;
    std::vector<PlayerNameRef> refs;
    std::int32_t end_word = -1;

    std::span<std::uint8_t> record(std::size_t n);
    std::span<const std::uint8_t> record(std::size_t n) const;
};

class TypedTable {
  public:
    TypedTable(TableKind kind, std::string absence) : kind_(kind), absence_(std::move(absence)) {}
    TypedTable(const TypedTable&) = delete;
    TypedTable& operator=(const TypedTable&) = delete;

    TableKind kind() const { return kind_; }
    const std::string& absence() const { return absence_; }
    bool exists() const;

    // Builds the initial content at a size the kind accepts and counts its bytes into the memory
    // list and the game's counters; the old content goes.
    Status create_at_size(memory::MemoryListState& list, std::size_t size);
    void clear();
    Result<Bytes> to_bytes();
    // The image must hold every record the kind has (row blocks: as many whole blocks as it holds).
    Status from_bytes(std::span<const std::uint8_t> bytes);

    // Runs the step on the records under the table's lock; a step of this thread inside a step of
    // the same table is refused.
    template <typename Step>
    Status with_records(Step&& step) {
        ZELK_TRY(enter());
        std::unique_lock lock(lock_);
        if (!data_) return leave_absent();
        Stepping mark(stepping_);
        step(*data_);
        return ok();
    }

  private:
    struct Stepping {
        explicit Stepping(std::atomic<std::thread::id>& id) : id_(id) { id_.store(std::this_thread::get_id()); }
        ~Stepping() { id_.store(std::thread::id()); }
        std::atomic<std::thread::id>& id_;
    };
    Status enter() const;
    Status leave_absent() const { return Error::bad_input(absence_); }

    TableKind kind_;
    std::string absence_;
    mutable std::mutex lock_;
    std::optional<TableRecords> data_;
    std::atomic<std::thread::id> stepping_{};
};

}  // namespace zelk::saves
