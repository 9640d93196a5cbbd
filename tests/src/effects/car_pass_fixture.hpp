// The car particle pass over a session of the test's own: the marks settings handed over with
// cars whose car-parts records hold a matrix (the orientation the identity, the place chosen) and
// a vector, a particle ring just built, a course info that holds the corner table, and a view
// drawn through a recorder of its own.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "draw_calls/states/records.hpp"
#include "effects/particles/car_pass.hpp"
#include "effects/ring_entries.hpp"
#include "race/level/marks_services.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/test/marks_cars.hpp"

namespace zelk::test {

class CarPassTest : public ::testing::Test {
  public:
    static constexpr std::uint32_t car_handle(std::uint32_t n) { return marks_cars::car_handle(n); }

    void SetUp() override {
        ASSERT_TRUE(marks_cars::hand_over(*session));
        view.at(0, 0) = view.at(1, 1) = view.at(2, 2) = view.at(3, 3) = 1.0f;
    }

    marks::MarksBlock& block() { return session->marks; }
    std::size_t part(std::uint32_t n) const { return marks_settings::car_part(n); }
    void set_word(std::size_t at, std::uint32_t word) { session->car_records.write()->set_u32(at, word); }
    void set_f32(std::size_t at, float value) { session->car_records.write()->set_f32(at, value); }
    std::uint32_t word(std::size_t at) { return session->car_records.read()->u32(at); }
    float f32(std::size_t at) { return session->car_records.read()->f32(at); }

    // n cars of the running race, car k at (1000 k, 0, 0) with the vector (0, 1, 0).
    void set_cars(std::uint32_t n) { marks_cars::set_cars(*session, n); }
    void place_car(std::uint32_t k, const std::array<float, 3>& at) { marks_cars::place_car(*session, k, at); }

    Status run() {
        effects::CarPassFrame frame{recorder, view, session->course.info, frame_word, 2.0f, fan_vertices,
                                    race::marks_spline_services().angle, timer, effects_texture};
        return effects::cars_particles(*session, frame);
    }
    effects::EffectsTexture effects_texture{};  // the frame's texture switch and effects texture

    std::int32_t live() { return block().ring.variables.read()->live; }
    std::uint32_t head() { return block().ring.variables.read()->head; }
    marks::RingEntry entry(std::uint32_t index) { return *effects::ring_entries::entry(block().ring, index); }
    // The live entries from the head on, the newest first.
    std::vector<marks::RingEntry> live_entries() {
        std::vector<marks::RingEntry> out;
        std::uint32_t at = head();
        for (std::int32_t k = 0; k < live(); ++k) {
            out.push_back(entry(at));
            at = out.back()[marks::ring_word::next];
        }
        return out;
    }
    void fill_ring(std::int32_t count) { block().ring.variables.write()->live = count; }

    std::unique_ptr<Session> session = session::build_session();
    std::unique_ptr<draw_calls::DrawRecorder> recorder_box = std::make_unique<draw_calls::DrawRecorder>();
    draw_calls::DrawRecorder& recorder = *recorder_box;
    x87::Matrix4 view{};
    std::uint32_t frame_word = 0;
    std::uint32_t fan_vertices = 0;
    bool shown = false;
    std::int32_t clock = 0;
    effects::ShapeTimer timer{[this] { return shown; }, [this] { return clock += 1000; }};
};

inline float ring_f32(const marks::RingEntry& e, std::size_t word) {
    return std::bit_cast<float>(e[word]);
}

}  // namespace zelk::test
