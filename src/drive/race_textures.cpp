#include "drive/race_textures.hpp"

#include <algorithm>
#include <iterator>

#include "hud/plates/texture_canvas.hpp"
#include "race/level/loadlevel_init.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/scene/texture_slots.hpp"

namespace zelk::drive {
namespace {

using scene::no_texture;

bool made(const scene::TextureSlots& slots, std::size_t kind) {
    return slots.system_places[kind] != no_texture;
}

}  // namespace

void fill_frame_textures(race::FrameTextures& t, Owners& owners, bool level,
                         const string_table::TextContext* texts) {
    namespace k = texture_kinds;
    const scene::TextureSlots& slots = owners.scene->texture_slots;
    const auto texture = [&slots](std::size_t kind) { return slots.system_places[kind]; };
    const auto slot = [&slots](std::size_t kind) { return slots.card_places[kind]; };
    t.store = &owners.picture->gfx;
    // The panel pieces (the maps, the plates and the countdown icons of the first two views) mark
    // their kinds' slots when they change: the slots are given once every piece has one.
    if (std::all_of(std::begin(k::panel_pieces), std::end(k::panel_pieces),
                    [&](std::size_t kind) { return slot(kind) != no_texture; }))
        t.kind_slots.assign(slots.card_places.begin(), slots.card_places.end());
    // The map pixel kind the level load packed the stage map in.
    t.map_kind_handle = owners.picture->gfx.textures.map_kind;
    // The map mode is the race settings' count of the course's checkpoints: a course of fewer than
    // two draws no map. Without view map textures no map is drawn either.
    if (made(slots, k::view_maps) && made(slots, k::view_maps + 1)) {
        t.map_mode = race::owner_shared::settings::read(*owners.session)->u32(race::settings_cell::numsorted);
        t.first_view_map = static_cast<std::uint32_t>(texture(k::view_maps));
    }
    for (std::size_t n = 0; n < 2; ++n) {
        t.further_maps[n] = texture(k::further_maps + n);
        t.further_slots[n] = slot(k::further_maps + n);
    }
    // The mud step marks its four slots and paints its four textures every fourteenth frame, so the
    // level's records (the stage map and the mud map) join only when the mud textures are made.
    if (level && made(slots, k::mud) && slot(k::mud) != no_texture) {
        t.level = true;
        t.mud_textures.first_texture = static_cast<std::uint32_t>(texture(k::mud));
        t.mud_textures.first_slot = static_cast<std::uint32_t>(slot(k::mud));
        // The texture size shift and the mud colours the race frame takes each frame from the
        // made mud texture and the scene work block.
    }
    // The mirror texture's number is both the pool texture filled and the slot marked; the mirror
    // picture is the further pool texture the catalogue allocates. Whether the mirror is shown is
    // the frame's own word (left unset: no mirror is copied until the frame step sets it).
    t.mirror_texture = texture(k::mirror);
    t.mirror_picture = slots.texture_place;
    // The plates are drawn with the plates' typeface, into the two plate textures.
    if (texts != nullptr && made(slots, k::plates) && made(slots, k::plates + 1)) {
        t.texts = texts;
        t.plate_typeface = race::plate_typeface;
        t.plates.textures = {static_cast<std::uint32_t>(texture(k::plates)),
                             static_cast<std::uint32_t>(texture(k::plates + 1))};
    }
}

void fill_course_textures(draw_calls::fans::TextureTables& tables, const scene::TextureSlots& slots) {
    static_assert(std::tuple_size_v<decltype(tables.by_kind)> == scene::texture_slot_count);
    static_assert(std::tuple_size_v<decltype(tables.by_number)> == scene::picture_number_count);
    std::copy(slots.card_places.begin(), slots.card_places.end(), tables.by_kind.begin());
    std::copy(slots.picture_card_places.begin(), slots.picture_card_places.end(), tables.by_number.begin());
    tables.slots_in_use = slots.card_place_count;
}

}  // namespace zelk::drive
