// How far a game-data import has come, shared between the thread that imports and the window
// that shows it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace zelk::files {

class ImportProgress {
public:
    struct Snapshot {
        std::string phase;           // "" until the import names one
        std::uint64_t done = 0;      // bytes done
        std::uint64_t total = 0;     // bytes in all; 0 until the import knows it
    };

    void set_phase(std::string phase) {
        std::lock_guard lock(lock_);
        now_.phase = std::move(phase);
    }
    void set_bytes(std::uint64_t done, std::uint64_t total) {
        std::lock_guard lock(lock_);
        now_.done = done;
        now_.total = total;
    }
    Snapshot snapshot() const {
        std::lock_guard lock(lock_);
        return now_;
    }

private:
    mutable std::mutex lock_;
    Snapshot now_;
};

}  // namespace zelk::files
