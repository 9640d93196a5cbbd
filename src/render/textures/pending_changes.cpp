/*
 * Gathers texture changes between frames and turns them into uploads for a hardware backend.
 * note_changed fills one locked table, take_pending moves it out, and UploadedTextures::apply
 * marks or forgets the matching entries. choose_uploads then converts the textures the record does
 * not show as current. It leaves the record unchanged, so enter has to be called separately for
 * what was uploaded.
 */
#include "render/textures/pending_changes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>

#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"
#include "render/frame_flags.hpp"
#include "render/rasteriser/texels.hpp"
#include "zelk/base/hash/siphash.hpp"
#include "render/locked_cell.hpp"

namespace zelk::render::textures {
namespace {

// A null pointer means that nothing is pending; the table is made by the first change noted while
// hardware_3d is set.
LockedCell<std::unique_ptr<PendingTextureChanges>>& cell() {
    static LockedCell<std::unique_ptr<PendingTextureChanges>> c("the pending texture changes");
    return c;
}

template <typename Step>
auto with_pending(Step step) {
    return cell().with(step);
}

constexpr std::uint32_t standard_alpha = 0xFF000000u;

// True when the texel's red, green and blue already sit where the RGBA output wants them. An alpha
// mask of 0 also qualifies, and to_rgba then fills the alpha in.
bool standard_texels(const draw_calls::TextureItem& item) {
    const auto& m = item.masks;
    return item.bytes_per_texel == 4 && m[0] == 0xFF && m[1] == 0xFF00 && m[2] == 0xFF0000 &&
           (m[3] == standard_alpha || m[3] == 0);
}

}  // namespace

std::size_t KeyHash::operator()(const TextureKey& key) const {
    hash::SipHasher<1, 3> h(k0, k1);
    std::uint8_t bytes[8];
    std::memcpy(bytes, &key.first, 4);
    std::memcpy(bytes + 4, &key.second, 4);
    h.write(bytes);
    return static_cast<std::size_t>(h.finish());
}

KeyHash random_key_hash() {
    // Seeded once per thread; each call draws two fresh words, so sets made one after the other
    // get different hash keys.
    thread_local std::mt19937_64 words{std::random_device{}()};
    return KeyHash{words(), words()};
}

void note_changed(std::uint32_t texture_id, std::uint32_t generation, bool removed) {
    note_mip_change(texture_id, generation);
    if (frame_flags().hardware_3d.load() == 0) return;
    const TextureKey key{texture_id, generation};
    with_pending([&](std::unique_ptr<PendingTextureChanges>& table) {
        if (!table) table = std::make_unique<PendingTextureChanges>();
        // Removal wins: it takes the key out of changed, and a later change to the same key is
        // ignored. Nothing is lost, since apply erases the entry and is_current then gives false.
        // The two sets therefore never share a key.
        if (removed) {
            table->changed.erase(key);
            table->removed.insert(key);
        } else if (!table->removed.contains(key)) {
            table->changed.insert(key);
        }
    });
}

PendingTextureChanges take_pending() {
    // Moving the pointer out leaves the cell null, so pending_present gives false until the next
    // noted change.
    auto taken = with_pending([](std::unique_ptr<PendingTextureChanges>& table) { return std::move(table); });
    return taken ? std::move(*taken) : PendingTextureChanges{};
}

bool pending_present() {
    return with_pending([](std::unique_ptr<PendingTextureChanges>& table) { return table != nullptr; });
}

void drop_pending() {
    with_pending([](std::unique_ptr<PendingTextureChanges>& table) { table.reset(); });
}

std::vector<std::uint8_t> to_rgba(std::span<const std::uint8_t> pixels, const draw_calls::TextureItem& item) {
    const std::uint64_t w = item.width, h = item.height, pitch = item.row_pitch, b = item.bytes_per_texel;
    // Each texel is copied into a 32-bit word below, so more than four bytes would write past it.
    if (b > 4) zelk::panic(fmt::format("a texel of {} bytes: four at most", b));
    std::vector<std::uint8_t> out(w * h * 4);
    const bool standard = standard_texels(item);
    // Without an alpha mask the texel is made opaque: 0x00332211 becomes 0xFF332211. With one,
    // fill is 0 and the standard path keeps the stored alpha.
    const std::uint32_t fill = item.masks[3] == 0 ? standard_alpha : 0;
    for (std::uint64_t row = 0; row < h; ++row) {
        std::uint8_t* to = out.data() + row * w * 4;
        const std::uint64_t start = row * pitch;
        // The whole row must lie inside pixels for this path. With w 2, pitch 8 and 12 bytes, row
        // 0 ends at 8 and is taken here, while row 1 would end at 16 and goes texel by texel.
        if (standard && start + 4 * w <= pixels.size()) {
            const std::uint8_t* from = pixels.data() + start;
            for (std::uint64_t x = 0; x < w; ++x) {
                std::uint32_t word;
                std::memcpy(&word, from + 4 * x, 4);
                word |= fill;
                std::memcpy(to + 4 * x, &word, 4);
            }
            continue;
        }
        for (std::uint64_t x = 0; x < w; ++x) {
            const std::uint64_t at = start + x * b;
            std::uint32_t word = 0;
            // A texel that would run past the end is not read and stays 0 before conversion, so a
            // short buffer still gives a full-sized picture.
            if (at + b <= pixels.size()) std::memcpy(&word, pixels.data() + at, b);
            word = standard ? word | fill : rasteriser::texels::convert_by_masks(word, item.masks);
            std::memcpy(to + 4 * x, &word, 4);
        }
    }
    return out;
}

std::vector<TextureKey> UploadedTextures::apply(const PendingTextureChanges& changes) {
    for (const TextureKey& key : changes.changed)
        if (auto it = entries_.find(key); it != entries_.end()) it->second.stale = true;
    std::vector<TextureKey> released;
    // Only keys the record really held are returned, so a texture removed before it was ever
    // uploaded asks for no deletion.
    for (const TextureKey& key : changes.removed)
        if (entries_.erase(key) != 0) released.push_back(key);
    return released;
}

bool UploadedTextures::is_current(const draw_calls::TextureItem& item) const {
    const auto it = entries_.find({item.texture_id, item.generation});
    // The size is compared as well, so the same id and generation with other dimensions is
    // uploaded again.
    return it != entries_.end() && !it->second.stale && it->second.width == item.width &&
           it->second.height == item.height;
}

void UploadedTextures::enter(const draw_calls::TextureItem& item) {
    // Overwrites an existing entry, which also clears its stale mark.
    entries_[{item.texture_id, item.generation}] = Entry{item.width, item.height, false};
}

std::vector<TextureUpload> choose_uploads(const UploadedTextures& record, const std::vector<draw_calls::TextureItem>& items,
                                          const HeldPixels& held) {
    std::vector<TextureUpload> uploads;
    for (const draw_calls::TextureItem& item : items) {
        if (record.is_current(item)) continue;
        // A texture may occur several times in items; only its first occurrence is converted.
        const bool listed = std::any_of(uploads.begin(), uploads.end(),
                                        [&](const TextureUpload& u) { return u.item.same_texture(item); });
        if (listed) continue;
        const auto pixels = held(item.texture_id, item.generation);
        if (!pixels) fatal::refuse("a texture's pixels", "a noted texture's level is gone");
        uploads.push_back({item, to_rgba(*pixels, item)});
    }
    return uploads;
}

std::optional<std::span<const std::uint8_t>> store_pixels(std::uint32_t id, std::uint32_t generation) {
    const auto held = draw_calls::texture_store::held_texture(id, generation);
    if (!held) return std::nullopt;
    // The span points at the store's own bytes without copying them, so it must be used while the
    // store still holds the texture.
    return std::span<const std::uint8_t>(held->bytes, held->length);
}

}  // namespace zelk::render::textures
