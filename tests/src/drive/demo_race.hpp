// The demo folder's race readied over the owners (its stage loaded, car 0 started), and one race
// view of it drawn into a small picture from a camera of the test's own: the shared fixture of
// the tests that look at what a race over the owners draws.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "../game_folder/demo_folder.hpp"
#include "drive/owned_race.hpp"
#include "physics/course/camera_records.hpp"
#include "race/frame_draw/session_view.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/draw_scene.hpp"
#include "zelk/demo/folder_race.hpp"

namespace zelk::drive::test_race {

inline constexpr std::int32_t metre = 0x10000;
inline constexpr std::uint32_t view_size = 100;

// The picture's pixels that differ from another's: their columns and rows (left > right: none).
struct ChangedBox {
    std::uint32_t left = view_size, right = 0, top = view_size, bottom = 0;
    bool empty() const { return left > right; }
};
inline ChangedBox changed_box(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                              std::uint32_t from_row = 0) {
    ChangedBox box;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i]) continue;
        const auto x = static_cast<std::uint32_t>(i % view_size), y = static_cast<std::uint32_t>(i / view_size);
        if (y < from_row) continue;
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
    }
    return box;
}

class DemoRaceTest : public test::InDemoFolder {
  protected:
    void SetUp() override {
        InDemoFolder::SetUp();
        test::zero_texture_infos(dir.path(), test::demo());
        draw_calls::handles::set_platform_handles(owners.picture->gfx, owners.scene->recorders);
        const Status ready = test::ready_folder_race(owners, *level, test::demo());
        ASSERT_TRUE(ready.ok()) << ready.error().text;
    }
    void TearDown() override {
        test::tidy_folder_race(owners);
        InDemoFolder::TearDown();
    }
    Session& session() { return *owners.session; }
    std::array<std::int32_t, 3> car_position() {
        namespace cc = physics::camera_car;
        const auto cars = session::read(session().car_blocks);
        return {cars->i32(cc::position), cars->i32(cc::position + 4), cars->i32(cc::position + 8)};
    }
    // Car 0 in the race's first place, as the race's cars are placed when it starts, watched from
    // outside (camera view 4).
    void place_car_first() {
        race::blocks_store::borrow_blocks_store_mut(session())->set_u32(
            race::blocks_store::word_at(race::blocks_store::car_places_word), race::blocks_store::car_handle(0));
        session::car_blocks_mut(session())->set_u32(physics::camera_car::camera_view, 4);
    }

    Owners owners = owners::construct_owners();
    std::unique_ptr<race::OwnedLevel> level = std::make_unique<race::OwnedLevel>();
};

// View 0 of a race drawn into a view_size square from a camera standing 20 m behind and 1 m
// above `at`, lens 200: at 20 m a metre is 10 pixels.
class CameraView {
  public:
    explicit CameraView(const std::array<std::int32_t, 3>& at) {
        namespace cc = physics::camera_car;
        auto car = slot_->write<race::PlainCell::Car>();
        car->set_i32(cc::camera_position, at[0]);
        car->set_i32(cc::camera_position + 4, at[1] + metre);
        car->set_i32(cc::camera_position + 8, at[2] - 20 * metre);
        car->set_f32(cc::zoom, 200.0f);
        car->set_u32(cc::camera_view, 4);
    }
    // The view's pixels, the cars' snapshots taken (and, when `between` is given, run after them,
    // as the frame runs its car-parts step), with the race's objects or with none (the course only).
    std::vector<std::uint32_t> drawn(Session& session, race::frame_draw::SessionViews& views,
                                     const race::frame_draw::RaceObjects* objects,
                                     const std::function<void()>& between = {}) {
        race::frame_view::take_car_snapshots(session);
        if (between) between();
        screen_.screen(view_size, view_size);
        test::plain_states(screen_.recorder());
        views.objects = objects;
        draw_calls::fans::note_clear(screen_.recorder(), 0, 0, view_size, view_size);
        const race::frame_draw::SessionView view{0, screen_.recorder(), *slot_, place_, *fog_, view_size, view_size, false};
        const auto report = race::frame_draw::draw_session_view(session, views, words_, view);
        EXPECT_TRUE(report.ok()) << report.error().text;
        screen_.draw();
        race::frame_view::end_car_snapshots(session);
        return screen_.all_pixels();
    }

  private:
    test::DrawScene screen_{view_size, view_size};
    std::unique_ptr<race::PlainSlot> slot_ = std::make_unique<race::PlainSlot>();
    std::unique_ptr<race::FogTable> fog_ = std::make_unique<race::FogTable>();
    scene::ViewPlace place_;
    race::frame_draw::RaceViewWords words_;
};

}  // namespace zelk::drive::test_race
