// The marks of a session of the caller's own, made ready for the particle passes: the marks
// settings handed over, a particle ring just built and empty, a course info that holds the corner
// table, and the cars of a running race, each with a car-parts record whose matrix has the
// identity orientation and the place chosen, and the vector (0, 1, 0).
#pragma once

#include <array>
#include <cstdint>

#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/marks_block.hpp"
#include "zelk/base/memory/marks_settings.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::test::marks_cars {

constexpr std::uint32_t car_handle(std::uint32_t n) {
    return 0xCB000000u | n;
}

// The settings handed over and present, the ring built (head 1, none live), the course info as
// long as the corner table's end; false when the course info refuses its length.
inline bool hand_over(Session& session) {
    marks::MarksBlock& block = session.marks;
    {
        auto handover = block.handover.write();
        handover->settings = &session.car_records;
        handover->handed = 1;
    }
    session.car_records.write()->set_u32(marks_settings::handed, 1);
    marks::build_marks_ring(block.ring, block.lists.ring);
    {
        auto vars = block.ring.variables.write();
        vars->head = 1;
        vars->live = 0;
    }
    return session.course.info.set_byte_length(marks::corner_table_at + marks::corner_table_size).ok();
}

// Car k's matrix: the identity orientation at `at`.
inline void place_car(Session& session, std::uint32_t k, const std::array<float, 3>& at) {
    auto parts = race::car_parts_store::parts_mut(session);
    const std::size_t m = k * blocks::car_parts_size + 384;
    for (std::size_t r = 0; r < 3; ++r) parts->set_f32(m + 16 * r + 4 * r, 1.0f);
    for (std::size_t c = 0; c < 3; ++c) parts->set_f32(m + 48 + 4 * c, at[c]);
    parts->set_f32(m + 60, 1.0f);
}

// n cars of the running race (running switch 1, car count n), car k at (1000 k, 0, 0) with the
// vector (0, 1, 0) and the colour 0xAA112233, its matrix and vector its own block.
inline void set_cars(Session& session, std::uint32_t n) {
    namespace ms = marks_settings;
    {
        auto record = session.car_records.write();
        record->set_u32(ms::running_switch, 1);
        record->set_u32(ms::car_count, n);
        for (std::uint32_t k = 0; k < n && k < 8; ++k) {
            record->set_u32(ms::car_part(k) + ms::matrix_car, car_handle(k));
            record->set_u32(ms::car_part(k) + ms::vector_car, car_handle(k));
            record->set_u32(ms::car_part(k) + ms::colour, 0xAA112233u);
        }
    }
    for (std::uint32_t k = 0; k < n && k < 8; ++k) {
        place_car(session, k, {1000.0f * static_cast<float>(k), 0.0f, 0.0f});
        race::car_parts_store::parts_mut(session)->set_f32(k * blocks::car_parts_size + 4, 1.0f);
    }
}

}  // namespace zelk::test::marks_cars
