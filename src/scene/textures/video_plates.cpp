/*
 * Brings the card places into line with the system textures they should show. load_texture
 * compares the wanted table with the loaded one and mirrors only the differences, while
 * reload_video_plates clears both tables first so that every wanted place is mirrored again.
 */
#include "scene/textures/video_plates.hpp"

#include <string_view>

#include "draw_calls/texture_store/texture_store.hpp"
#include "logfile/game_log.hpp"
#include "render/textures/card_mirror.hpp"

namespace zelk::scene {
namespace {

constexpr std::string_view video_plates_dashes = "------------------------------------";

void line(std::string_view text) {
    logfile::write_line(text, true, 1);
}

}  // namespace

Result<std::uint32_t> load_texture(TextureSlots& slots, gfx::GfxOwner& store) {
    const std::uint32_t count = slots.card_place_count;
    if (count < 1 || count > texture_slot_count) return Error::bad_input(std::string(bad_card_place_count));
    for (std::size_t c = 0; c < count; ++c) {
        const std::int32_t wanted = slots.wanted[c];
        // Places that want nothing or already hold the right texture are passed over, so a second
        // call without changes uploads nothing.
        if (wanted == no_texture || wanted == slots.loaded[c]) continue;
        render::mirror(store, "scene::load_texture", static_cast<std::uint32_t>(wanted), static_cast<std::uint32_t>(c));
        ++slots.uploads;
        slots.loaded[c] = wanted;
    }
    // The number of places looked at, not of uploads.
    return count;
}

Status reload_video_plates(TextureSlots& slots, gfx::GfxOwner& store) {
    line(video_plates_dashes);
    line("reload video plates - start");
    slots.wanted.fill(no_texture);
    slots.loaded.fill(no_texture);
    // The mapping must come after the clearing and before load_texture, which reads the wanted
    // table.
    ZELK_TRY(map_kind_slots(slots));
    map_picture_card_places(slots);
    ZELK_TRY(load_texture(slots, store));
    line("reload video plates - finis");
    line(video_plates_dashes);
    return ok();
}

void release_all_textures(TextureSlots& slots, gfx::GfxOwner& store) {
    draw_calls::texture_store::release_all_textures(store);
    slots.texture_place = no_texture;
    clear_catalogue(slots);
}

}  // namespace zelk::scene
