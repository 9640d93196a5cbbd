// Two fixed tables read and written element by element through operation tables: the screen-mode
// table (256 words, 64 entries of four) and the replay viewer's 560-byte screen buffer. An index
// at or past the end is a fatal bounds error.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelk/base/memory/byte_ops.hpp"

namespace zelk {

class ScreenModeTable {
  public:
    static constexpr std::size_t count = 256;
    static constexpr std::size_t entries = 64;
    static constexpr std::size_t entry_words = 4;

    // Word i is word i mod 4 of entry i / 4.
    std::uint32_t read_word(std::size_t index) const;
    void write_word(std::size_t index, std::uint32_t value);

  private:
    std::array<std::array<std::uint32_t, entry_words>, entries> entries_{};
};

class ViewerScreenBuffer {
  public:
    static constexpr std::size_t size = 560;

    std::uint8_t read_byte(std::size_t position) const;
    void write_byte(std::size_t position, std::uint8_t byte);

  private:
    std::array<std::uint8_t, size> bytes_{};
};

inline constexpr const WordOps& screen_mode_ops = word_ops_of<ScreenModeTable>;
inline constexpr const ByteOps& viewer_screen_ops = byte_ops_of<ViewerScreenBuffer>;

}  // namespace zelk
