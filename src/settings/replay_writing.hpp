// The race views owner's packed record around its two replay-writing words, which the settings
// text's `wrreplayenable` and `wrreplayrate` set: the enable word at Session byte 1,631,159 and
// the rate word right after it, both unaligned. The record is addressed by Session byte, so every
// writer replaces exactly its four bytes and keeps the views owner's bytes on either side.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::settings::replay_writing {

inline constexpr std::size_t first_byte = 1'631'156;  // the aligned word holding the enable word's first byte
inline constexpr std::size_t enable_byte = 1'631'159;
inline constexpr std::size_t rate_byte = enable_byte + 4;
inline constexpr std::size_t end_byte = 1'631'168;  // the aligned end after the rate word

class PackedRecord {
  public:
    static constexpr std::size_t size = end_byte - first_byte;

    std::uint8_t byte(std::size_t session_byte) const { return bytes_.u8(offset(session_byte, 1)); }
    void set_byte(std::size_t session_byte, std::uint8_t value) { bytes_.set_u8(offset(session_byte, 1), value); }
    std::uint32_t word(std::size_t session_byte) const { return bytes_.u32(offset(session_byte, 4)); }
    void set_word(std::size_t session_byte, std::uint32_t value) { bytes_.set_u32(offset(session_byte, 4), value); }

  private:
    static std::size_t offset(std::size_t session_byte, std::size_t length) {
        if (session_byte < first_byte) image_fault(size, session_byte, length);
        return session_byte - first_byte;
    }
    Image<size> bytes_;
};

// STAND-IN home until the race views owner is built: the one packed record, under the lock that
// the views owner's record will have.
GuardedSlot<PackedRecord>& views_record();

}  // namespace zelk::settings::replay_writing
