/*
 * Carries out one scene step for the film player, picked by a number. The steps are independent of
 * each other and work on the owners and callbacks gathered in the load. All but the film query
 * answer true once they succeed, so a false answer tells the caller something about the film file
 * alone.
 */
#include "scene/loading/film_load_step.hpp"

#include "files/open/open_files.hpp"
#include "owners/owners.hpp"
#include "scene/course/course_number.hpp"
#include "scene/draw_lists.hpp"
#include "scene/engine_tables_fill.hpp"
#include "scene/loading/set_colours.hpp"
#include "scene/memory_totals.hpp"
#include "scene/textures/video_plates.hpp"
#include "zelk/base/memory/memory_lists.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/plain_slot.hpp"

namespace zelk::scene {
namespace {

// Refused while a block of them is out; else both memories' sizes come off the statistics and
// both are marked absent.
Status free_object_memories(Session& session, const SceneOwner& scene) {
    if (scene.objects.memories_held) return Error::bad_input(std::string(memory::holding_a_block));
    std::uint64_t bytes = 0;
    for (SharedTable* memory : {&session.object_points, &session.object_faces}) {
        // The length is added before the memory is marked absent, and an absent one adds nothing.
        // With both at the front end's sizes, 0x180000 and 0x400000, the statistics drop by
        // 0x580000.
        if (!memory->absent()) bytes += memory->byte_length();
        memory->set_absent();
    }
    count_memory_out(*session.level.write(), bytes);
    return ok();
}

Result<bool> film_exists(FilmLoad& load) {
    // With no path callback there is no film to look for, which is an answer of false and not an
    // error.
    if (!load.film_path) return false;
    const std::string path = ZELK_TRY(load.film_path());
    const files::OpenOutcome opened = files::open_file(path, files::open_read);
    // A refusal by the file layer is passed on as an error; a file that simply does not open is
    // the plain false below.
    if (opened.refused) return opened.error;
    if (!opened.opened()) return false;
    // The file was opened just to see that it can be, so its id is given back at once.
    ZELK_TRY(files::close_file(opened.id));
    return true;
}

Status run_credits_race(FilmLoad& load) {
    {
        // The inner block ends the hold on the car blocks before the credits race callback runs.
        auto cars = session::car_blocks_mut(load.session);
        for (std::size_t n = 0; n < blocks::car_count; ++n)
            ImageRef<blocks::car_size>(cars->data() + n * blocks::car_size).set_u64(credits_car_word, 2);
    }
    return load.credits_race ? load.credits_race() : ok();
}

// The render state's words 30..34 and the drawing's word 14, each cell's optional word counting
// as its words 0 and 1.
constexpr std::uint32_t film_render_words[] = {80, 255, 180, 110, 30};
// These are word numbers and the setters take byte offsets, hence the 4 *: words 30..34 are bytes
// 120..136 and word 14 is byte 56.
constexpr std::size_t film_render_first = 30, film_drawing_word = 14;
constexpr std::uint32_t film_drawing_value = 180;

Status set_up_scene(FilmLoad& load) {
    ZELK_TRY(fill_engine_tables(load.session));
    ZELK_TRY(file_numbers_store::count_course_files(load.session, load.scene));
    {
        auto state = load.plain.write<race::PlainCell::RenderState>();
        for (std::size_t k = 0; k < std::size(film_render_words); ++k)
            state->set_u32(4 * (film_render_first + k), film_render_words[k]);
    }
    load.plain.write<race::PlainCell::Drawing>()->set_u32(4 * film_drawing_word, film_drawing_value);
    set_colours(load.session, load.scene);
    return ok();
}

}  // namespace

Result<bool> film_load_step(FilmLoad& load, std::int32_t kind) {
    switch (kind) {
        case film_free_draw_lists:
            ZELK_TRY(free_draw_lists(*load.session.level.write(), load.scene.draw_lists));
            return true;
        case film_free_object_memories:
            ZELK_TRY(free_object_memories(load.session, load.scene));
            return true;
        case film_release_textures:
            release_all_textures(load.scene.texture_slots, load.textures);
            return true;
        case film_file_exists:
            return film_exists(load);
        case film_credits_race:
            ZELK_TRY(run_credits_race(load));
            return true;
        // Takes every number outside 6..10, so a new step needs its own case above or it would run
        // the scene set-up.
        default:
            ZELK_TRY(set_up_scene(load));
            return true;
    }
}

}  // namespace zelk::scene
