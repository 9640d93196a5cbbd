/*
 * Runs the level load as a chain of named steps, tracing them in the game log and reporting
 * progress from 0 to 100 percent. run_load_step wraps a step with its name, an indent and one
 * progress report, while own_step leaves the reports to the step's body. The first failure ends
 * the chain and is returned, so a step can rely on what the earlier ones set up. The LevelLoad
 * carries the session, the scene, the progress state and the callbacks, and the callbacks tested
 * here are passed over when empty.
 */
#include "race/level/loadlevel_init.hpp"

#include <algorithm>

#include "logfile/game_log.hpp"
#include "owners/owners.hpp"
#include "zelk/core/race/car_model_table.hpp"
#include "race/closing/norms.hpp"
#include "scene/course/course_prefs.hpp"
#include "race/level/level_steps.hpp"
#include "race/level/load_level.hpp"
#include "race/level/stage_files.hpp"
#include "scene/course/course_number.hpp"
#include "scene/draw_lists.hpp"
#include "scene/file_numbers_store.hpp"
#include "scene/memory_totals.hpp"
#include "zelk/base/memory/level_writers.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/base/memory/texture_infos.hpp"

namespace zelk::race {
namespace {


constexpr std::size_t direction_word = 4452;  // the blocks store's course direction
constexpr std::size_t car_refresh_byte = 3367;
constexpr std::uint32_t course_memory = 0x1300000;
// Counted in 32-bit words; alloc_course_memory multiplies by 4 and so counts 0x400000 bytes for
// the info table.
constexpr std::size_t course_info_words = 0x100000;
constexpr std::string_view dashes = "-------------------------------------";

void line(std::string_view text) {
    logfile::write_line(text, true, 1);
}
void indent_up() {
    logfile::set_log_indent(logfile::log_indent() + 3);
}
void indent_down() {
    logfile::set_log_indent(logfile::log_indent() - 3);
}

// A step of its own: its name, the indent raised while it runs, its reports, the indent lowered.
template <typename Body>
Status own_step(std::string_view name, Body&& body) {
    line(name);
    indent_up();
    ZELK_TRY(body());
    indent_down();
    return ok();
}

// The settings keep the direction as chosen, and the blocks store gets the one in effect. On a
// course that runs reversed the XOR swaps the two, 0 becoming 1 and 1 becoming 0.
void set_direction(LevelLoad& load) {
    std::uint32_t track, direction;
    {
        auto settings = owner_shared::settings::read(load.session);
        track = settings->u32(settings_cell::track);
        direction = settings->u32(settings_cell::direction);
    }
    if (course_runs_reversed(track)) direction ^= 1;
    session::write(load.session.blocks_store)->set_u32(direction_word, direction);
    // The race level is kept in the session, in the scene and, when given, on the audio side;
    // these must be set together to agree.
    load.session.level.write()->race_level = 1;
    load.scene.race_level = 1;
    if (load.audio_race_level) load.audio_race_level->store(1);
}

Status alloc_course_memory(LevelLoad& load) {
    // The course's room and its info table's, each on its own list until the race tidy.
    memory::count_into(load.session.course_lists[0], course_memory);
    memory::count_into(load.session.course_lists[1], course_info_words * 4);
    {
        auto level = load.session.level.write();
        level->memory_counter_a += course_memory;
        level->memory_counter_b += course_memory;
        scene::count_memory_in(*level, course_memory);
    }
    ZELK_TRY(prepare_course_info(load.session.course.info));
    ZELK_TRY(report_progress(load, 2));
    return report_progress(load, 4);
}

// Overwrites each entry, so no plate of an earlier level is left.
void clear_system_plates(SceneOwner& scene) {
    scene.system_plate_slots.fill(0xFF);
}

// Spreads the refresh flags of the course preferences: bit 0 of flags_a goes to each car block,
// bit 1 to switch 1, and bit 0 of flags_b to switch 0. With flags_a = 2 the cars get 0 and switch
// 1 gets 1.
void refresh_init(LevelLoad& load) {
    std::uint32_t flags_a, flags_b;
    {
        // The flags are copied out so that the read access ends before the car blocks are taken
        // for writing.
        auto prefs = session::read(load.session.scene_vars);
        flags_a = prefs->u32(prefs::refresh_flags_a);
        flags_b = prefs->u32(prefs::refresh_flags_b);
    }
    for (std::size_t v = 0; v < 5; ++v) load.scene.views[v].low_a = load.scene.views[v].low_b = 0x80000000u;
    load.scene.refresh_switches[1] = (flags_a >> 1) & 1;
    {
        auto cars = session::car_blocks_mut(load.session);
        for (std::size_t car = 0; car < blocks::car_count; ++car)
            cars->set_u8(car * blocks::car_size + car_refresh_byte, static_cast<std::uint8_t>(flags_a & 1));
    }
    load.scene.refresh_switches[0] = flags_b & 1;
}

// A texture slot that gets the same picture in every level, whatever the course preferences hold.
struct FixedPlate {
    std::size_t slot;
    std::uint32_t picture;
};
// These slots keep clear of the ranges in list_plates (0 to 51, 64 to 111 and 128 to 135) and of
// the cars' slots (256 to 319), so the order in which set_all_plates fills them makes no
// difference. A new row must keep clear of them too.
constexpr FixedPlate fixed_plates[] = {
    {192, 1800}, {193, 1802}, {194, 1798}, {195, 1960}, {196, 1790}, {197, 1791}, {198, 1850},
    {199, 1852}, {200, 1999}, {201, 1792}, {202, 900},  {210, 1826}, {211, 1800}, {212, 1818},
    {220, 1804}, {221, 1806}, {222, 1808}, {223, 1810}, {224, 1812}, {225, 1814}, {540, 1822},
    {541, 1824}, {599, 1820},
};

// Entry e, the 32-bit value at byte list + 4 * e of the preferences, goes to slot first_slot + e;
// in the second row the last entry, 47, lands in slot 111.
struct ListPlates {
    std::size_t list;  // a picture list of the course preferences
    std::size_t first_slot;
    std::size_t count;
};
constexpr ListPlates list_plates[] = {
    {prefs::picture_lists_a, 0, 52},
    {prefs::picture_lists_b, 64, 48},
    {prefs::picture_lists_c, 128, 8},
};

}  // namespace

// Works in storage the table already has, and refuses before changing anything when that is too
// small. The table is marked absent first and gets its length last, so code that honours the mark
// does not take a half-cleared table for a finished one.
Status prepare_course_info(SharedTable& info) {
    if (info.storage_size() < course_info_size) return Error::bad_input(std::string(shared_table::larger_than_room));
    info.set_absent();
    std::atomic<std::uint32_t>* words = info.words();
    // The smaller of the two counts keeps the loop inside the storage.
    for (std::size_t w = 0; w < std::min(info.word_count(), course_info_words); ++w) words[w].store(0);
    return info.set_byte_length(course_info_size);
}

// The first name belongs to step 4, so step 26 takes index 22, the last one. A number outside
// 4..26 gives the texture info text, which is how step 3 gets its name. Inserting a name shifts
// the steps after it.
std::string_view load_step_name(std::uint32_t step) {
    static constexpr std::string_view names[] = {
        "LOADLEVEL_INIT : load prefs",
        "LOADLEVEL_INIT : load errorlist",
        "LOADLEVEL_INIT : init ed textures",
        "LOADLEVEL_INIT : texturesalloc",
        "LOADLEVEL_INIT : initgametexinfbuf",
        "LOADLEVEL_INIT : locacurrcourse",
        "LOADLEVEL_INIT : clearsysplates",
        "LOADLEVEL_INIT : reloadobjects",
        "LOADLEVEL_INIT : setplatesall",
        "LOADLEVEL_INIT : loadgamemap",
        "LOADLEVEL_INIT : loadgamefonts",
        "LOADLEVEL_INIT : init mark",
        "LOADLEVEL_INIT : refresh init",
        "LOADLEVEL_INIT : skidmarks init",
        "LOADLEVEL_INIT : render3d init",
        "LOADLEVEL_INIT : render3d setcolours",
        "LOADLEVEL_INIT : render3d loadlightsdata",
        "LOADLEVEL_INIT : render3d initmud",
        "LOADLEVEL_INIT : getmatcrash",
        "MORVAINITEVERYTHING : store norms",
        "LOADLEVEL_INIT : initcheckpoints",
        "loadlevel : init pacenotes",
        "LOADLEVEL_INIT : initoverlay",
    };
    if (step >= 4 && step <= 26) return names[step - 4];
    return "LOADLEVEL_INIT : load texture info";
}

void log_load_step(std::uint32_t step) {
    line(load_step_name(step));
}

// The new percentage is stored before either callback runs, so the drawing callback finds it in
// load.progress as well. Only the drawing can fail the load; the sending returns nothing that is
// looked at.
Status report_progress(LevelLoad& load, std::uint32_t percent) {
    load.progress.current = percent;
    if (load.send_load_progress) load.send_load_progress(percent);
    if (load.draw_load_progress) ZELK_TRY(load.draw_load_progress(load.progress, percent));
    return ok();
}

Status run_load_step(LevelLoad& load, std::uint32_t step, const std::function<Status()>& callback,
                     std::uint32_t percent) {
    log_load_step(step);
    indent_up();
    ZELK_TRY(callback());
    // Reported only once the callback has succeeded, and before the indent is lowered, so lines
    // logged by the report still stand under the step.
    ZELK_TRY(report_progress(load, percent));
    indent_down();
    return ok();
}

// Decides which picture each texture slot shows, from the preferences' lists, the fixed table and
// the cars' models, and then reloads the textures. The preferences must have been read and the
// texture slots allocated by then.
Status set_all_plates(LevelLoad& load) {
    std::uint32_t car_count;
    std::array<std::int32_t, blocks::car_count> models{};
    {
        car_count = owner_shared::race_view::read(load.session)->u32(view_cell::car_count);
        auto settings = owner_shared::settings::read(load.session);
        for (std::size_t car = 0; car < models.size(); ++car) models[car] = settings->i32(settings_cell::car_kind(car));
    }
    // Tested before the first slot is written, so a refused count leaves the pictures as they
    // were.
    if (car_count > 8) return Error::bad_input(std::string(too_many_cars));
    auto& plates = load.scene.texture_slots.slot_pictures;
    {
        auto prefs = session::read(load.session.scene_vars);
        for (const ListPlates& list : list_plates)
            for (std::size_t e = 0; e < list.count; ++e) plates[list.first_slot + e] = prefs->i32(list.list + 4 * e);
    }
    for (const FixedPlate& plate : fixed_plates) plates[plate.slot] = static_cast<std::int32_t>(plate.picture);
    // Car c has eight slots from 256 + 8 * c, filled with consecutive pictures from its model's
    // first plate. For car 2 and a first plate of 500, slots 272 to 279 get 500 to 507.
    for (std::size_t car = 0; car < car_count; ++car)
        for (std::int32_t k = 0; k < 8; ++k)
            plates[256 + 8 * car + static_cast<std::size_t>(k)] =
                car_models::value(car_models::first_plate, models[car]) + k;
    // Comes after the pictures are set, and gets load.progress with the span 30 to 80 that step 11
    // left in it. Without this callback the step goes straight on to the video plates.
    if (load.reload_system_textures) ZELK_TRY(load.reload_system_textures(load.progress));
    ZELK_TRY(level_steps::reload_video_plates(load));
    return report_progress(load, 80);
}

// The steps must stay in this order, since many use what an earlier one left in the session or the
// scene. The percentages are fixed marks that rise from step to step, not measured shares of the
// work.
Status loadlevel_init(LevelLoad& load) {
    Session& session = load.session;
    SceneOwner& scene = load.scene;
    ZELK_TRY(own_step("LOADLEVEL_INIT : start", [&]() -> Status {
        set_direction(load);
        // A new stage forgets the places kept in the last and shows the view's marks again.
        *owner_frame::kept_places::write(session) = {};
        owner_frame::view_marks.set(session, 1);
        return report_progress(load, 0);
    }));
    ZELK_TRY(own_step("LOADLEVEL_INIT : objects_init", [&] { return level_steps::read_kind_records(load); }));
    ZELK_TRY(own_step("LOADLEVEL_INIT : alloc coursemem", [&] { return alloc_course_memory(load); }));
    ZELK_TRY(own_step(load_step_name(3), [&]() -> Status {
        ZELK_TRY(level_init::read_info_files(session, scene));
        set_course_number(owner_shared::settings::read(session)->u32(settings_cell::track), session, scene);
        return report_progress(load, 6);
    }));
    // set_all_plates and refresh_init read their picture lists and flags from the course
    // preferences, so this has to run well before steps 12 and 16.
    ZELK_TRY(run_load_step(load, 4, [&] { return prefs::read_course_prefs(session); }, 7));
    ZELK_TRY(run_load_step(load, 5, [&] { return read_error_list(session, scene); }, 8));
    ZELK_TRY(run_load_step(load, 6, [&] { return level_steps::texture_levels(load); }, 10));
    ZELK_TRY(own_step(load_step_name(7), [&]() -> Status {
        ZELK_TRY(level_steps::allocate_textures(load));
        return report_progress(load, 14);
    }));
    ZELK_TRY(run_load_step(load, 8, [&] { return session::build_texture_infos(session); }, 15));
    ZELK_TRY(run_load_step(load, 9, [&] { return load_level(session, scene); }, 19));
    ZELK_TRY(own_step(load_step_name(10), [&] {
        clear_system_plates(scene);
        return report_progress(load, 20);
    }));
    ZELK_TRY(own_step(load_step_name(11), [&]() -> Status {
        line(dashes);
        line("LOAD OBJECTS - START");
        ZELK_TRY(level_steps::objects_step(load));
        line("LOAD OBJECTS - FINIS");
        line(dashes);
        ZELK_TRY(report_progress(load, 30));
        // Set after the report of 30, as the span for the texture reload in the next step, which
        // then reports 80 itself.
        load.progress.from = 30;
        load.progress.to = 80;
        return ok();
    }));
    ZELK_TRY(own_step(load_step_name(12), [&] { return set_all_plates(load); }));
    ZELK_TRY(own_step(load_step_name(13), [&]() -> Status {
        ZELK_TRY(level_steps::load_game_map(load));
        return report_progress(load, 90);
    }));
    // Without a font callback the step counts as done and still reports 92.
    ZELK_TRY(run_load_step(load, 14, [&] { return load.load_game_fonts ? load.load_game_fonts() : ok(); }, 92));
    ZELK_TRY(own_step(load_step_name(15), [&]() -> Status {
        ZELK_TRY(level_steps::init_mark_step(load));
        return report_progress(load, 94);
    }));
    // Reports no progress, so the value stays at 94 until the next step brings 95.
    ZELK_TRY(own_step(load_step_name(16), [&] {
        refresh_init(load);
        return ok();
    }));
    // What the log calls the skidmarks init is here a reset of the session's car links.
    ZELK_TRY(own_step(load_step_name(17), [&] {
        session::reset_car_links(session);
        return report_progress(load, 95);
    }));
    ZELK_TRY(own_step(load_step_name(18), [&]() -> Status {
        session::init_render3d(session, load.scene.draw_lists);
        return report_progress(load, 96);
    }));
    ZELK_TRY(own_step(load_step_name(19), [&]() -> Status {
        ZELK_TRY(level_steps::set_colours(load));
        return report_progress(load, 98);
    }));
    ZELK_TRY(run_load_step(load, 20, [&] { return level_steps::read_lights(load); }, 99));
    ZELK_TRY(own_step(load_step_name(21), [&]() -> Status {
        ZELK_TRY(level_steps::init_mud(load));
        // 100 is reported twice in a row, so the progress callbacks must accept the same
        // percentage again.
        ZELK_TRY(report_progress(load, 100));
        return report_progress(load, 100);
    }));
    // Runs after 100 has been reported, and its status is the result of the whole load; a caller
    // has to go by the status and not by the percentage.
    return norms(load);
}

}  // namespace zelk::race
