// One synthetic view drawn every way the frame may draw it: 200 course faces in its sort list,
// two lamps and two cars in its depth list, the cars coloured from the game's shared random word
// in their turn. Plainly; in runs on one to four pool threads; in runs one after another (the
// serial switch's share); with the viewed car drawn aside here or by a worker; and with its mirror
// slot as a second part through the slot parts, beside it or after it. Every way must note the
// drawing one thread notes and leave the same merged plain slot.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "draw_calls/fans/slot_parts.hpp"
#include "draw_calls/states/states.hpp"
#include "scene/workers/list_runs.hpp"
#include "zelk/base/math/random.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/platform/pool/data_parallel.hpp"
#include "zelk/test/faces_view.hpp"

namespace zelk::scene::workers {
namespace {

constexpr std::uint32_t oracle_faces = 200;
constexpr std::uint32_t aside_car = 2;

enum class Aside { None, Here, Worker };
enum class Mirror { None, After, Beside, SerialSwitch };

struct Way {
    const char* name;
    std::optional<WorkerShare> share;
    std::size_t pool_threads = 0;  // 0: the pool as it is
    Aside aside = Aside::None;
    Mirror mirror = Mirror::None;
};

struct Drawn {
    std::vector<draw_calls::DrawRecord> draws;
    std::vector<draw_calls::ScreenVertex> vertices;
    std::vector<std::uint8_t> slot;
};

// A fan of three vertices of one colour, its corner at (x, 10).
void note_coloured_fan(draw_calls::DrawRecorder& recorder, float x, std::uint32_t colour) {
    std::array<draw_calls::ScreenVertex, 3> fan{{{x, 10, 0.5f, 1}, {x + 8, 10, 0.5f, 1}, {x, 18, 0.5f, 1}}};
    for (draw_calls::ScreenVertex& vertex : fan) vertex.diffuse = colour;
    draw_calls::states::note_fan(recorder, fan);
}

struct OracleView : test::FacesView {
    std::uint32_t random_word = 0x1234567u;
    ScratchStore store;
    draw_calls::DrawRecorder aside_recorder, mirror_recorder;
    std::unique_ptr<race::PlainSlot> aside_slot = std::make_unique<race::PlainSlot>();
    std::unique_ptr<race::PlainSlot> aside_base = std::make_unique<race::PlainSlot>();
    std::unique_ptr<PointTable> aside_points = std::make_unique<PointTable>();

    OracleView() : FacesView(oracle_faces) {
        // Lamp 0, car 1, lamp 1, car 2 from far to near.
        const std::array<ListEntry, 4> depth{{{40, 0x3000000}, {30, 0x2000001}, {20, 0x3000001}, {10, 0x2000000 + aside_car}}};
        for (std::uint32_t i = 0; i < depth.size(); ++i) {
            slot->record_mut().set_u32(race::plain_slot::depth_list + 8 * i, depth[i].key);
            slot->record_mut().set_u32(race::plain_slot::depth_list + 8 * i + 4, depth[i].item);
        }
        slot->set_depth_count(static_cast<std::uint32_t>(depth.size()));
    }

    // A car coloured from the shared random word, in the thread's turn, counted as drawn.
    Status draw_car(draw_calls::DrawRecorder& into, race::PlainSlot& counts, std::uint32_t car) {
        sync::wait_for_turn();
        note_coloured_fan(into, 10.0f * static_cast<float>(car), math::next_random(random_word) | 0xFF000000u);
        counts.record_mut().set_u32(race::plain_slot::cars_drawn, counts.record().u32(race::plain_slot::cars_drawn) + 1);
        return ok();
    }

    ListView list_view() {
        ListView list = view();
        list.drawers.car = [this](std::uint32_t item) { return draw_car(recorder(), *slot, item & 0xFFFFFF); };
        list.drawers.lamp = [this](std::uint32_t lamp) {
            note_coloured_fan(recorder(), 60.0f + 10.0f * static_cast<float>(lamp), 0xFFFFFF00u);
            return ok();
        };
        // Plain drawing counts its faces too, as the runs do.
        list.drawers.course_face = [this](std::uint32_t f) {
            slot->record_mut().set_u32(race::plain_slot::cars_drawn, slot->record().u32(race::plain_slot::cars_drawn) + 1);
            return course_faces::draw_course_face(*v.context, f);
        };
        return list;
    }

    // The viewed car as a part of its own, started from the view recorder's states as they stand.
    draw_calls::fans::DrawnPart draw_aside(const draw_calls::StateValues& values, std::int32_t texture) {
        aside_recorder.drawing = {};
        draw_calls::fans::begin_part(aside_recorder, values, texture);
        Status status = draw_car(aside_recorder, *aside_slot, aside_car);
        return draw_calls::fans::take_part(aside_recorder, std::move(status));
    }

    // The view's two lists, with the car aside as the way says.
    Status draw_lists(const Way& way) {
        ListView list = list_view();
        std::optional<WorkerShare> share = way.share;
        if (share) share->store = &store;
        ListRuns runs{list, share ? &*share : nullptr};
        if (way.aside == Aside::None) return list_runs(runs, nullptr);

        race::refresh_copy(*aside_base, *slot);
        race::refresh_copy(*aside_slot, *aside_base);
        AsidePiece piece;
        piece.car_place = aside_car;
        piece.slot = aside_slot.get();
        piece.base = aside_base.get();
        piece.points = aside_points.get();
        const draw_calls::StateValues values = recorder().states.values;
        const std::int32_t texture = recorder().states.texture;
        std::optional<draw_calls::fans::DrawnPart> from_worker;
        std::thread worker;
        if (way.aside == Aside::Here) {
            piece.draw_here = [&] { return draw_aside(values, texture); };
        } else {
            // The worker's turn waits until the depth list reaches the car's marker.
            sync::publish_stage(0);
            worker = std::thread([&] {
                sync::set_turn(4);
                from_worker = draw_aside(values, texture);
                sync::set_turn(0);
            });
            piece.worker_part = [&] {
                worker.join();
                return from_worker;
            };
        }
        Status status = list_runs(runs, &piece);
        if (worker.joinable()) worker.join();
        return status;
    }

