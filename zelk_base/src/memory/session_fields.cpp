// The one reader and the one writer of the session field table. Each takes the borrow of the
// entry's cell by the Session's protocol (a conflict is fatal), reads or writes the field in
// its form and lets the borrow go.
#include "zelk/base/memory/session_fields.hpp"

#include <string>
#include "session_field_table.hpp"

#include "zelk/base/error.hpp"

namespace zelk::fields {

namespace {

// The byte where the entry's record starts inside its block (a car's record in CarBlocks).
std::size_t record_base(const SessionField& field) {
    // The car number is widened before the multiplication, so the product is taken in size_t: car
    // 3 starts at 3 * car_size. In the other cells car moves nothing, and the shape's offset
    // counts from the start of the block.
    return field.cell == FieldCell::CarBlocks ? std::size_t{field.car} * blocks::car_size : 0;
}

template <typename B>
std::uint32_t read_block(Cell<B>& cell, const SessionField& field) {
    // The guard keeps the borrow until the return; the field's value is copied out first, so
    // nothing refers to the image afterwards.
    auto guard = session::read(cell);
    return read_shaped(guard.image(), record_base(field), field.shape);
}

template <typename B>
void write_block(Cell<B>& cell, const SessionField& field, std::uint32_t value) {
    auto guard = session::write(cell);  // copies the block first while others hold it
    write_shaped(guard.image(), record_base(field), field.shape, value);
}

template <typename T>
std::uint32_t read_section(InlineSection<T>& section, const SessionField& field) {
    auto record = section.read();
    return read_shaped(*record, 0, field.shape);
}

template <typename T>
void write_section(InlineSection<T>& section, const SessionField& field, std::uint32_t value) {
    auto record = section.write();
    write_shaped(*record, 0, field.shape, value);
}

// A race owner's developer reader: one flag test and one load. A cell being written stops with
// "already mutably borrowed", naming this reader of the owner's cell (`Member`).
template <auto Member>
std::uint32_t race_row(Session& session, const SessionField& field) {
    auto record = (session.race.*Member).read(std::source_location::current());
    return read_shaped(*record, 0, field.shape);
}

// An entry given to an accessor that does not serve its cell: a fault of the calling table.
[[noreturn]] void no_such_access(const SessionField& field, std::string_view what) {
    panic(std::string(what) + ": \"" + std::string(field.key) + "\"");
}

// The table is searched on the first call alone and the pointer kept, so the table's elements must
// stay in place afterwards. The table must hold an entry of use Credits; the first one found
// serves.
const SessionField& credits_field() {
    static const SessionField* field = [] {
        for (const auto& entry : session_fields())
            if (entry.use == FieldUse::Credits) return &entry;
        return static_cast<const SessionField*>(nullptr);
    }();
    return *field;
}

}  // namespace

std::span<const SessionField> session_fields() {
    return field_table();
}

const SessionField* find_row(std::string_view key, std::uint8_t car) {
    for (const auto& field : session_fields()) {
        // The car is compared for every Row entry, whatever its cell, so a caller must pass the
        // number the entry holds. The first match wins, and a Setting of the same key is passed
        // over.
        if (field.use == FieldUse::Row && field.key == key && field.car == car) return &field;
    }
    return nullptr;
}

const SessionField* find_setting(std::string_view name) {
    for (const auto& field : session_fields()) {
        // Here car plays no part: if two settings shared a name, the earlier entry would be found.
        if (field.use == FieldUse::Setting && field.key == name) return &field;
    }
    return nullptr;
}

// Made on the first call and shared by every caller, this is the object that read_row's Counter
// case loads from.
FrameCounters& frame_counters() {
    static FrameCounters counters;
    return counters;
}

std::uint32_t read_row(const SessionField& field, const WatchContext& context) {
    Session& session = context.session;
    // Each case returns the value or breaks to the panic after the switch. Without a default, a
    // compiler can warn when a new FieldCell has no case here.
    switch (field.cell) {
        case FieldCell::CarBlocks:
            return read_block(session.car_blocks, field);
        case FieldCell::PhysicsRecord:
            return read_block(session.physics_record, field);
        case FieldCell::BlocksStore:
            return read_block(session.blocks_store, field);
        case FieldCell::SceneVars:
            return read_block(session.scene_vars, field);
        case FieldCell::SkidBlock:
            return read_block(session.skid_block, field);
        case FieldCell::ViewBlock:
            return read_block(session.view_block, field);
        case FieldCell::CarParts:
            return read_block(session.car_parts, field);
        case FieldCell::Overlay:
            return read_section(session.overlay, field);
        case FieldCell::SceneLights:
            return read_section(session.scene_lights, field);
        case FieldCell::ReplayMode:
            return read_section(session.replay_mode, field);
        case FieldCell::Credits:
            return read_section(session.credits, field);
        case FieldCell::RaceSettings:
            return race_row<&race::RaceCells::settings>(session, field);
        case FieldCell::RaceView:
            return race_row<&race::RaceCells::view>(session, field);
        case FieldCell::RaceState:
            return race_row<&race::RaceCells::state>(session, field);
        case FieldCell::RaceSetup:
            return race_row<&race::RaceCells::setup>(session, field);
        case FieldCell::RaceCourse:
            return race_row<&race::RaceCells::course>(session, field);
        case FieldCell::RaceInput:
            return race_row<&race::RaceCells::input>(session, field);
        case FieldCell::RaceCoursePlace:
            return race_row<&race::RaceCells::course_place>(session, field);
        case FieldCell::RaceCarOffsets:
            return race_row<&race::RaceCells::car_offsets>(session, field);
        case FieldCell::RaceDyno:
            return race_row<&race::RaceCells::dyno>(session, field);
        case FieldCell::RaceSplits:
            return race_row<&race::RaceCells::splits>(session, field);
        case FieldCell::RaceCarPhysics:
            return race_row<&race::RaceCells::car_physics>(session, field);
        case FieldCell::RaceFinishTime:
            return race_row<&race::RaceCells::finish_time>(session, field);
        case FieldCell::RacePlayBack:
            return race_row<&race::RaceCells::play_back>(session, field);
        case FieldCell::RaceReplaySizes:
            return race_row<&race::RaceCells::replay_sizes>(session, field);
        case FieldCell::RaceFrame:
            return race_row<&race::RaceCells::frame>(session, field);
        case FieldCell::RaceViews: {
            // This cell sits in the Session itself, not in session.race, so race_row cannot name
            // it; the steps are the same as there.
            auto record = session.car_records.read(std::source_location::current());
            return read_shaped(*record, 0, field.shape);
        }
        case FieldCell::RaceReplayWords:
            // The offset serves as a selector, not as a byte position: 0 picks replay_chunk, any
            // other value replay_frame.
            return field.shape.offset == 0 ? session.race.replay_chunk : session.race.replay_frame;
        case FieldCell::VideoCars:
            // The record comes from the caller's context and may be missing; a missing one ends in
            // the panic below, as it does for Paused and SortedEntries.
            if (!context.race_frame.video_cars) break;
            return read_section(*context.race_frame.video_cars, field);
        case FieldCell::Paused:
            if (!context.paused) break;
            return *context.paused;
        case FieldCell::SortedEntries:
            if (!context.race_frame.sorted_entries) break;
            return *context.race_frame.sorted_entries;
        case FieldCell::Counter: {
            FrameCounters& counters = frame_counters();
            std::atomic<std::uint32_t>* counter[] = {&counters.fans_drawn, &counters.ground_searches,
                                                     &counters.ground_found};
            // The offset is an index into the array above: 0, 1 or 2, and the entry must keep to
            // these. Relaxed order is enough for a lone count, as no other data is read on the
            // strength of it.
            return counter[field.shape.offset]->load(std::memory_order_relaxed);
        }
        // The share is reached through SettingsContext, so get_setting answers for it before it
        // would come here.
        case FieldCell::SteeringShare:
            break;
    }
    no_such_access(field, "a row of a record the watch context does not hold");
}

std::uint32_t get_setting(const SessionField& field, SettingsContext& context) {
    if (field.cell == FieldCell::SteeringShare) {
        // The named guard holds the lock until the value has been copied into the result.
        auto share = context.steering.lock();
        return share->nonlinear_steering;
    }
    return read_row(field, WatchContext{context.session});
}

void set_setting(const SessionField& field, SettingsContext& context, std::uint32_t value) {
    Session& session = context.session;
    // Fewer cells can be set than read: an Overlay entry, for example, reads through get_setting
    // but panics here.
    switch (field.cell) {
        case FieldCell::BlocksStore:
            return write_block(session.blocks_store, field, value);
        case FieldCell::PhysicsRecord:
            return write_block(session.physics_record, field, value);
        case FieldCell::SteeringShare: {
            auto share = context.steering.lock();
            // Any nonzero value is stored as 1, so setting 5 reads back as 1.
            share->nonlinear_steering = value != 0 ? 1 : 0;
            return;
        }
        case FieldCell::RaceViews:
            return write_section(session.car_records, field, value);
        default:
            break;
    }
    no_such_access(field, "a setter of a field that has none");
}

std::uint32_t credits_flag(Session& session) {
    return read_section(session.credits, credits_field());
}

// set_setting has no Credits case, so this is the path by which the flag is written.
void set_credits_flag(Session& session, std::uint32_t value) {
    write_section(session.credits, credits_field(), value);
}

std::uint32_t read_scene_word(const BlockPlace<blocks::SceneVars>& place, std::uint32_t offset) {
    // The word is copied out inside the callback, so no reference to the image outlives the call.
    return place.with([&](ImageCRef<blocks::SceneVars::size> image) { return image.u32(offset); });
}

}  // namespace zelk::fields
