/*
 * Loads the front end's scene: its textures are asked for and given room, the objects are listed
 * and read, and the pictures, draw lists and colours follow. The order matters, since the steps
 * pass their results on through the session and the scene's tables; the object list, for one, must
 * be filled before the objects are loaded. The callbacks are optional and a step without one is
 * passed over. A refusal ends the load before the loaded mark is set.
 */
#include "scene/loading/load_scene_objects.hpp"

#include <fmt/format.h>

#include "gfx/textures/reload_system_textures.hpp"
#include "logfile/game_log.hpp"
#include "owners/owners.hpp"
#include "scene/course/course_prefs.hpp"
#include "scene/draw_lists.hpp"
#include "scene/kind_records.hpp"
#include "scene/list_object_textures.hpp"
#include "scene/loading/set_colours.hpp"
#include "scene/textures/video_plates.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/scene/menu_models.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene {
namespace {

namespace prefs = race::prefs;
namespace rs = race::settings_cell;

constexpr std::uint32_t front_group = 81, shared_group = 99;
// A picture's place in this table gives its slot: the 26 pictures go to slots 600..625. One put in
// the middle would move all those after it.
constexpr std::int32_t menu_pictures[] = {2001, 2002, 2003, 2005, 2007, 2008, 2009, 2010, 2011, 2012, 2014, 2015, 2017,
                                          2018, 2019, 2022, 2024, 2030, 2031, 2032, 2035, 2036, 2037, 2038, 2039, 2040};
constexpr std::string_view rule = "===========================";

// Slots first..last in the group at system level 0, those up to video_last on the card too.
void ask_for(TextureSlots& slots, std::size_t first, std::size_t last, std::size_t video_last, std::uint32_t group) {
    // Both ends are included. Asking for 600..641 with video_last 607 marks 42 slots at system
    // level 0 and the first 8 of them at video level 0 as well.
    for (std::size_t s = first; s <= last; ++s) {
        slots.groups[s] = group;
        slots.system_levels[s] = 0;
        if (s <= video_last) slots.video_levels[s] = 0;
    }
}

void set_front_textures(TextureSlots& slots) {
    // Cleared first, because it would otherwise wipe the slots asked for below.
    clear_catalogue(slots);
    ask_for(slots, 600, 641, 607, shared_group);
    ask_for(slots, 700, 971, 731, front_group);
    ask_for(slots, 135, 135, 135, shared_group);
}

// The offset is in bytes, with red, green and blue in three words one after the other. A template,
// so that it takes whatever handle type the session's write returns.
template <typename Prefs>
void set_colour(Prefs& vars, std::size_t at, std::int32_t r, std::int32_t g, std::int32_t b) {
    vars->set_i32(at, r);
    vars->set_i32(at + 4, g);
    vars->set_i32(at + 8, b);
}

void set_menu_light(Session& session) {
    auto vars = session::write(session.scene_vars);
    set_colour(vars, prefs::dark_colour, 0, 0, 0);
    set_colour(vars, prefs::lit_colour, 255, 255, 255);
    set_colour(vars, prefs::fog_colour, 0, 0, 0);
    for (const std::size_t at : {prefs::fog_high, prefs::fog_near, prefs::fog_start, prefs::fog_low, prefs::fog_end})
        vars->set_u32(at, 0);
    vars->set_u32(prefs::scene_size_a, 256);
    vars->set_u32(prefs::scene_size_b, 256);
}

// The sort list's 4,104 entries and the word that follows its room (the depth list's count).
void clear_sort_room(race::PlainSlot& plain) {
    for (std::size_t n = 0; n < race::plain_slot::sort_room; ++n) plain.set_sort_entry(n, {0, 0});
    plain.set_depth_count(0);
}

// Slots 1..40 get objects 601..640, slots 41..44 get 651..654 and slots 45..78 the objects of car
// models 0..33. The last one is below slot 80, so list_object_textures reads each car whole and
// cuts none into parts.
void fill_object_list(ObjectTables& objects) {
    objects.object_list.fill(0);
    objects.object_list[0] = 1;
    for (std::uint32_t s = 1; s <= 40; ++s) objects.object_list[s] = 600 + s;
    for (std::uint32_t s = 41; s <= 44; ++s) objects.object_list[s] = 610 + s;
    for (std::int32_t m = 0; m <= 33; ++m)
        objects.object_list[45 + static_cast<std::size_t>(m)] = static_cast<std::uint32_t>(race::car_models::value(1, m));
}

// Has meaning once list_object_textures has run, as that sets the totals. They are written as
// eight hexadecimal digits: 12 appears as 0000000C.
void trace_counts(const ObjectTables& objects) {
    auto line = [](std::string_view text) { logfile::write_line(text, true, 1); };
    auto count = [](std::string_view text, std::uint32_t value) {
        logfile::write_line(text, false, 1);
        logfile::write_line(fmt::format("{:08X}", value), true, 1);
    };
    line(rule);
    line("Front end objects loaded");
    count("total points", objects.running_points);
    count("total pointmem", objects.points_memory_used);
    count("total faces", objects.running_faces);
    count("total facemem", objects.faces_memory_used);
    line(rule);
}

void set_front_pictures(TextureSlots& slots) {
    slots.place_pictures.fill(no_texture);
    slots.loaded_pictures.fill(no_texture);
    slots.slot_pictures[135] = 2090;
    for (std::size_t i = 0; i < std::size(menu_pictures); ++i) slots.slot_pictures[600 + i] = menu_pictures[i];
    for (std::int32_t m = 0; m <= 33; ++m) {
        // Model 30 is passed over, so its eight slots, offsets 240..247, keep the picture numbers
        // they had.
        if (m == 30) continue;
        const std::int32_t first = race::car_models::value(race::car_models::first_plate, m);
        // Each model has eight slots in a row for eight pictures in a row: model 2 takes offsets
        // 16..23 from the first car slot.
        for (std::int32_t k = 0; k < 8; ++k) slots.slot_pictures[first_car_picture_slot + static_cast<std::size_t>(8 * m + k)] = first + k;
    }
}

}  // namespace

