/*
 * Fills the scene's texture slot tables for the stage about to load. texture_levels_step first
 * clamps the car count and resets four of the tables to no_texture, then applies the cars'
 * requests, the course's picture sets and the fixed requests, with a few more for many views or
 * extra plates. The reset has to come first, since it would wipe any level already set. The car
 * count has to be stored before car_slot_requests reads it back.
 */
#include "race/level/texture_levels.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "logfile/game_log.hpp"
#include "owners/owners.hpp"
#include "scene/course/course_prefs.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/more_views.hpp"
#include "zelk/core/race/owners.hpp"

namespace zelk::race::texture_levels {
namespace {

namespace rs = settings_cell;
using scene::TextureKind;

// The group given to the requests made by fixed and to the mud slots; the picture sets and the
// cars use other numbers.
constexpr std::uint32_t shared_group = 99;

// Entry first_entry + e of the list decides whether slot first_slot + e is used; group and level
// then apply to every used slot of the set.
struct TextureSet {
    std::size_t list;  // the picture list of the course preferences
    std::uint32_t first_entry, entries, first_slot, group;
    std::int32_t level;
};

constexpr std::array<TextureSet, 26> texture_sets = [] {
    // The sets cover slots 0 to 51, 64 to 111 and 128 to 134 without overlap. Set 15, for example,
    // is k = 2 of the second list: entries 8 to 11, slots 72 to 75, group 30, level 1.
    std::array<TextureSet, 26> sets{};
    for (std::uint32_t k = 0; k < 13; ++k) sets[k] = {prefs::picture_lists_a, 4 * k, 4, 4 * k, 13 - k, 0};
    for (std::uint32_t k = 0; k < 12; ++k) sets[13 + k] = {prefs::picture_lists_b, 4 * k, 4, 64 + 4 * k, 32 - k, 1};
    sets[25] = {prefs::picture_lists_c, 0, 7, 128, 61, 0};
    return sets;
}();

// The same level is given twice, filling both places of the request's level pair.
constexpr TextureKind fixed(std::uint32_t first, std::uint32_t count, std::uint32_t level) {
    return TextureKind{first, count, {level, level}, shared_group};
}

constexpr TextureKind first_fixed[] = {
    fixed(135, 1, 0), fixed(192, 2, 0), fixed(194, 1, 0), fixed(599, 1, 0), fixed(1008, 1, 0), fixed(202, 1, 0),
    fixed(200, 1, 3), fixed(211, 1, 0), fixed(212, 1, 0), fixed(195, 1, 0), fixed(210, 1, 0), fixed(198, 1, 1),
    fixed(199, 1, 1), fixed(196, 1, 1), fixed(197, 1, 1), fixed(201, 1, 1),
};
constexpr TextureKind many_views[] = {fixed(1009, 1, 1), fixed(1010, 1, 1)};
constexpr TextureKind after_views[] = {fixed(540, 2, 0)};
constexpr TextureKind extra_plates[] = {fixed(512, 16, 2), fixed(536, 1, 0), fixed(528, 8, 0)};

Status apply_all(scene::TextureSlots& slots, std::span<const TextureKind> kinds) {
    for (const TextureKind& kind : kinds) ZELK_TRY(scene::apply_kind(slots, kind, 0));
    return ok();
}

// The mud slots: 220 .. 225 in the shared group at system level 1, the two animated ones on the
// card too.
void set_mud_slots(scene::TextureSlots& slots) {
    for (std::size_t s = 220; s <= 225; ++s) {
        slots.groups[s] = shared_group;
        slots.system_levels[s] = 1;
    }
    // Slots 222 to 225 get no video level here.
    slots.video_levels[220] = slots.video_levels[221] = 1;
}

Status apply_sets(Session& session, scene::TextureSlots& slots) {
    auto prefs = session::read(session.scene_vars);
    for (const TextureSet& set : texture_sets) {
        if (set.first_slot + set.entries > scene::texture_slot_count) return Error::bad_input(std::string(set_past_slots));
        for (std::uint32_t e = 0; e < set.entries; ++e) {
            // Entries are 4 bytes wide, so set 15 reads bytes 32 to 47 of its list.
            const std::uint32_t entry = prefs->u32(set.list + 4 * (set.first_entry + e));
            // Both 0 and 0xFFFFFFFF mean that the course has no picture here; the slot is skipped
            // and its tables are left as they were.
            if (entry == 0 || entry == 0xFFFFFFFF) continue;
            const std::size_t s = set.first_slot + e;
            slots.groups[s] = set.group;
            slots.system_levels[s] = slots.video_levels[s] = set.level;
        }
    }
    return ok();
}

}  // namespace

CarRequests car_slot_requests(Session& session, bool networked) {
    std::uint32_t count = 0;
    bool one_player = false;
    {
        // The block ends the access to the race view before the settings are opened. The limit of
        // 8 cars keeps the two requests per car within the 16 places of CarRequests.
        auto view = owner_shared::race_view::read(session);
        count = std::min<std::uint32_t>(view->u32(view_cell::car_count), 8);
        one_player = view->u32(view_cell::players) == 1;
    }
    auto shared = owner_shared::settings::read(session);
    const std::uint32_t local = shared->u32(rs::local_car);
    // Car 0 is the reference unless the race is networked and the local car's number is a valid
    // one.
    const std::uint32_t reference = networked && local < 8 ? local : 0;
    const std::int32_t reference_model = shared->i32(rs::car_kind(reference));
    CarRequests requests;
    for (std::uint32_t n = 0; n < count; ++n) {
        const bool same = shared->i32(rs::car_kind(n)) == reference_model;
        // Zero keeps the second half at the largest size. With one player and reference car 0, car
        // 0 and each car of its model get 0 and the others 1.
        const std::uint32_t smaller = same && one_player ? 0 : 1;
        // Each car owns 8 slots and one group: car 1 gets 264 to 267 here, 268 to 271 on the next
        // line, and group 42 for both.
        requests.kinds[requests.count++] = TextureKind{256 + 8 * n, 4, {0, 0}, 41 + n};
        requests.kinds[requests.count++] = TextureKind{260 + 8 * n, 4, {smaller, smaller}, 41 + n};
    }
    return requests;
}

}  // namespace zelk::race::texture_levels

