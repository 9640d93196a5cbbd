// One step of the level's texture catalogue: a run of textures of one size and kind in the card
// pool and then the system pool.
#include "draw_calls/fans/draw_noted_frame.hpp"
#include "draw_calls/frame_record/glyph_record.hpp"
#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"

namespace zelk::gfx::texture_upload {
namespace {

inline constexpr std::uint32_t no_width_code = 0x80A18641;
inline constexpr std::uint32_t no_height_code = 0x80A18642;
inline constexpr std::uint32_t too_many_levels = 0x80A18643;

// Plain search in table order, so the first entry with a matching code wins. A code the table does
// not list gives no value, which kind_entry turns into the width or the height error.
std::optional<std::uint32_t> size_of_code(const TextureFields& fields, std::uint32_t code) {
    for (const SizeCode& entry : fields.size_codes)
        if (entry.code == code) return entry.size;
    return std::nullopt;
}

}  // namespace

Result<EntryCounts> kind_entry(std::uint32_t card_count, std::uint32_t system_count, std::uint32_t size_codes,
                               std::uint32_t kind, std::uint32_t extra_levels, GfxOwner& frame,
                               std::uint32_t mipmapping) {
    namespace store = draw_calls::texture_store;
    // Goes before any allocation: allocate_texture replaces the pictures in the slots it takes,
    // and drawing already noted may still name them.
    draw_calls::fans::draw_noted_frame();
    TextureFields& fields = frame.textures;
    // The low byte holds the width's code. For example, 0x1305 gives width code 5 and, through the
    // flag 0x1000, height code 3; 0x0305 has no flag, so its bits 8 to 11 are ignored and the
    // texture is square.
    const auto width = size_of_code(fields, size_codes & 0xFF);
    if (!width) return game_error(no_width_code);
    std::uint32_t height = *width;
    if (size_codes & 0x1000) {
        // The height's code sits below the flag bit: bits 8 .. 11.
        const auto found = size_of_code(fields, (size_codes >> 8) & 0x0F);
        if (!found) return game_error(no_height_code);
        height = *found;
    }
    if (kind > 4) fatal::refuse("gfx::texture_upload::kind_entry", "a texture kind past the kinds table");
    const std::uint32_t format = fields.kind_formats[kind];
    // Zero is let through here: with both counts zero no texture is made and the format is never
    // looked at.
    if (format != 0 && (format < texture_kind_base || format > texture_kind_base + 4))
        fatal::refuse("gfx::texture_upload::kind_index", "a texture kind's handle that names none");
    fields.last_kind_three = kind == 3 ? 1 : 0;
    // extra_levels counts the levels after the first, so 3 means 4 levels. With mipmapping other
    // than 1 there is one level, whatever extra_levels says.
    const std::uint32_t levels = mipmapping == 1 ? extra_levels + 1 : 1;
    if (levels > texture_level_surfaces) return game_error(too_many_levels);
    // Taken before the loops, so each count is also the index of the first texture this call
    // makes: a card pool at 10 with card_count 4 fills 10 to 13 and reports 10.
    fields.entry_card_count = fields.card.count;
    fields.entry_system_count = fields.system.count;
    for (std::uint32_t i = 0; i < card_count; ++i)
        ZELK_TRY(store::allocate_texture(frame, TexturePoolId::Card, format, *width, height, levels));
    for (std::uint32_t i = 0; i < system_count; ++i) {
        const std::uint32_t n = ZELK_TRY(store::allocate_texture(frame, TexturePoolId::System, format, *width, height, levels));
        // Written even when 0, because release_pool keeps kind_three and a reused entry would
        // otherwise carry the old mark.
        fields.system.textures[n].kind_three = fields.last_kind_three;
    }
    return EntryCounts{fields.entry_card_count, fields.entry_system_count};
}

}  // namespace zelk::gfx::texture_upload
