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

namespace zelk::test {

class CarPassTest : public ::testing::Test {
  public:
    static constexpr std::uint32_t car_handle(std::uint32_t n) { return 0xCB000000u | n; }

    void SetUp() override {
        {
            auto handover = block().handover.write();
            handover->settings = &session->car_records;
            handover->handed = 1;
        }
        session->car_records.write()->set_u32(marks_settings::handed, 1);
        marks::build_marks_ring(block().ring, block().lists.ring);
        {
            auto vars = block().ring.variables.write();
            vars->head = 1;
            vars->live = 0;
        }
        ASSERT_TRUE(session->course.info.set_byte_length(marks::corner_table_at + marks::corner_table_size).ok());
        view.at(0, 0) = view.at(1, 1) = view.at(2, 2) = view.at(3, 3) = 1.0f;
    }

    marks::MarksBlock& block() { return session->marks; }
    std::size_t part(std::uint32_t n) const { return marks_settings::car_part(n); }
    void set_word(std::size_t at, std::uint32_t word) { session->car_records.write()->set_u32(at, word); }
    void set_f32(std::size_t at, float value) { session->car_records.write()->set_f32(at, value); }
    std::uint32_t word(std::size_t at) { return session->car_records.read()->u32(at); }
    float f32(std::size_t at) { return session->car_records.read()->f32(at); }

    // n cars of the running race, car k at (1000 k, 0, 0) with the vector (0, 1, 0).
    void set_cars(std::uint32_t n) {
        set_word(marks_settings::running_switch, 1);
        set_word(marks_settings::car_count, n);
        for (std::uint32_t k = 0; k < n && k < 8; ++k) {
            set_word(part(k) + marks_settings::matrix_car, car_handle(k));
            set_word(part(k) + marks_settings::vector_car, car_handle(k));
            set_word(part(k) + marks_settings::colour, 0xAA112233u);
            place_car(k, {1000.0f * static_cast<float>(k), 0.0f, 0.0f});
            auto parts = race::car_parts_store::parts_mut(*session);
            parts->set_f32(k * blocks::car_parts_size + 4, 1.0f);
        }
    }
    void place_car(std::uint32_t k, const std::array<float, 3>& at) {
        auto parts = race::car_parts_store::parts_mut(*session);
        const std::size_t m = k * blocks::car_parts_size + 384;
        for (std::size_t r = 0; r < 3; ++r) parts->set_f32(m + 16 * r + 4 * r, 1.0f);
        for (std::size_t c = 0; c < 3; ++c) parts->set_f32(m + 48 + 4 * c, at[c]);
        parts->set_f32(m + 60, 1.0f);
    }

    Status run() {
        effects::CarPassFrame frame{recorder, view, session->course.info, frame_word, 2.0f, fan_vertices,
                                    race::marks_spline_services().angle, timer};
        return effects::cars_particles(*session, frame);
    }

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
