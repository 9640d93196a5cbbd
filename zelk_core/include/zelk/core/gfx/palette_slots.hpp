// The 256 palette slots of the palettes texture that palette glyph quads draw through: slot i
// sits at column (i mod 8) x 256, row i / 8. A palette keeps its slot while its bytes stay the
// same; a new one takes the next slot not used in this frame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zelk::gfx {

inline constexpr std::size_t palette_slot_count = 256;

struct PaletteSlotRecord {
    std::vector<std::uint8_t> bytes;  // up to 1,024
    std::uint32_t slot = 0;
    std::uint32_t column = 0, row = 0;  // in the palettes texture
};
using SharedPaletteSlot = std::shared_ptr<const PaletteSlotRecord>;

enum class SlotOutcome : std::uint8_t { Found, Unusable, Full };

struct SlotAnswer {
    SlotOutcome outcome = SlotOutcome::Unusable;
    SharedPaletteSlot record;  // with Found
};

class PaletteSlots {
  public:
    // The slot of the palette read at the game address (its bytes given), marked used this
    // frame. A palette holding the word 0xA5FF00FF is unusable; with every slot used this frame
    // the answer is full.
    SlotAnswer slot_for(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    void new_frame() { used_.fill(false); }
    const std::array<bool, palette_slot_count>& used_this_frame() const { return used_; }
    const SharedPaletteSlot& slot(std::size_t i) const { return slots_[i]; }

  private:
    void use(std::uint32_t address, std::size_t slot);

    std::array<SharedPaletteSlot, palette_slot_count> slots_{};
    std::array<bool, palette_slot_count> used_{};
    std::map<std::uint32_t, std::size_t> by_address_;
    std::map<std::vector<std::uint8_t>, std::size_t> by_bytes_;
    std::uint8_t cursor_ = 0;
};

}  // namespace zelk::gfx
