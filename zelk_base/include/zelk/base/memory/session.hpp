// The Session: all of the game's state that the game logic reads and writes. It holds the
// twelve owner cells of the blocks, the inline sections, the thirteen shared tables, the plain
// tables and texts, the lazily built replay staging record and the once-set working replay
// path. It is built once by session::build_session, on the heap, and lives until the program
// ends; the game thread owns its borrow flags.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "zelk/base/memory/best_line_record.hpp"
#include "zelk/base/memory/blocks.hpp"
#include "zelk/base/memory/camera_constants.hpp"
#include "zelk/base/memory/course_header.hpp"
#include "zelk/base/memory/course_lists.hpp"
#include "zelk/base/memory/crash_record.hpp"
#include "zelk/base/memory/frame_cells.hpp"
#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/image.hpp"
#include "zelk/base/memory/initial_tables.hpp"
#include "zelk/base/memory/inline_section.hpp"
#include "zelk/base/memory/lazy_locked.hpp"
#include "zelk/base/memory/lit_face_list.hpp"
#include "zelk/base/memory/marks_block.hpp"
#include "zelk/base/memory/marks_settings.hpp"
#include "zelk/base/memory/once_text.hpp"
#include "zelk/base/memory/owner_cell.hpp"
#include "zelk/base/memory/physics_constants.hpp"
#include "zelk/base/memory/physics_records.hpp"
#include "zelk/base/memory/race_cells.hpp"
#include "zelk/base/memory/race_memory.hpp"
#include "zelk/base/memory/replay_staging.hpp"
#include "zelk/base/memory/session_sections.hpp"
#include "zelk/base/memory/shared_table.hpp"
#include "zelk/base/memory/split_record.hpp"
#include "zelk/base/memory/start_place_record.hpp"
#include "zelk/base/memory/stage_map.hpp"

namespace zelk {

// The marks settings: the eight car records that the view marks reach, then the marks' words
// (marks_settings.hpp).
inline constexpr std::size_t car_record_size = marks_settings::car_part_size;
inline constexpr std::size_t car_record_view_flag = marks_settings::view_flag;  // 1 in the initial image
using CarRecords = Image<marks_settings::size>;

// The level load's flag and counters: the race-level flag (set by the first level-load step,
// cleared by the race tidy), the two course memory counters and the session's memory statistics.
struct LevelState {
    std::uint8_t race_level = 0;
    std::uint32_t memory_counter_a = 0;
    std::uint32_t memory_counter_b = 0;
    std::uint64_t bytes_in_use = 0;
    std::uint64_t bytes_taken = 0;
    std::uint64_t bytes_peak = 0;
    std::uint32_t collision_points = 0;  // the count word of the cars' collision points
    // The front end's object load: its start word (cleared as it begins) and its loaded word.
    std::uint32_t front_end_start = 0;
    std::uint32_t front_end_loaded = 0;
};

inline constexpr std::size_t track_count = 100;

// What the race tidy leaves as it gives the course and the objects back: the word of the second
// course list (zeroed with it), the course's four markers and the objects' two (-1 once given
// back), the objects' two words and byte (zeroed).
struct TidyWords {
    std::uint32_t course_2_word = 0;
    std::array<std::int32_t, 4> course_markers{};
    std::array<std::uint32_t, 2> object_words{};
    std::array<std::int32_t, 2> object_markers{};
    std::uint8_t object_byte = 0;
};

namespace race {
inline constexpr std::size_t mud_map_size = 0x10000;  // the mud file's bytes, all the mud table holds
}
inline constexpr std::size_t error_list_size = 8192;

// The next Session's serial number (from 1; thread-safe).
std::uint64_t next_session_serial();

struct Session {
    // 1. The owner cells, one per block (blocks.hpp), each with its init function.
#define ZELK_SESSION_CELL(Tag, member, bytes) Cell<blocks::Tag> member;
    ZELK_SESSION_BLOCKS(ZELK_SESSION_CELL)
#undef ZELK_SESSION_CELL

    // 2. Inline sections.
    InlineSection<CarRecords> car_records;
    InlineSection<sections::Overlay> overlay;
    InlineSection<sections::SceneLights> scene_lights;
    InlineSection<sections::ReplayMode> replay_mode;
    InlineSection<sections::Credits> credits;
    InlineSection<sections::CurrentCar> current_car;
    InlineSection<sections::EngineParameters> engine_parameters;
    InlineSection<sections::ProbeRecord> probe_record;
    InlineSection<sections::CrashRecord> crash_record;
    InlineSection<sections::ContactMatrix> contact_matrix;
    InlineSection<x87::Matrix4> turn_matrix;  // the body's turn of the step
    InlineSection<std::array<float, 3>> contact_direction;  // the last push direction
    InlineSection<sections::ArithmeticTables> arithmetic_tables;
    InlineSection<sections::ForceReadouts> force_readouts;
    InlineSection<sections::LoadFactor> load_factor;
    InlineSection<sections::TurnRemainder> turn_remainder;
    InlineSection<sections::CarState> car_state{sections::initial_car_state()};
    // The race's inline cells (race_cells.hpp).
    race::RaceCells race;
    // The records of one race frame (frame_cells.hpp).
    race::FrameCells frame;

