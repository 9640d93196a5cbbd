/*
 * Runs the race camera step on the session's data by filling a CameraContext with references to
 * the race's camera records and with callbacks that read the session when the step asks. The car
 * models' words are copied first; then the view block is opened for writing and stays open until
 * the step returns. The callbacks hold references to the session and the ground records, so the
 * context must not outlive the call.
 */
#include "physics/course/race_camera_session.hpp"

#include <string>

#include "physics/course/model_eyes.hpp"
#include "zelk/base/math/engine_tables.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/memory/checkpoint_tables.hpp"
#include "zelk/base/memory/course_faces.hpp"
#include "zelk/core/race/scene_points.hpp"

namespace zelk::physics {

namespace {

constexpr std::size_t model_words = 11;
// The checkpoint tables' words where the best line leaves the two lists' nearest cameras (one a
// checkpoint) and the two camera lists (one a camera).
constexpr std::array<std::size_t, 2> nearest_words{32922, 38068};
constexpr std::array<std::size_t, 2> camera_list_words{0, 1024};

std::uint32_t checkpoint_word(Session& session, std::size_t word) {
    return session::read(session.checkpoint_tables)->u32(4 * word);
}

// The scene point of a course record; a record or point that cannot be read stops the program.
std::array<std::int32_t, 3> record_point(Session& session, std::uint32_t record, std::string_view what) {
    auto point = course::face_word_at(session.course.faces, record, 4);
    // The course_point callback returns a bare point with no room for an error, so a failed read
    // can only end in a panic here.
    if (!point) panic(std::string(what) + ": " + point.error().text);
    race::scene_points::PointOverlay overlay;
    auto at = race::scene_points::point_at(session.course, overlay, *point, "physics::update_camera");
    if (!at) panic("a scene point: " + at.error().text);
    return *at;
}

}  // namespace

Status update_camera(Session& session, RaceCamera& camera, GroundRecords& ground, CarImage car) {
    std::vector<std::array<std::uint32_t, 11>> models(blocks::car_model_count);
    {
        auto held = session::read(session.car_models);
        for (std::size_t m = 0; m < models.size(); ++m) {
            // An empty row is filled from empty_row_camera_words instead of being left out, so the
            // table keeps one entry per model and a model's number still indexes it.
            if (empty_model_row(held->bytes(m * blocks::car_model_size, blocks::car_model_row_size))) {
                models[m] = empty_row_camera_words();
                continue;
            }
            for (std::size_t w = 0; w < model_words; ++w)
                models[m][w] = held->u32(m * blocks::car_model_size + 4 * w);
        }
    }
    auto block = session::write(session.view_block);
    CameraContext c{camera.words, camera.work, camera.settings, block.image(), camera.course_view, camera.car_point};
    c.car_models = models;
    c.in_car_height = camera.in_car_height;
    c.nearest = [&session](std::size_t list, std::uint32_t n) {
        // The two nearest tables lie end to end: 32922 + 5146 = 38068. So n must stay below 5,146;
        // list 0 with n = 5146 would read list 1's first entry.
        return checkpoint_word(session, nearest_words[list] + n);
    };
    c.camera_record = [&session](std::size_t list, std::uint32_t i) {
        return checkpoint_word(session, camera_list_words[list] + i);
    };
    c.shake_off = camera.shake_off;
    c.camera_cut = camera.camera_cut;
    c.course_point = [&session](std::uint32_t record) { return record_point(session, record, "a checkpoint face"); };
    c.checkpoint_record = [&session](std::uint32_t n) { return session::checkpoint_entry(session, n); };
    c.search = [&session, &ground](std::int32_t x, std::int32_t z, std::uint32_t hint) -> Result<CameraGround> {
        *ground.mask.write() = camera_face_mask;
        {
            // The query's write access ends with this block, before ground_search is handed the
            // query. The face and height are then read back from that same record, so they are
            // copied out before another probe reuses it.
            auto q = ground.query.write();
            q->x = x;
            q->z = z;
            q->hint_face = hint;
        }
        const bool found = ZELK_TRY(ground_search(ground.mask, ground.query, session));
        auto q = ground.query.read();
        return CameraGround{found, static_cast<std::uint32_t>(q->face), q->height};
    };
    c.turn = [&session](float pair[2], std::uint32_t angle) {
        engine_tables::rotate_point(engine_tables::Place::live(session.engine_tables), pair, angle);
    };
    c.wait_for_turn = [] { sync::wait_for_turn(); };
    return update_camera(c, car);
}

}  // namespace zelk::physics
