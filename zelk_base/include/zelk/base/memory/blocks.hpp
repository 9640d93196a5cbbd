// The twelve blocks of the Session: each a fixed-size byte image held by an owner cell and
// built from its init function on first use. One row per block: the tag type, the Session
// member's name and the payload size in bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#define ZELK_SESSION_BLOCKS(X)                     \
    X(SceneVars, scene_vars, 8300)                 \
    X(SkidBlock, skid_block, 32796)                \
    X(ViewBlock, view_block, 4896)                 \
    X(CarModels, car_models, 10472)                \
    X(BlocksStore, blocks_store, 5060)             \
    X(TextureInfos, texture_infos, 169984)         \
    X(ObjectWords, object_words, 196608)           \
    X(EngineTables, engine_tables, 163952)         \
    X(CheckpointTables, checkpoint_tables, 172860) \
    X(PhysicsRecord, physics_record, 2236)         \
    X(CarBlocks, car_blocks, 27168)                \
    X(CarParts, car_parts, 3840)

namespace zelk::blocks {

#define ZELK_BLOCK_TAG(Tag, member, bytes)                 \
    struct Tag {                                           \
        static constexpr std::size_t size = bytes;         \
        static void init(std::span<std::uint8_t> payload); \
    };
ZELK_SESSION_BLOCKS(ZELK_BLOCK_TAG)
#undef ZELK_BLOCK_TAG

// Record shapes inside the blocks.
inline constexpr std::size_t car_count = 8;
inline constexpr std::size_t car_size = 3396;       // one Car record of CarBlocks
inline constexpr std::size_t car_parts_size = 480;  // one record of CarParts
inline constexpr std::size_t car_model_count = 34;
inline constexpr std::size_t car_model_size = 308;      // a CarModels record
inline constexpr std::size_t car_model_row_size = 164;  // the part of it from the initial table
inline constexpr std::size_t car_model_words = 88;      // where a model's own words begin
inline constexpr std::size_t view_head_size = 112;
inline constexpr std::size_t view_record_count = 52;
inline constexpr std::size_t view_record_size = 92;
inline constexpr std::size_t surface_count = 16;
inline constexpr std::size_t surface_first = 20;  // byte of surface 0's record in PhysicsRecord
inline constexpr std::size_t surface_size = 48;

static_assert(CarBlocks::size == car_count * car_size);
static_assert(CarParts::size == car_count * car_parts_size);
static_assert(CarModels::size == car_model_count * car_model_size);
static_assert(ViewBlock::size == view_head_size + view_record_count * view_record_size);
static_assert(surface_first + surface_count * surface_size <= PhysicsRecord::size);
static_assert(BlocksStore::size == 1265 * 4);

// Named words of the initial images.
inline constexpr std::size_t scene_grid_reach = 7112;      // SceneVars: the camera's grid reach
inline constexpr std::size_t view_height_bias = 40;        // ViewBlock: the camera's height bias
inline constexpr std::size_t view_distance = 104;          // ViewBlock: the camera's distance
inline constexpr std::size_t view_tidy_f32 = 52;           // ViewBlock: written by the race tidy
inline constexpr std::size_t skid_amount_total = 32768;    // SkidBlock: f32
inline constexpr std::size_t skid_next = 32788;            // SkidBlock: the next skid
inline constexpr std::size_t skid_owner = 32792;           // SkidBlock: the skids' owner
inline constexpr std::size_t physics_dev_words = 515 * 4;  // PhysicsRecord: the five f32 of words 515..519
static_assert(skid_owner + 4 == SkidBlock::size);
static_assert(physics_dev_words + 5 * 4 <= PhysicsRecord::size);

// Car record fields set by the initial image.
inline constexpr std::size_t car_tyre_choice_tag = 0;
inline constexpr std::size_t car_out_state_tag = 8;
inline constexpr std::size_t car_ride_height = 56;
inline constexpr std::size_t car_suspension_stiffness = 60;
inline constexpr std::size_t car_checkpoints_left = 524;
inline constexpr std::size_t car_byte_3393 = 3393;

// One car record in its initial state (every car of CarBlocks starts so).
void init_car(std::span<std::uint8_t, car_size> record);

}  // namespace zelk::blocks
