// The level slot table behind the store lock, its generation counter and change count, and the
// pools' allocation and release.
#include <algorithm>
#include <atomic>
#include <vector>

#include "draw_calls/frame_record/glyph_record.hpp"
#include "draw_calls/handles/render_steps.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"
#include "zelk/base/memory/guarded_slot.hpp"

namespace zelk::draw_calls::texture_store {
namespace {

// A null picture means the slot is free. The slot number and generation stay behind after a
// release, so readers have to test the picture before trusting them.
struct LevelSlot {
    gfx::SharedPixels picture;
    std::uint32_t slot = 0, generation = 0, row_bytes = 0;
};

// The lock covers the slots. The two counters are atomic, and change_count reads its one without
// taking the lock.
struct SlotTable {
    PoisonLock lock;
    std::vector<LevelSlot> slots;  // empty until the first allocation
    std::atomic<std::uint32_t> generation{0};
    std::atomic<std::uint64_t> changes{0};
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

// The store lock; a lock left poisoned by a failed holder stops its next taker.
class StoreGuard {
  public:
    // The lock is taken in the initialiser, so the poison flag is read while it is already held.
    explicit StoreGuard(SlotTable& t) : guard_(t.lock) {
        if (t.lock.poisoned()) panic("the texture store's lock is poisoned");
    }

