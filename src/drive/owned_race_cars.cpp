#include "drive/owned_race_cars.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "physics/course/model_eyes.hpp"
#include "physics/layout.hpp"
#include "zelk/base/memory/blocks_store.hpp"
#include "zelk/base/memory/car_snapshots.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::drive {
namespace {

constexpr std::size_t first_part_word = 16, first_mask_word = 64, row_end = 76;
// The masks of the parts a car shows as its drawing word chooses them (words 68 and 72): the
// body's group alone.
constexpr std::size_t first_seen_mask_word = 68;
constexpr std::uint8_t body_group_mask = 1;
constexpr std::size_t car_matrix_at = 0, translation_row = 48;
constexpr std::size_t wheel_body_matrix = 208;
// The car block words the step gives each car: its steering angle and its mask.
constexpr std::size_t block_steering = 2064, block_mask = 2072;

void put_f32(std::span<std::uint8_t> bytes, std::size_t at, float value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

}  // namespace

void name_no_parts_in_empty_rows(std::span<std::uint8_t> models) {
    for (std::size_t at = 0; at + blocks::car_model_size <= models.size(); at += blocks::car_model_size) {
        const auto row = models.subspan(at, blocks::car_model_row_size);
        if (!physics::empty_model_row(row)) continue;
        std::fill(row.begin() + first_part_word, row.begin() + first_mask_word, std::uint8_t{0xFF});
        std::fill(row.begin() + first_mask_word, row.begin() + first_seen_mask_word, std::uint8_t{0xFF});
        std::fill(row.begin() + first_seen_mask_word, row.begin() + row_end, std::uint8_t{0});
        for (std::size_t word = first_seen_mask_word; word < row_end; word += 4) row[word] = body_group_mask;
    }
}

CarPartsRecords::CarPartsRecords() {
    // No step of the race writes the body's matrix of the wheel record: it stays the identity, so
    // that a car's body is drawn as its matrix places it.
    constexpr float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (std::size_t k = 0; k < 16; ++k) wheels.set_f32(wheel_body_matrix + 4 * k, identity[k]);
}

Status run_car_parts(Session& session, CarPartsRecords& records, std::uint32_t car_count) {
    race::CarPartsInputs in;
    in.car_count = car_count;
    {
        const auto store = race::blocks_store::blocks_store_ref(session);
        for (std::uint32_t n = 0; n < 8; ++n)
            in.car_places[n] = store->u32(race::blocks_store::word_at(race::blocks_store::car_places_word + n));
    }
    std::vector<std::uint8_t> snapshots;
    {
        const auto table = session.frame.snapshots.read();
        const auto all = table->all();
        snapshots.assign(all.begin(), all.end());
    }
    if (snapshots.size() == race::snapshot::table_size && snapshots[race::snapshot::absence_byte] != race::snapshot::absent) {
        namespace at = race::frame_view::snapshot_at;
        for (std::size_t n = 0; n < blocks::car_count; ++n) {
            const auto record = std::span<std::uint8_t>(snapshots).subspan(n * race::snapshot_size, race::snapshot_size);
            for (std::size_t k = 0; k < 3; ++k) {
                std::int32_t place = 0;
                std::memcpy(&place, record.data() + at::position + 4 * k, 4);
                put_f32(record, car_matrix_at + translation_row + 4 * k, static_cast<float>(place));
            }
            put_f32(record, car_matrix_at + translation_row + 12, 1.0f);
        }
    }
    in.snapshots = snapshots;
    in.light_floor = session::physics_record_ref(session)->f32(physics::record::idle_revs);
    std::vector<std::uint8_t> parts;
    {
        const auto held = session::read(session.car_parts);
        const auto all = held->all();
        parts.assign(all.begin(), all.end());
    }
    // A car the step passes over keeps its words.
    std::array<race::CarBlockWords, 8> words{};
    {
        const auto cars = session::read(session.car_blocks);
        for (std::size_t k = 0; k < words.size(); ++k)
            words[k] = {cars->u32(k * blocks::car_size + block_steering), cars->u32(k * blocks::car_size + block_mask)};
    }
    Status done = ok();
    {
        const auto models = session::read(session.car_models);
        const auto tables = session::read(session.engine_tables);
        in.models = models->all();
        in.engine = tables->all();
        race::CarPartsOutputs out{parts, records.car_frame, records.wheels, records.drawing_matrix, words};
        done = race::car_parts(in, out);
    }
    // The cars before a refused one keep what was written for them.
    {
        auto held = session::write(session.car_parts);
        held->put_bytes(0, parts);
    }
    auto cars = session::car_blocks_mut(session);
    for (std::size_t k = 0; k < words.size(); ++k) {
        cars->set_u32(k * blocks::car_size + block_steering, words[k].steering);
        cars->set_u32(k * blocks::car_size + block_mask, words[k].mask);
    }
    return done;
}

}  // namespace zelk::drive