namespace zelk::race {

Status texture_levels_step(LevelLoad& load) {
    namespace tl = texture_levels;
    Session& session = load.session;
    scene::TextureSlots& slots = load.scene.texture_slots;
    std::uint32_t car_count;
    {
        // The write access ends with this block, before car_slot_requests opens the same view for
        // reading. A stored count of 0 becomes 1, so at least one car asks for plates.
        auto view = owner_shared::race_view::write(session);
        car_count = std::clamp<std::uint32_t>(view->u32(view_cell::car_count), 1, 8);
        view->set_u32(view_cell::car_count, car_count);
    }
    for (scene::SlotInts* table : {&slots.system_levels, &slots.video_levels, &slots.card_places, &slots.system_places})
        table->fill(scene::no_texture);
    logfile::write_line("NUM DIFFERENT CARS/OBJECTS/TEXTURE SETS", false, 1);
    logfile::write_line(fmt::format("{}", car_count), true, 1);
    slots.sizes[12] = 0;
    if (load.take_screenshot) load.take_screenshot();
    const tl::CarRequests cars = tl::car_slot_requests(session, load.networked);
    // The span points into cars, which is why the requests are kept in a named local; only the
    // first cars.count entries are filled.
    ZELK_TRY(tl::apply_all(slots, std::span(cars.kinds).first(cars.count)));
    ZELK_TRY(tl::apply_sets(session, slots));
    ZELK_TRY(tl::apply_all(slots, tl::first_fixed));
    tl::set_mud_slots(slots);
    // The third and fourth players' maps, by the one rule for more than two views: the race's
    // players as the level loads (no frame has been drawn yet to keep its word), or a word a
    // replay's frames kept.
    const bool many_views = race::more_than_two_views(owner_shared::race_view::read(session)->u32(view_cell::players)) ||
                            session.race.more_than_two_views != 0;
    if (many_views) ZELK_TRY(tl::apply_all(slots, tl::many_views));
    ZELK_TRY(tl::apply_all(slots, tl::after_views));
    if (owner_shared::settings::read(session)->u8(settings_cell::extra_plates) != 0)
        ZELK_TRY(tl::apply_all(slots, tl::extra_plates));
    return ok();
}

}  // namespace zelk::race
