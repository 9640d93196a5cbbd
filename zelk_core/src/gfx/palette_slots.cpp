/*
 * Hands out palette slots so that equal contents share one. slot_for looks first by address, then
 * by content, and only then takes over the next slot that isn't in use. The two maps and the slot
 * records must stay in step, and a slot marked as used isn't taken over by the search.
 */
#include "zelk/core/gfx/palette_slots.hpp"

#include "zelk/core/gfx/atlas.hpp"

namespace zelk::gfx {

namespace {

bool holds_gap_word(const std::vector<std::uint8_t>& bytes) {
    for (std::size_t k = 0; k + 4 <= bytes.size(); k += 4) {
        const std::uint32_t w = std::uint32_t{bytes[k]} | std::uint32_t{bytes[k + 1]} << 8 |
                                std::uint32_t{bytes[k + 2]} << 16 | std::uint32_t{bytes[k + 3]} << 24;
        if (w == gap_word) return true;
    }
    return false;
}

}  // namespace

void PaletteSlots::use(std::uint32_t address, std::size_t slot) {
    by_address_[address] = slot;
    used_[slot] = true;
}

SlotAnswer PaletteSlots::slot_for(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    // The address alone isn't enough, because other bytes may have been put there since it was
    // last seen.
    if (const auto at = by_address_.find(address);
        at != by_address_.end() && slots_[at->second]->bytes == bytes) {
        use(address, at->second);
        return {SlotOutcome::Found, slots_[at->second]};
    }
    if (holds_gap_word(bytes)) return {SlotOutcome::Unusable, nullptr};
    // The same bytes under another address share their slot: each content is sent once.
    if (const auto at = by_bytes_.find(bytes); at != by_bytes_.end()) {
        use(address, at->second);
        return {SlotOutcome::Found, slots_[at->second]};
    }
    for (std::size_t tried = 0; tried < palette_slot_count; ++tried) {
        // The search starts after the slot taken last, so older contents are replaced first; the
        // remainder brings it back to 0 at the end.
        const std::size_t slot = (cursor_ + tried) % palette_slot_count;
        if (used_[slot]) continue;
        cursor_ = static_cast<std::uint8_t>(slot + 1);
        if (slots_[slot]) {
            // The old record supplies the key, so this has to come before the slot is overwritten.
            // A leftover entry would lead the old bytes to a slot with other contents.
            by_bytes_.erase(slots_[slot]->bytes);
            std::erase_if(by_address_, [slot](const auto& entry) { return entry.second == slot; });
        }
        const auto s = static_cast<std::uint32_t>(slot);
        // A new record is made instead of changing the old one, so answers already given out keep
        // their bytes. Slot 19 gets 768 and 2 as its last two values.
        slots_[slot] =
            std::make_shared<const PaletteSlotRecord>(PaletteSlotRecord{bytes, s, (s % 8) * 256, s / 8});
        by_bytes_[bytes] = slot;
        use(address, slot);
        return {SlotOutcome::Found, slots_[slot]};
    }
    return {SlotOutcome::Full, nullptr};
}

}  // namespace zelk::gfx