    // The mirror's own drawing: its lamp and the two cars behind, in its turn after the view.
    Status draw_mirror(draw_calls::DrawRecorder& into) {
        note_coloured_fan(into, 80.0f, 0xFF00FF00u);
        draw_calls::states::set_state(into, 1, draw_calls::state::depth_test);
        race::PlainSlot& counts = *aside_slot;  // the mirror's counts are its own
        ZELK_TRY(draw_car(into, counts, 5));
        return draw_car(into, counts, 6);
    }

    Drawn draw(const Way& way) {
        if (way.pool_threads != 0) pool::set_worker_count(way.pool_threads);
        Status status = ok();
        if (way.mirror == Mirror::None) {
            status = draw_lists(way);
        } else {
            draw_calls::fans::SlotPartSteps steps{recorder()};
            steps.draw_here = [&](std::uint32_t, draw_calls::fans::CarriedWords&) {
                const Status drawn = draw_lists(way);
                sync::set_early_slot(0);
                return drawn;
            };
            steps.draw_part = [&](std::uint32_t, const draw_calls::StateValues& values, std::int32_t texture,
                                  draw_calls::fans::CarriedWords&) {
                mirror_recorder.drawing = {};
                draw_calls::fans::begin_part(mirror_recorder, values, texture);
                Status drawn = draw_mirror(mirror_recorder);
                return draw_calls::fans::take_part(mirror_recorder, std::move(drawn));
            };
            if (way.mirror != Mirror::After)
                steps.beside = [](const std::function<void()>& job, const std::function<void()>& here) {
                    std::thread part(job);
                    here();
                    part.join();
                };
            steps.serial = way.mirror == Mirror::SerialSwitch;
            status = draw_calls::fans::draw_slot_parts(steps, 0, 2);
        }
        if (way.pool_threads != 0) pool::set_worker_count(0);
        EXPECT_TRUE(status.ok()) << way.name << ": " << (status.ok() ? "" : status.error().text);
        const auto& record = slot->record();
        return {recorder().drawing.draws, recorder().drawing.vertices, {record.data(), record.data() + race::plain_slot::size}};
    }

    // The reference: one thread, the lists plainly, then the mirror straight into the view.
    Drawn draw_plainly(bool with_mirror) {
        Drawn drawn = draw({"plain", std::nullopt});
        if (!with_mirror) return drawn;
        EXPECT_TRUE(draw_mirror(recorder()).ok());
        drawn.draws = recorder().drawing.draws;
        drawn.vertices = recorder().drawing.vertices;
        return drawn;
    }
};

void expect_same(const Drawn& a, const Drawn& b, const std::string& name) {
    test::expect_same_drawing(a.draws, a.vertices, b.draws, b.vertices, name);
    EXPECT_TRUE(a.slot == b.slot) << name << ": the merged plain slot";
}

TEST(ViewOracle, EveryWayOfDrawingTheViewNotesWhatOneThreadNotes) {
    const Drawn plain = OracleView().draw_plainly(false);
    ASSERT_GT(plain.draws.size(), 100u);
    const std::uint32_t counted = [&] {
        std::uint32_t n = 0;
        std::memcpy(&n, plain.slot.data() + race::plain_slot::cars_drawn, 4);
        return n;
    }();
    EXPECT_EQ(counted, oracle_faces + 2) << "every face and both cars";
    const Way ways[] = {
        {"two runs on one pool thread", WorkerShare{1, true}, 1},
        {"three runs on two pool threads", WorkerShare{2, true}, 2},
        {"four runs on three pool threads", WorkerShare{3, true}, 3},
        {"four runs on four pool threads", WorkerShare{3, true}, 4},
        {"runs one after another", WorkerShare{3, false}},
        {"the car aside, drawn here", std::nullopt, 0, Aside::Here},
        {"the car aside on a worker, three runs", WorkerShare{3, true}, 4, Aside::Worker},
        {"the car aside on a worker, runs one after another", WorkerShare{3, false}, 0, Aside::Worker},
    };
    for (const Way& way : ways) expect_same(plain, OracleView().draw(way), way.name);
}

TEST(ViewOracle, WithItsMirrorSlotThePartsJoinAsOneThreadDrawsThem) {
    const Drawn plain = OracleView().draw_plainly(true);
    const Way ways[] = {
        {"the mirror after the view", std::nullopt, 0, Aside::None, Mirror::After},
        {"the mirror beside the view", std::nullopt, 0, Aside::None, Mirror::Beside},
        {"the serial switch", WorkerShare{3, false}, 0, Aside::None, Mirror::SerialSwitch},
        {"beside, the view in runs with its car aside", WorkerShare{3, true}, 4, Aside::Worker, Mirror::Beside},
    };
    for (const Way& way : ways) expect_same(plain, OracleView().draw(way), way.name);
}

}  // namespace
}  // namespace zelk::scene::workers