Status load_scene_objects(FrontEndLoad& load) {
    Session& session = load.session;
    SceneOwner& scene = load.scene;
    session.level.write()->front_end_start = 0;
    if (load.show_backdrop) ZELK_TRY(load.show_backdrop());
    set_front_textures(scene.texture_slots);
    // Follows set_front_textures, which says which slots are wanted and at what levels.
    ZELK_TRY(allocate_catalogue(scene.texture_slots, load.room));
    ZELK_TRY(read_kind_records(session, scene));
    scene.objects.object_list.fill(0);
    set_menu_light(session);
    // The slot is optional; without it the sort entries and the depth count stay as they are.
    if (load.plain) clear_sort_room(*load.plain);
    race::owner_shared::settings::write(session)->set_u8(rs::colour_ramps_on, 1);
    set_colours(session, scene);
    fill_object_list(scene.objects);
    ZELK_TRY(list_object_textures(session, scene));
    trace_counts(scene.objects);
    // Put in place before the reload callback, which in load_owned_scene_objects is handed these
    // same texture slots.
    set_front_pictures(scene.texture_slots);
    if (load.reload_system_textures) ZELK_TRY(load.reload_system_textures());
    take_draw_lists(*session.level.write(), scene.draw_lists);
    {
        // The block gives back the hold on the scene's variables before the session is passed to
        // the next call. The same is done for the colours further down.
        auto vars = session::write(session.scene_vars);
        set_colour(vars, prefs::dark_colour, 0, 0, 0);
        set_colour(vars, prefs::lit_colour, 255, 255, 255);
    }
    set_render3d_colours(session, scene);
    if (load.set_up_view_matrix) load.set_up_view_matrix();
    ZELK_TRY(reload_video_plates(scene.texture_slots, load.room.store));
    {
        auto vars = session::write(session.scene_vars);
        // From here the dark colour is a blue of 127 and no longer black, and the ramps are set
        // again after it.
        set_colour(vars, prefs::dark_colour, 0, 0, 127);
        set_colour(vars, prefs::lit_colour, 255, 255, 255);
    }
    race::owner_shared::settings::write(session)->set_u8(rs::colour_ramps_on, 1);
    set_colours(session, scene);
    // Set last, so a refusal at any step above leaves the mark as it was.
    session.level.write()->front_end_loaded = 1;
    return ok();
}

namespace {

// The system textures reloaded over the owners' picture store and window (the pictures read at the
// window's screen size).
Status reload_owned_textures(Owners& owners) {
    Session& session = *owners.session;
    SceneOwner& scene = *owners.scene;
    const shell::WindowRecord& window = owners.system->window_record;
    SystemTextureHandles handles{owners.picture->gfx, window, scene.system_textures, scene.texture_slots, session, {}, {}};
    {
        // The tone is copied out in its own block, so the read hold has ended when the reload is
        // given the session.
        const auto vars = session::read(session.scene_vars);
        handles.tone = {vars->u32(prefs::tone_brightness), vars->u32(prefs::tone_saturation)};
    }
    LoadProgress progress;
    return reload_system_textures(handles, progress);
}

}  // namespace

Status load_owned_scene_objects(Owners& owners, race::PlainSlot* plain) {
    TextureRoom room{owners.picture->gfx};
    // No backdrop or view matrix callback is given, so load_scene_objects leaves those steps out.
    // The load holds references to the owners and to the local room, and must not be kept after
    // this call.
    FrontEndLoad load{*owners.session, *owners.scene, room, {}, {}, {}, plain};
    load.reload_system_textures = [&owners] { return reload_owned_textures(owners); };
    return load_scene_objects(load);
}

}  // namespace zelk::scene
