// A chosen stage into the race, as the stage-choice screens, a launched rally and a lobby opened
// from the command line put it: the stage's record, its track's course and the race state's stage
// fields, or a refusal that leaves those fields as they were.
#include "menu/flow/stage_into_race.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "owners/access.hpp"
#include "zelk/base/memory/race_cells.hpp"

namespace zelk::menu::flow {
namespace {

namespace fe = race::state_cell;

struct StageFields {
    std::uint32_t track, game_mode, rally, stage;
    friend bool operator==(const StageFields&, const StageFields&) = default;
};

StageFields stage_fields(Owners& owners) {
    const auto state = owners.session->race.state.read();
    return {state->u32(fe::track), state->u32(fe::game_mode), state->u32(fe::rally_number), state->u32(fe::stage_number)};
}

TEST(StageCourse, AChosenStageGoesIntoTheRaceWithItsTracksCourse) {
    struct Case {
        StageSpot spot;
        records::StageTableRef record;
        StageFields fields;
    } cases[] = {
        // The first set's first rally reads rally table 6: its stage 1 races course 21, stage 2 the sprint's 22.
        {{0, 0, 1}, {1, 6, 1}, {21, 1, 0, 1}},
        {{0, 0, 2}, {1, 6, 2}, {22, 1, 0, 2}},
        // The second set is the arcade's.
        {{1, 5, 6}, {1, 0, 6}, {0, 2, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.spot.set << " " << c.spot.rally << " " << c.spot.stage);
        auto owners = std::make_unique<Owners>(owners::construct_owners());
        const Result<StageCourse> looked_up = stage_course(*owners, c.spot);
        ASSERT_TRUE(looked_up) << looked_up.error().text;
        EXPECT_EQ(looked_up->record.kind, c.record.kind);
        EXPECT_EQ(looked_up->record.slot, c.record.slot);
        EXPECT_EQ(looked_up->record.record, c.record.record);
        EXPECT_EQ(stage_fields(*owners), (StageFields{0, 0, 0, 0})) << "the lookup alone writes nothing";
        const Result<StageCourse> put = put_stage_into_race(*owners, c.spot);
        ASSERT_TRUE(put) << put.error().text;
        StageFields expected = c.fields;
        if (expected.track == 0) expected.track = looked_up->course;
        EXPECT_EQ(put->course, expected.track);
        EXPECT_EQ(stage_fields(*owners), expected);
    }
}

TEST(StageCourse, AStageThatNamesNoRecordOfThisPackIsRefusedAndNothingIsWritten) {
    struct Case {
        StageSpot spot;
        bool foreign_pack;
        Error refusal;
    } cases[] = {
        {{0, 6, 1}, false, Error::bad_input("no stage tables for the choice")},
        {{0, 0, 7}, false, Error::bad_input("a table's end mark read as a record")},
        {{4, 0, 1}, false, Error::bad_input("a stage group past the four")},
        {{0, 0, 1}, true, Error::fatal(0x8070DA00, "Invalid Velmoro Header")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.spot.set << " " << c.spot.rally << " " << c.spot.stage);
        auto owners = std::make_unique<Owners>(owners::construct_owners());
        if (c.foreign_pack)
            system::owner::write(owners->system->stage_tables, [](records::StagesStore& s) { s.header.set_u32(4, 99); });
        {
            auto state = owners->session->race.state.write();
            state->set_u32(fe::track, 3);
            state->set_u32(fe::stage_number, 4);
        }
        const Result<StageCourse> put = put_stage_into_race(*owners, c.spot);
        ASSERT_FALSE(put);
        EXPECT_EQ(put.error(), c.refusal);
        EXPECT_EQ(stage_fields(*owners), (StageFields{3, 0, 0, 4}));
    }
}

}  // namespace
}  // namespace zelk::menu::flow
