// The developer readers of the race owners' words: every word of the owners' cells is a row of the
// session field table, read back as its owner wrote it, and a row of a cell being written stops.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "zelk/base/memory/session.hpp"
#include "zelk/base/memory/session_fields.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/reports.hpp"

namespace zelk {
namespace {

using fields::FieldCell;
using zelk::FieldWidth;
using fields::SessionField;

// Writes a row's word through the owner that holds its cell.
void write_through_owner(Session& session, const SessionField& row, std::uint32_t value) {
    namespace r = race;
    // The write guard passed in is a temporary that lives until the end of the return statement,
    // so the cell is free again before the caller reads the row. A byte row stores only the low
    // byte and leaves its neighbours alone.
    auto put = [&](auto&& record) {
        if (row.shape.width == FieldWidth::Byte)
            record->set_u8(row.shape.offset, static_cast<std::uint8_t>(value));
        else
            record->set_u32(row.shape.offset, value);
    };
    switch (row.cell) {
        case FieldCell::RaceSettings: return put(r::owner_shared::settings::write(session));
        case FieldCell::RaceView: return put(r::owner_shared::race_view::write(session));
        case FieldCell::RaceSetup: return put(r::owner_shared::race_setup::write(session));
        case FieldCell::RaceInput: return put(r::owner_shared::input::write(session));
        case FieldCell::RaceCoursePlace: return put(r::owner_shared::course_place::write(session));
        case FieldCell::RaceState: return put(r::state_store::cell::write(session));
        case FieldCell::RaceCourse: return put(r::owner_course::course::write(session));
        case FieldCell::RaceCarOffsets: return put(r::owner_physics::car_offsets::write(session));
        case FieldCell::RaceDyno: return put(r::owner_physics::dyno::write(session));
        case FieldCell::RaceSplits: return put(r::owner_physics::splits::write(session));
        case FieldCell::RaceCarPhysics: return put(r::owner_physics::car_physics::write(session));
        case FieldCell::RaceFinishTime: return put(r::owner_replay::finish_time::write(session));
        case FieldCell::RacePlayBack: return put(r::owner_replay::play_back::write(session));
        case FieldCell::RaceReplaySizes: return put(r::owner_replay::replay_sizes::write(session));
        case FieldCell::RaceFrame: return put(r::owner_frame::frame::write(session));
        case FieldCell::RaceViews: return put(r::owner_views::views::write(session));
        // These two words are reached by plain reference, without a write guard. Offset 0 selects
        // the chunk and any other offset the frame.
        case FieldCell::RaceReplayWords:
            (row.shape.offset == 0 ? r::owner_replay::replay_chunk(session) : r::owner_replay::replay_frame(session)) =
                value;
            return;
        // FAIL leaves only this function. The calling test records the failure and goes on to its
        // read.
        default: FAIL() << "not a race owner's row: " << row.key;
    }
}

// The range test relies on the race cells standing together in the enumeration, from RaceSettings
// to RaceReplayWords. A cell added between them passes this filter and then needs its own case in
// the switch above, or the write fails the test.
bool race_owner_row(const SessionField& row) {
    return row.use == fields::FieldUse::Row && row.cell >= FieldCell::RaceSettings &&
           row.cell <= FieldCell::RaceReplayWords;
}

TEST(RaceOwnerRows, EveryWordWrittenThroughItsOwnerReadsBackThroughItsRow) {
    std::unique_ptr<Session> session = session::build_session();
    const fields::WatchContext watch{*session};
    std::uint32_t value = 0x11;
    std::size_t rows = 0;
    for (const SessionField& row : fields::session_fields()) {
        if (!race_owner_row(row)) continue;
        SCOPED_TRACE(std::string(row.key));
        // The unsigned product wraps, which is well defined. The first row gets 0x11 * 0x01000193
        // + 0x5A = 0x11001B1D, of which a byte row keeps 0x1D.
        value = value * 0x01000193u + 0x5A;  // a new value each row, byte rows keep the low byte
        const std::uint32_t expected = row.shape.width == FieldWidth::Byte ? value & 0xFF : value;
        write_through_owner(*session, row, value);
        // Each row is read straight after its own write. Reading them all at the end would fail
        // for rows that share a place, such as "s spmode" and "morvaspl", because the later write
        // replaces the earlier value.
        EXPECT_EQ(fields::read_row(row, watch), expected);
        // The count keeps the loop from passing on too few rows: a row that drops out of the table
        // or the filter is never compared, and only the total of 149 shows it.
        ++rows;
    }
    // Every owner's cell gave its borrow back.
    EXPECT_EQ(session->race.car_physics.flag(), 0);
    EXPECT_EQ(session->race.settings.flag(), 0);
    EXPECT_EQ(session->car_records.flag(), 0);
    // The owners' words (74), the car physics words (53), the views' sixteen wheel spins, six sizes.
    EXPECT_EQ(rows, 74u + 53u + 16u + 6u);
}

TEST(RaceOwnerRows, TheOwnersTableAndTheCarPhysicsWordsAllHaveRows) {
    // A set folds rows that share a key, so this test proves only that a key is present. The
    // number of rows is checked by the test above.
    std::set<std::string_view> keys;
    for (const SessionField& row : fields::session_fields())
        if (race_owner_row(row)) keys.insert(row.key);
    for (std::string_view word : race::car_physics_cell::words) EXPECT_TRUE(keys.count(word)) << word;
    EXPECT_EQ(race::car_physics_cell::words.size(), 53u);
    for (std::string_view word : {"gmpaused", "numsortd", "s spmode", "morvaspl", "morvascn", "numcars", "s nump",
                                  "morvansc", "joyx", "inputst", "courseps", "arcacnum", "ctfrac", "car1offx",
                                  "crotywan", "0-60", "-100", "maxs", "numcheck", "totatime", "f timer", "f timeru",
                                  "pbsecon", "pbticks", "rpcams", "rplsizes", "rpchunk", "rpframe", "whlspnfx",
                                  "whlspnfz", "window", "part 7n", "commu.hd", "c w c c", "gumbo", "timechkd", "stemp",
                                  "g nump", "or.numpl", "g spmode", "or.steer"})
        EXPECT_TRUE(keys.count(word)) << word;
    // One word shown by two rows is read by one reader of one place.
    EXPECT_EQ(fields::find_row("s spmode")->shape.offset, fields::find_row("morvaspl")->shape.offset);
    // The second argument picks one row among those with the same key. Index 7 is the eighth
    // four-byte word, hence 7 * 4 = 28 bytes past the first.
    EXPECT_EQ(fields::find_row("whlspnfz", 7)->shape.offset, marks_settings::wheel_spins_z + 28);
}

TEST(RaceOwnerRows, ARowOfACellBeingWrittenStopsNamingItsReader) {
    test::ReportCatcher reports;
    std::unique_ptr<Session> session = session::build_session();
    const fields::WatchContext watch{*session};
    const SessionField* tyres = fields::find_row("tyremiles");
    const SessionField* paused = fields::find_row("gmpaused");
    // Both pointers are dereferenced below, so a missing row has to end the test here.
    ASSERT_NE(tyres, nullptr);
    ASSERT_NE(paused, nullptr);
    struct Case {
        const SessionField* row;
        std::string cell;
    };
    // Both cells are held for writing in both cases. The name in the stop must therefore come from
    // the row being read, not from whichever cell happens to be locked.
    for (const Case& c : {Case{tyres, "car_physics"}, Case{paused, "settings"}}) {
        // The guards are declared inside the loop, so each pass releases them and the next can
        // borrow again. They are also gone before the last read of the test, which finds 0 because
        // nothing was stored through them.
        auto physics = race::owner_physics::car_physics::write(*session);
        auto settings = race::owner_shared::settings::write(*session);
        try {
            (void)fields::read_row(*c.row, watch);
            ADD_FAILURE() << "no stop for " << c.row->key;
        } catch (const Panic& stop) {
            EXPECT_EQ(stop.message(), "already mutably borrowed");
            // The form of function_name differs between compilers, so the test looks for the
            // qualified reader name inside it and does not compare the whole text.
            EXPECT_NE(std::string(stop.where().function_name()).find("RaceCells::" + c.cell), std::string::npos)
                << stop.where().function_name();
        }
    }
    // The stops gave nothing away: the readers read again once the writers are gone.
    EXPECT_EQ(fields::read_row(*paused, watch), 0u);
}

}  // namespace
}  // namespace zelk