  private:
    PoisonGuard guard_;
};

// The caller must hold the store lock. The change is noted while the slot still has its picture,
// then the key is unregistered, and only then does the slot give up its share; the pixels live on
// while another holder keeps the shared pointer. A free slot is left alone, so repeated drops do
// nothing.
void drop_slot(LevelSlot& slot) {
    if (!slot.picture) return;
    handles::render_steps().note_texture_changed(slot.slot, slot.generation, true);
    gfx::register_locked_pixels(slot.slot + 2, nullptr);
    slot.picture.reset();
}

// Turns a format handle into an index of the layout table. The offsets 0 to 4 are accepted;
// texture_kind_base + 5 is refused before the table is read.
const gfx::TextureLayout& named_format(const gfx::GfxOwner& frame, std::uint32_t format) {
    const auto n = static_cast<std::int32_t>(format - gfx::texture_kind_base);
    if (static_cast<std::int32_t>(format) < static_cast<std::int32_t>(gfx::texture_kind_base) || n > 4)
        fatal::refuse("a texture format", "a texture format's handle that names none");
    return frame.surface.texture_layouts[static_cast<std::size_t>(n)];
}

}  // namespace

// Takes the entry at the pool's count and gives each level a fresh zeroed picture in that entry's
// fixed run of nine slots. Entries are handed out in order and come back only when release_pool
// empties the whole pool.
Result<std::uint32_t> allocate_texture(gfx::GfxOwner& frame, gfx::TexturePoolId pool, std::uint32_t format,
                                       std::uint32_t width, std::uint32_t height, std::uint32_t levels) {
    gfx::TexturePool& entries = frame.textures.pool(pool);
    const std::uint32_t index = entries.count;
    if (index >= gfx::texture_record_count)
        return gfx::game_error(pool == gfx::TexturePoolId::Card ? card_pool_full : system_pool_full);
    entries.count = index + 1;
    if (named_format(frame, format).bytes_per_pixel != 4) fatal::refuse("a texture's format", "a texture that is not 32-bit");

    SlotTable& t = table();
    StoreGuard guard(t);
    t.changes.fetch_add(1);
    // The table is sized once and never shrinks, so an empty vector means that nothing has been
    // allocated yet in this process.
    if (t.slots.empty()) t.slots.resize(level_slot_count);
    gfx::PoolTexture& entry = entries.textures[index];
    for (std::uint32_t level = 0; level < gfx::texture_level_surfaces; ++level) {
        // Index 10, level 2 is 9 * 10 + 2 = 92 within its pool, and 2880 + 92 = 2972 in the pool
        // whose number is 1. The 320 entries of nine levels fill the 2880 slots of a pool exactly.
        const std::uint32_t s = slot_number(pool, index, level);
        LevelSlot& slot = t.slots[s];
        // All nine slots are visited, not just the wanted ones, so a longer chain left in them
        // cannot survive behind a shorter one. A level word of 0 tells the lock functions that the
        // level does not exist.
        if (level >= levels) {
            drop_slot(slot);
            entry.levels[level] = 0;
            continue;
        }
        // The old generation is reported before the slot is overwritten, as afterwards only the
        // new one is known.
        if (slot.picture) handles::render_steps().note_texture_changed(s, slot.generation, true);
        // The counter is stepped before use, so the first picture gets 1 and differs from the 0 of
        // an unfilled slot. The new number makes held_texture reject references to the picture
        // that was here before.
        const std::uint32_t generation = t.generation.fetch_add(1) + 1;
        // Each level halves both sides but stops at 1: a 256 x 64 texture at level 7 is 2 x 1,
        // since 64 >> 7 is 0, and its row is 8 bytes.
        const std::uint32_t level_width = std::max<std::uint32_t>(width >> level, 1);
        const std::uint32_t level_height = std::max<std::uint32_t>(height >> level, 1);
        const std::uint32_t row_bytes = level_width * 4;
        auto picture = std::make_shared<gfx::LockedPixels>(
            pool::zero_pool_bytes(std::size_t{row_bytes} * level_height, row_bytes, false));
        gfx::register_locked_pixels(s + 2, picture);
        slot = {std::move(picture), s, generation, row_bytes};
        // Stored one higher than the slot number, because slot 0 is a real slot and 0 has to mean
        // no level.
        entry.levels[level] = s + 1;
    }
    entry.state = pool == gfx::TexturePoolId::Card ? 2 : 1;
    entry.width = width;
    entry.height = height;
    entry.format = format;
    entry.level_count = levels;
    // Only card entries get these three fields; a system entry keeps what it held in them.
    if (pool == gfx::TexturePoolId::Card) {
        entry.mirror_source = 0xFFFFFFFF;
        entry.allocated = 1;
        entry.index_plus_one = index + 1;
    }
    return index;
}

void release_pool(gfx::GfxOwner& frame, gfx::TexturePoolId pool) {
    gfx::TexturePool& entries = frame.textures.pool(pool);
    SlotTable& t = table();
    StoreGuard guard(t);
    t.changes.fetch_add(1);
    // Keeps the loop inside the entry array even if the count is larger than the pool.
    const std::uint32_t count = std::min<std::uint32_t>(entries.count, gfx::texture_record_count);
    for (std::uint32_t index = 0; index < count; ++index) {
        if (!t.slots.empty()) {
            for (std::uint32_t level = 0; level < gfx::texture_level_surfaces; ++level)
                drop_slot(t.slots[slot_number(pool, index, level)]);
        }
        gfx::PoolTexture& e = entries.textures[index];
        // The entry is copied, reset and then given back the listed fields. The level words are
        // not among them, so the entry no longer points at slots that were just dropped.
        const gfx::PoolTexture kept = e;
        e = gfx::PoolTexture{};
        e.width = kept.width;
        e.height = kept.height;
        e.format = kept.format;
        e.kind_three = kept.kind_three;
        e.locked = kept.locked;
        e.index_plus_one = kept.index_plus_one;
        e.word_29 = kept.word_29;
    }
    entries.count = 0;
}

// The callback runs with the lock held, so allocate_texture and release_pool cannot replace the
// picture halfway through a write.
bool write_level_picture(std::uint32_t slot, const std::function<void(gfx::LockedPixels&, std::uint32_t)>& write) {
    SlotTable& t = table();
    StoreGuard guard(t);
    if (slot >= t.slots.size() || !t.slots[slot].picture) return false;
    write(*t.slots[slot].picture, t.slots[slot].row_bytes);
    return true;
}

// The generation has to match as well as the slot, since a slot is refilled under a new number.
// The bytes are borrowed: the lock is let go on return, so the pointer is good only while that
// picture lives.
std::optional<HeldBytes> held_texture(std::uint32_t slot, std::uint32_t generation) {
    SlotTable& t = table();
    StoreGuard guard(t);
    if (slot >= t.slots.size()) return std::nullopt;
    const LevelSlot& s = t.slots[slot];
    if (!s.picture || s.slot != slot || s.generation != generation) return std::nullopt;
    return HeldBytes{reinterpret_cast<const std::uint8_t*>(s.picture->words.data()),
                     std::min(s.picture->length, s.picture->memory_length())};
}

std::optional<SlotEntry> slot_entry(std::uint32_t slot) {
    SlotTable& t = table();
    StoreGuard guard(t);
    if (slot >= t.slots.size() || !t.slots[slot].picture) return std::nullopt;
    const LevelSlot& s = t.slots[slot];
    return SlotEntry{s.slot, s.generation, s.row_bytes, s.picture->length};
}

void copy_levels(std::uint32_t system, std::uint32_t card, std::uint32_t levels) {
    SlotTable& t = table();
    StoreGuard guard(t);
    if (t.slots.empty()) return;
    // Levels past the ninth are ignored, and a level missing on either side is skipped without
    // stopping the later ones.
    for (std::uint32_t level = 0; level < levels && level < gfx::texture_level_surfaces; ++level) {
        const LevelSlot& from = t.slots[slot_number(gfx::TexturePoolId::System, system, level)];
        LevelSlot& to = t.slots[slot_number(gfx::TexturePoolId::Card, card, level)];
        if (!from.picture || !to.picture) continue;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(from.picture->words.data());
        const std::vector<std::uint8_t> copy(bytes, bytes + std::min(from.picture->length, from.picture->memory_length()));
        // The last argument is false here, unlike in drop_slot: the card picture stays and only
        // its content changes, so its generation is kept and existing references still match.
        handles::render_steps().note_texture_changed(to.slot, to.generation, false);
        // The shorter side sets the length: 1024 source bytes going into a 256-byte picture copy
        // the first 256.
        const std::size_t length = std::min(copy.size(), to.picture->length);
        const Status written = pool::write_lent_bytes(*to.picture, 0, std::span(copy).first(length),
                                                      "the video texture's pixels");
        if (!written) panic(written.error().text);
    }
}

std::uint64_t change_count() {
    return table().changes.load();
}

}  // namespace zelk::draw_calls::texture_store
