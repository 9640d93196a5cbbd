/*
 * Reads words, halves and bytes of the texture info records, and fills those records from the
 * course's info table. The readers test their offsets and answer with a refusal past the end.
 * build_texture_infos takes kind numbers from the scene variables, gathers an info record for each
 * and then writes them all under a single borrow. Pixel layouts by handle and the blend of a
 * colour towards the haze levels are worked out here too.
 */
#include "zelk/base/memory/texture_infos.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "zelk/base/memory/chain.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::session {

namespace {

// The word n of the record, or none past `words`.
Result<std::uint32_t> info_word(const MaterialPlace& place, std::uint32_t n, std::string_view past) {
    if (n >= texture_info_words) return Error::bad_input(std::string(past));
    return place.with([&](auto record) { return record.u32(std::size_t{n} * 4); });
}

// The listed-dwords line for an offset past the list of `total` dwords, and the refusal.
Error past_the_list(std::size_t offset, std::size_t total, std::string_view what, std::string_view refusal) {
    const std::size_t lengths[1] = {total};
    (void)shared_memory::locate_in_chain(lengths, offset / 4, what);
    return Error::bad_input(std::string(refusal));
}

}  // namespace

Result<std::uint8_t> texture_info_bytes(const MaterialPlace& place, std::uint32_t n, std::uint32_t b) {
    if (b > 3) return Error::bad_input(std::string(info_bytes_past));
    std::uint32_t word = ZELK_TRY(info_word(place, n, info_bytes_past));
    return static_cast<std::uint8_t>(word >> (8 * b));
}

Result<std::uint16_t> texture_info_half(const MaterialPlace& place, std::uint32_t n, std::uint32_t b) {
    // A half at byte 3 would run into the next word, so b stops at 2.
    if (b > 2) return Error::bad_input(std::string(info_bytes_past));
    std::uint32_t word = ZELK_TRY(info_word(place, n, info_bytes_past));
    return static_cast<std::uint16_t>(word >> (8 * b));
}

Result<std::uint8_t> texture_info_byte(const MaterialPlace& place, std::uint32_t r, std::uint32_t c) {
    std::uint32_t offset = r * 64 + c;  // the game's 32-bit sum
    // The test follows the wrap: r = 0x4000000 and c = 5 give offset 5. c may pass 63, so r = 1, c
    // = 70 is byte 6 of row 2.
    if (offset >= texture_info_bytes_total)
        return past_the_list(offset, texture_info_words, info_byte_past, info_byte_past);
    return place.with([&](auto record) { return record.u8(offset); });
}

Status read_grid_bytes(const MaterialPlace& place, std::uint32_t r, std::uint32_t c,
                       std::span<std::uint8_t> destination) {
    std::uint64_t start = texture_info_bytes_total + std::uint64_t{r} * 128 + c;
    return place.with([&](auto record) -> Status {
        for (std::size_t i = 0; i < destination.size(); ++i) {
            std::uint64_t offset = start + i;
            // The test is made for each byte, so a refusal leaves the bytes before the end already
            // copied.
            if (offset >= blocks::TextureInfos::size)
                return past_the_list(static_cast<std::size_t>(offset), material_words, grid_what,
                                     shared_memory::past_the_fields);
            destination[i] = record.u8(static_cast<std::size_t>(offset));
        }
        return ok();
    });
}

Result<PixelLayout> pixel_layout(InlineSection<PixelLayout>& screen, const PoolLayouts& pool,
                                 std::uint32_t handle) {
    if (handle == screen_layout_handle) return *screen.read();
    std::uint32_t k = handle - pool_layout_handle;
    // A handle below pool_layout_handle has wrapped k round to a large number; the first test
    // refuses it whatever the pool's size.
    if (handle < pool_layout_handle || k >= pool.size())
        return Error::bad_input(std::string(layout_names_none));
    PixelLayout layout;
    std::memcpy(layout.masks.data(), pool[k].data(), 16);
    std::memcpy(&layout.code, pool[k].data() + pool_entry_code, 4);
    return layout;
}

std::uint32_t blend_to_haze(Session& session, std::uint32_t colour, std::int32_t t) {
    auto vars = session::read(session.scene_vars);
    std::uint32_t result = colour & 0xFF000000u;
    // Red, green and blue lie at bits 16, 8 and 0; their levels at bytes 8,268, 8,272 and 8,276.
    for (int channel = 0; channel < 3; ++channel) {
        int shift = 16 - 8 * channel;
        auto c = static_cast<std::int32_t>((colour >> shift) & 0xFF);
        auto target = static_cast<std::int32_t>(vars->u32(haze_levels_at + 4 * channel));
        // t counts in 256ths: c = 100, target = 200 and t = 128 give 12,800 >> 8 = 50, so 150.
        // Unsigned multiplication wraps where a signed overflow would be undefined.
        std::int32_t moved = static_cast<std::int32_t>(static_cast<std::uint32_t>(t) *
                                                       static_cast<std::uint32_t>(target - c)) >>
                             8;
        // With t = 512 the same channel would reach 300; the clamp to 255 keeps it out of its
        // neighbour's bits.
        std::int32_t value = std::clamp<std::int32_t>(
            static_cast<std::int32_t>(static_cast<std::uint32_t>(c) + static_cast<std::uint32_t>(moved)), 0,
            255);
        result |= static_cast<std::uint32_t>(value) << shift;
    }
    return result;
}

Status build_texture_infos(Session& session) {
    const SharedTable& info = session.course.info;
    if (info.absent()) return ok();
    std::array<std::uint32_t, 256> kinds{};
    {
        auto vars = session::read(session.scene_vars);
        for (std::size_t k = 0; k < kinds.size(); ++k) kinds[k] = vars->u32(kind_numbers_at + 4 * k);
    }
    // Everything is read and tested before texture_infos is borrowed, so a refused kind leaves the
    // records as they were.
    std::vector<std::vector<std::uint8_t>> records(kinds.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        std::uint32_t h = kinds[k];
        if (h > 0x7FFF) return Error::bad_input(std::string(kind_past_info));
        auto bytes = ZELK_TRY(shared_table::read_bytes(info, std::size_t{h} * 128, 128));
        if (!bytes) return Error::bad_input(std::string(outside_info));
        records[k] = std::move(*bytes);
    }
    auto material = session::write(session.texture_infos);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const std::vector<std::uint8_t>& rec = records[k];
        std::uint32_t h = kinds[k];
        std::size_t at = k * 64;
        auto word = [&](std::size_t w) { return at + 4 * w; };
        material->put_bytes(word(0), std::span(rec).subspan(0, 16));
        material->put_bytes(word(4), std::span(rec).subspan(32, 4));
        material->put_bytes(word(5), std::span(rec).subspan(16, 8));
        // One byte is set here and three at word 11, so the other bytes of those words, and words
        // 12 to 15, keep their contents.
        material->set_u8(word(7), rec[24]);
        // For h = 0x123 word 8 gets 0x12, word 9 gets 3 and word 10 gets 0x80000012.
        material->set_u32(word(8), h >> 4);
        material->set_u32(word(9), h & 15);
        material->set_u32(word(10), (h >> 4) | 0x80000000u);
        material->put_bytes(word(11), std::span(rec).subspan(36, 3));
    }
    return ok();
}

}  // namespace zelk::session
