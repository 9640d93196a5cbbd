// The session's field accessors: every single field that the developer window's rows, the
// settings text, the credits race and the scene workers' drawing reach, described once in one
// table (session_fields.cpp). An accessor is an entry of that table; one reader and one writer
// serve every entry, taking the borrows of the entry's cell by the Session's protocol.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>

#include "zelk/base/memory/guarded_slot.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/steering_share.hpp"
#include "zelk/base/memory/word_forms.hpp"

namespace zelk::fields {

// What holds a field.
enum class FieldCell : std::uint8_t {
    // Owner cells of the Session.
    CarBlocks,
    PhysicsRecord,
    BlocksStore,
    SceneVars,
    SkidBlock,
    ViewBlock,
    CarParts,
    // Inline sections of the Session.
    Overlay,
    SceneLights,
    ReplayMode,
    Credits,
    // The race owners' inline cells (race_cells.hpp) and the views owner's records (CarRecords).
    RaceSettings,
    RaceView,
    RaceState,
    RaceSetup,
    RaceCourse,
    RaceInput,
    RaceCoursePlace,
    RaceCarOffsets,
    RaceDyno,
    RaceSplits,
    RaceCarPhysics,
    RaceFinishTime,
    RacePlayBack,
    RaceReplaySizes,
    RaceFrame,
    RaceViews,
    // The replay owner's plain words (offset 0: "rpchunk", 4: "rpframe"), read with no borrow.
    RaceReplayWords,
    // Members of the watch context: the race frame's section, and words read with no borrow.
    VideoCars,
    Paused,
    SortedEntries,
    // The developer window's per-frame counters.
    Counter,
    // The flag record shared under a mutex.
    SteeringShare,
};

// Who calls the accessor.
enum class FieldUse : std::uint8_t { Row, Setting, Credits, PlaceTag };

struct SessionField {
    std::string_view key;  // the row key or setting name ("" for rows without a key)
    FieldCell cell;
    std::uint8_t car;  // the car block 0..7 of a CarBlocks field (car 1 is block 0)
    FieldShape shape;
    bool is_float;  // a 32-bit float, read as its bit pattern
    FieldUse use;
};

// The whole family, in table order.
std::span<const SessionField> session_fields();

// The first row (or setting) with the key, of the car block for car fields; null when none.
const SessionField* find_row(std::string_view key, std::uint8_t car = 0);
const SessionField* find_setting(std::string_view name);

// The race frame record's fields that rows read.
using VideoCars = Image<16>;  // the video cars a, b, c, d
struct RaceFrameFields {
    InlineSection<VideoCars>* video_cars = nullptr;
    const std::uint32_t* sorted_entries = nullptr;  // the first view's depth-sorted entries
};

// What the developer window hands every row reader.
struct WatchContext {
    Session& session;
    const std::uint32_t* paused = nullptr;  // the pause flag of the shell's owner record
    RaceFrameFields race_frame{};
    const void* sound_store = nullptr;  // for rows of other subsystems
};

struct SettingsContext {
    Session& session;
    GuardedSlot<SteeringShare>& steering;
};

// The developer window's three per-frame counters.
struct FrameCounters {
    std::atomic<std::uint32_t> fans_drawn{0};       // "pols"
    std::atomic<std::uint32_t> ground_searches{0};  // "gety"
    std::atomic<std::uint32_t> ground_found{0};     // "fndz"
};
FrameCounters& frame_counters();

// The row reader of any entry: the field's 32-bit value. A borrow conflict is fatal; a race
// owner's cell being written stops with "already mutably borrowed" naming that cell's reader.
std::uint32_t read_row(const SessionField& field, const WatchContext& context);

// The settings getter and setter; the setter copies a shared block before writing.
std::uint32_t get_setting(const SessionField& field, SettingsContext& context);
void set_setting(const SessionField& field, SettingsContext& context, std::uint32_t value);

// The credits pair over the credits section's flag byte.
std::uint32_t credits_flag(Session& session);
void set_credits_flag(Session& session, std::uint32_t value);

// The SceneVars words the scene workers' drawing reads, from their plain copy (tag 1) or the live
// cell.
inline constexpr std::uint32_t scene_place_words[] = {1584, 1588, 1668, 1672, 1704};
std::uint32_t read_scene_word(const BlockPlace<blocks::SceneVars>& place, std::uint32_t offset);
template <std::uint32_t Offset>
std::uint32_t scene_place_word(const BlockPlace<blocks::SceneVars>& place) {
    static_assert(Offset == 1584 || Offset == 1588 || Offset == 1668 || Offset == 1672 || Offset == 1704);
    return read_scene_word(place, Offset);
}

}  // namespace zelk::fields