    // 3. The shared tables, absent with their texts and rooms.
    CourseTables course;
    SharedTable object_faces{"no objects' faces", 0x400000};
    SharedTable object_points{"no objects' points", 0x180000};
    // The stage map the race draws its map from, behind its lock: none before the level load's
    // map step and after the race tidy ("no map tiles").
    GuardedSlot<std::optional<race::StageMap>> map_tiles;
    // The current car's mud strengths, one byte a texel, left by the level load's mud step.
    SharedTable mud{"no mud", race::mud_map_size};
    SharedTable particle_ring{"no particle ring", 0};
    SharedTable marks_bordered_mask{"no marks bordered mask", 0};

    // The marks' own record for the race (marks_block.hpp).
    marks::MarksBlock marks;

    // The race's two memory lists with their values, and the four point-record tables that the
    // second list stands for; a race from the menu gives both lists back before it starts.
    memory::RaceMemorySection race_memory;
    std::unique_ptr<memory::PointRecordTables> point_records = std::make_unique<memory::PointRecordTables>();
    // The course's two memory lists: the course's own room and its info table's, taken by the
    // level load and given back by the race tidy, with the words the tidy writes as it gives the
    // course and the objects back.
    std::array<memory::MemoryList, 2> course_lists;
    InlineSection<TidyWords> tidy_words;
    std::atomic<std::uint64_t> course_tidies{0};  // two more for each course given back
    // The car kinds of the cars the views show, in car order, behind the shown cars' lock; none
    // before a race's first frame decides them.
    GuardedSlot<std::optional<std::vector<std::uint32_t>>> shown_car_kinds;

    // 4. Plain tables, texts and values.
    initial_data::InitialTables tables;
    PhysicsConstants physics_constants;
    // The mirror, the rotations and the tyre dial read these.
    race::CameraConstants camera_constants;

    // 5. Built on its first lock.
    LazyLocked<ReplayStaging> replay_staging{&session::new_replay_staging};

    // 6. Set by the replay code the first time it needs it, fixed from then on.
    OnceText working_replay_path;

    // 7. What a level load leaves: the course header record, the record cell index, the lit faces
    // (emptied), the course presence table (1 for each track with a readable course file), the error
    // list and the best line kept for the race set-up.
    InlineSection<course::CourseHeader> course_header;
    InlineSection<course::KindTables> record_cells{course::empty_kind_tables()};
    InlineSection<sections::LitFaceList> lit_faces;
    InlineSection<std::array<std::uint32_t, track_count>> course_presence;
    InlineSection<Image<error_list_size>> error_list;
    GuardedSlot<std::optional<race::BestLine>> kept_best_line;
    InlineSection<LevelState> level;
    InlineSection<sections::StartPlace> start_place;
    InlineSection<sections::SplitRecord> split_record{sections::initial_split_record()};
    // What the closing level-load steps build along the line (course_lists.hpp).
    InlineSection<race::PaceNoteRecord> pace_notes;
    InlineSection<race::GapCodes> gap_codes;
    InlineSection<race::StageBar> stage_bar;
    InlineSection<race::LastNormal> last_normal;
    // Set while the finish routine runs: the level load then leaves the split list, the pace notes
    // and the stage bar as they are.
    InlineSection<std::uint8_t> finish_running;

    // A number no other Session of the process has had, for per-thread caches that must not
    // outlive the Session they were filled from.
    const std::uint64_t serial = next_session_serial();
};

namespace session {

// The Session in its initial state, in a heap allocation of its own. Opens no file and builds
// no block (every block is built on first use).
std::unique_ptr<Session> build_session();

// Named members of the block operations used across the game.
WriteGuard<blocks::CarBlocks> car_blocks_mut(Session& session);
ReadGuard<blocks::PhysicsRecord> physics_record_ref(Session& session);
WriteGuard<blocks::PhysicsRecord> physics_record_mut(Session& session);
// The view block's slot under a write borrow, not yet made unique (the race tidy makes it
// unique itself with make_unique).
BlockSlot view_block_slot(Session& session);
// The five f32 values at words 515..519 of the PhysicsRecord, for the developer window.
std::array<float, 5> words_2236(Session& session);

}  // namespace session

namespace race::blocks_store {
ReadGuard<blocks::CarBlocks> car_blocks_ref(Session& session);
ReadGuard<blocks::BlocksStore> blocks_store_ref(Session& session);
WriteGuard<blocks::BlocksStore> borrow_blocks_store_mut(Session& session);
// Copy before write only: makes the store's box in a slot the caller holds under its write
// borrow unique and gives the payload.
ImageRef<blocks::BlocksStore::size> blocks_store_mut(session::BlockSlot& slot);
}  // namespace race::blocks_store

namespace race::car_parts_store {
WriteGuard<blocks::CarParts> parts_mut(Session& session);
}  // namespace race::car_parts_store

}  // namespace zelk
