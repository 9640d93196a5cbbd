// The initial images of the Session's blocks, built by each block's init function on first use.
#include <algorithm>
#include <array>
#include <initializer_list>

#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/game_data_tables.hpp"
#include "zelk/base/memory/image.hpp"

namespace zelk::blocks {

namespace {

// Wraps the payload without copying, so writes through the result land in the caller's bytes. A
// payload whose length is not exactly B::size goes to image_fault first.
template <typename B>
ImageRef<B::size> payload_image(std::span<std::uint8_t> payload) {
    if (payload.size() != B::size) image_fault(B::size, 0, payload.size());
    return ImageRef<B::size>(payload.data());
}

// Stores consecutive 32-bit words, the first at the byte offset given and each next one 4 bytes
// on.
template <std::size_t N>
void put_words(ImageRef<N>& image, std::size_t offset, std::initializer_list<std::uint32_t> words) {
    for (std::uint32_t word : words) {
        image.set_u32(offset, word);
        offset += 4;
    }
}

// The grip records of the sixteen surfaces: steering, acceleration and braking grip, eight
// further values, then an integer.
struct SurfaceRecord {
    std::array<float, 11> values;
    std::int32_t integer;
};
// The position in this array is the surface number that PhysicsRecord::init uses to place each
// record.
constexpr std::array<SurfaceRecord, surface_count> surface_records = {{
    {{1, 0.9f, 1.7f, 0, 0, 0, 0, 0, 0, 0, 0}, 13},
    {{1, 0.9f, 1.7f, 0, 0, 0, 0.07f, 0, 2, 0, 2}, 26},
    {{1, 0.9f, 1.7f, 0, 0, 1, 0.2f, 20, 2, 20, 2}, 39},
    {{1, 0.9f, 1.7f, 5, 30, 0.5f, 0.05f, 0.5f, 2, 0.5f, 2}, 78},
    {{1, 0.9f, 1.2f, 5, 40, 0, 0.05f, 0, 0, 0, 0}, 78},
    {{1, 0.9f, 1.7f, 10, 5, 0, 0, 0.5f, 5, 0.5f, 5}, 39},
    {{1, 0.9f, 1.7f, 0, 0, 1, 0.05f, 1, 2, 1, 2}, 65},
    {{1, 0.9f, 1.7f, 10, 25, 3, 0.1f, 1, 2, 1, 2}, 65},
    {{1, 0.9f, 1.7f, 10, 15, 5, 1, 0, 0, 0, 0}, 91},
    {{1, 0.9f, 1.7f, 0, 0, 0, 0.05f, 0, 0, 0, 0}, 65},
    {{1, 0.9f, 1.7f, 0, 0, 1, 0.05f, 0.5f, 2, 0.5f, 2}, 78},
    {{1, 0.9f, 1.2f, 5, 30, 0, 0.1f, 0.5f, 2, 0.5f, 2}, 52},
    {{1, 0.9f, 1.7f, 0, 0, 0.75f, 0.15f, 0, 0, 0, 0}, 0},
    {{1, 0.9f, 1.7f, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {{1, 0.9f, 1.7f, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {{1, 0.9f, 1.7f, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
}};
// Eleven floats and one integer make 48 bytes, which must equal the stride between surfaces or
// neighbouring records would overlap or leave gaps.
static_assert(sizeof(SurfaceRecord::values) + 4 == surface_size);

// Fills whatever length it is given; unlike payload_image it does not compare the length with the
// block's size.
void zero_image(std::span<std::uint8_t> payload) {
    std::fill(payload.begin(), payload.end(), std::uint8_t{0});
}

}  // namespace

void SceneVars::init(std::span<std::uint8_t> payload) {
    auto image = payload_image<SceneVars>(payload);
    // Clearing comes first because the lines below set just the words that start with something
    // other than the cleared value.
    image.clear();
    // Offsets are in bytes, so word 387 is written as 387 * 4 = 1548 and the three values end at
    // byte 1559.
    put_words(image, 387 * 4, {255, 255, 255});
    put_words(image, 1580, {1, 0, 0, 1});
    put_words(image, 1612, {256, 256});
    put_words(image, 6320, {255, 0, 0, 255});
    // Follows directly on the four words at 6320, which end at byte 6335.
    put_words(image, 6336, {255, 255});
    image.set_u32(scene_grid_reach, 6);
    put_words(image, 8268, {128, 64, 32, 512});
}

void SkidBlock::init(std::span<std::uint8_t> payload) {
    auto image = payload_image<SkidBlock>(payload);
    image.clear();
    image.set_f32(skid_amount_total, 8.0f);
    image.set_f32(skid_amount_total + 4, 4096.0f);
}

void ViewBlock::init(std::span<std::uint8_t> payload) {
    auto image = payload_image<ViewBlock>(payload);
    image.clear();
    image.set_f32(44, 8.0f);
    image.set_f32(48, 64.0f);
    image.set_f32(view_tidy_f32, 384.0f);
    image.set_f32(88, 128.0f);
    image.set_u32(108, 1);
    // The view records start right after the head, whose fields are set above by byte offset.
    image.put_bytes(view_head_size, initial_data::game_data_tables().view_records.all());
}

void CarModels::init(std::span<std::uint8_t> payload) {
    auto image = payload_image<CarModels>(payload);
    image.clear();
    const auto& rows = initial_data::game_data_tables().car_model_rows;
    for (std::size_t model = 0; model < car_model_count; ++model) {
        // Source rows and destination models have their own strides, so the two offsets are worked
        // out separately. Any bytes of a model that its row does not cover keep the cleared value.
        image.put_bytes(model * car_model_size, rows.bytes(model * car_model_row_size, car_model_row_size));
    }
}

void TextureInfos::init(std::span<std::uint8_t> payload) {
    zero_image(payload);
}
void ObjectWords::init(std::span<std::uint8_t> payload) {
    zero_image(payload);
}
void EngineTables::init(std::span<std::uint8_t> payload) {
    zero_image(payload);
}
void CheckpointTables::init(std::span<std::uint8_t> payload) {
    zero_image(payload);
}
void CarParts::init(std::span<std::uint8_t> payload) {
    zero_image(payload);
}

// Clears the record, lays the surface table into it and then sets single fields by byte offset.
// The float and integer setters must match how each field is read, since they store different bit
// patterns.
void PhysicsRecord::init(std::span<std::uint8_t> payload) {
    auto image = payload_image<PhysicsRecord>(payload);
    image.clear();
    for (std::size_t surface = 0; surface < surface_count; ++surface) {
        // Surface 2 starts 96 bytes after surface_first; its floats fill the first 44 bytes and
        // its integer, 39, comes at byte 44.
        std::size_t at = surface_first + surface * surface_size;
        const SurfaceRecord& record = surface_records[surface];
        for (std::size_t k = 0; k < record.values.size(); ++k) image.set_f32(at + 4 * k, record.values[k]);
        image.set_i32(at + 44, record.integer);
    }
    image.set_f32(944, 3000.0f);
    image.set_f32(948, 2000.0f);
    image.set_f32(1720, 0.7f);
    image.set_i32(1724, 10);
    image.set_f32(1728, 2.0f);
    image.set_i32(1732, 1900);
    image.set_i32(1736, 1600);
    image.set_i32(1740, 900);
    image.set_f32(1744, 9.8f);
}

// Resets one car's record in full, so nothing from its earlier contents survives. The span's fixed
// extent makes the length part of the type, and no check at run time is needed.
void init_car(std::span<std::uint8_t, car_size> record) {
    ImageRef<car_size> image(record.data());
    image.clear();
    image.set_i32(car_tyre_choice_tag, 1);
    image.set_i32(car_out_state_tag, 2);
    image.set_i32(car_ride_height, 128);
    image.set_i32(car_suspension_stiffness, 64);
    image.set_i32(car_checkpoints_left, -1);
    image.set_u8(car_byte_3393, 2);
}

// There is no clear of the whole block here because init_car clears each record itself. Car n
// occupies car_size bytes from n * car_size.
void CarBlocks::init(std::span<std::uint8_t> payload) {
    auto image = payload_image<CarBlocks>(payload);
    for (std::size_t car = 0; car < car_count; ++car)
        init_car(image.all_mut().subspan(car * car_size).first<car_size>());
}

}  // namespace zelk::blocks
